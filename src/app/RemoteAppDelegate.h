#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <memory>

class PushChannel;

// The application delegate's base level: remote notifications. It registers for them each time the
// application becomes active, posts the device token it is given to the maker's push service, and hands
// every payload to the services library, which performs a clicked one. Main thread, except the token post,
// which runs on a thread of its own.
class RemoteAppDelegate : public QObject {
    Q_OBJECT
public:
    // Badge, sound and alert.
    static constexpr int kRemoteNotificationTypes = 7;
    // The setting holding the push service's address ("https://host"); empty by default, and then no token
    // is posted.
    static constexpr const char* kPushServiceSetting = "PushServiceURL";

    explicit RemoteAppDelegate(std::unique_ptr<PushChannel> channel, QObject* parent = nullptr);
    ~RemoteAppDelegate() override;

    // Hands the payload of a launch from a notification (none on this desktop) to the services library.
    virtual void applicationDidFinishLaunching();
    void applicationDidBecomeActive();
    void registerRemoteNotification();
    bool isNetworkReachable() const;

    // Posts the token, on a thread of its own, when the network can be reached.
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& token);
    // How many of those threads are still at work.
    static int tokenPostsUnderWay();
    // Sends the token registration and waits for its answer (worker threads only). True when the service
    // answered 200 or 201.
    static bool postDataWithDeviceToken(const QByteArray& token);
    // The registration form, each value percent-encoded.
    static QByteArray registrationBody(const QByteArray& token, const QString& fromApp, const QString& language);
    static QUrl registrationUrl();

    // A notification that arrives while the application runs is only kept.
    void applicationDidReceiveRemoteNotification(const QVariantMap& payload);
    // A clicked remote notification is kept and performed; a local one is not the library's.
    void userNotificationCenterDidActivateNotification(const QVariantMap& userInfo, bool remote);

    PushChannel& pushChannel() const { return *m_channel; }

private:
    std::unique_ptr<PushChannel> m_channel;
};
