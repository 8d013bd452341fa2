#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

// The desktop's channel for remote (push) notifications: it registers the application, hands over the
// device token, the notifications that arrive and the ones the person clicks. The Linux desktop has no
// such channel for this application, so the application runs with NullPushChannel; tests drive a fake.
class PushChannel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Asks for remote notifications of `types` (badge 1 | sound 2 | alert 4); a token follows if granted.
    virtual void registerForRemoteNotificationTypes(int types) = 0;
    // The payload of the notification that started the application, if one did.
    virtual std::optional<QVariantMap> launchPayload() const = 0;

Q_SIGNALS:
    void deviceTokenReceived(const QByteArray& token);
    void remoteNotificationReceived(const QVariantMap& payload);
    // The person clicked a notification; `remote` tells a pushed one from one the application showed itself.
    void notificationActivated(const QVariantMap& userInfo, bool remote);
};
