#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

// Keeps the last remote-notification payload handed to it and performs its action when asked: open a web
// address, or the store page of an application. Payloads come from outside, so only HTTPS addresses open
// and a store id must be digits. Main thread.
class LXPushDataManager {
public:
    // The setting holding the application store's web host.
    static constexpr const char* kStoreHostSetting = "AppStoreWebHost";

    using UrlOpener = std::function<bool(const QUrl&)>;

    static LXPushDataManager& sharedManager();

    // Replaces the kept payload by `payload`'s values (a key it lacks leaves that value empty); an empty
    // optional changes nothing.
    void parsePushNotificationData(const std::optional<QVariantMap>& payload);
    // True when the kept action is "openurl" or "openappstore".
    bool isPushNotificationDataValid() const;
    // Performs the kept payload when it is valid. The payload stays, so a second call performs it again.
    void showUserTips_PushNotification();
    void showPushNotificationData();

    QString action() const { return m_action; }
    QString parameter() const { return m_parameter; }
    QString title() const { return m_title; }
    QString alert() const { return m_alert; }

    // The address that the kept payload opens; empty when it opens nothing.
    QUrl addressToOpen() const;
    // Opens addresses with the desktop's default handler unless replaced (tests).
    void setUrlOpener(UrlOpener opener);

private:
    LXPushDataManager() = default;

    QString m_action;
    QString m_parameter;
    QString m_title;
    QString m_alert;
    UrlOpener m_opener;
};
