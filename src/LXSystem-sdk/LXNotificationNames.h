#pragma once

#include "platform/NotificationCenter.h"

// The names the services library posts and observes on the default notification centre. Its reports carry
// the posting manager as object and no user info; nothing in the application observes them, they are the
// library's outward report for a host that wants one.
namespace LXNotificationNames {

// What one kind of request reports: accepted, answered with another status, not answered at all.
struct Outcome {
    const char* success;
    const char* failure;
    const char* requestFailure;
};

inline constexpr Outcome kAppInfo{"LXAppInfoDidSuccess", "LXAppInfoDidFailed", "LXAppInfoRequestDidFailed"};
inline constexpr Outcome kDeviceInfo{"LXDeviceInfoDidSuccess", "LXDeviceInfoDidFailed", "LXDeviceInfoRequestDidFailed"};
inline constexpr Outcome kAppInDevice{"LXAppInDeviceDidSuccess", "LXAppInDeviceDidFailed", "LXAppInDeviceRequestDidFailed"};
inline constexpr Outcome kSubmitUserInfo{"LXSubmitUserInfoDidSuccess", "LXSubmitUserInfoDidFailed",
                                         "LXSubmitUserInfoRequestDidFailed"};
inline constexpr Outcome kEvent{"LXEventDidSuccess", "LXEventDidFailed", "LXEventRequestDidError"};
inline constexpr Outcome kCrashLog{"LXCrashLogDidSuccess", "LXCrashLogDidFailed", "LXCrashLogRequestDidFailed"};
inline constexpr Outcome kLogin{"LXLoginDidSuccess", "LXLoginDidFailed", "LXLoginRequestDidError"};
inline constexpr Outcome kRegist{"LXRegistDidSuccess", "LXRegistDidFailed", "LXRegistRequestDidError"};
inline constexpr Outcome kForgetPassword{"LXForgetPasswordDidSuccess", "LXForgetPasswordDidFailed",
                                         "LXForgetPasswordRequestDidError"};
inline constexpr Outcome kModifyUserInfo{"LXModifyUserInfoDidSuccess", "LXModifyUserInfoDidFailed",
                                         "LXModifyUserInfoRequestDidError"};

inline constexpr char kLogOutDidSuccess[] = "LXLogOutDidSuccess";
inline constexpr char kLogOutDidFailed[] = "LXLogOutDidFailed";
inline constexpr char kConnectInternetFailed[] = "LXConnectInternetFailed";

// Posted by the application: it was hidden, or it is closing. Each ends an interval of usage time.
inline constexpr char kApplicationDidHide[] = "NSApplicationDidHideNotification";
inline constexpr char kCloseApp[] = "NSNoticationCloseApp";

inline void post(const char* name, const void* sender)
{
    NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(name), sender);
}

}  // namespace LXNotificationNames
