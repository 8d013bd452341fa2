#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

// A posted notification: the name, an optional sender identity (compared by address only, never
// dereferenced by the centre) and the user info with the system's exact keys.
struct Notification {
    QString name;
    const void* object = nullptr;
    QVariantMap userInfo;
};

// The application's one notification centre. Observers are tied to a context object: the handler runs on
// the context's thread (directly when the post happens there, queued otherwise) and is forgotten when the
// context is destroyed, so no handler ever runs against a dead object.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // `sender` filters on Notification::object when not null.
    void addObserver(const QString& name, QObject* context, Handler handler, const void* sender = nullptr);
    // Removes the context's observers of `name`, or all of them when `name` is empty.
    void removeObserver(QObject* context, const QString& name = QString());
    void postNotification(const QString& name, const void* object = nullptr, const QVariantMap& userInfo = {});
    // As postNotification; but when nobody observes `name` yet, the notice is kept and handed to the first
    // observer of it that comes, as it registers (queued when its context lives on another thread), so that
    // what happens before anyone listens (a failure while the program starts) is heard all the same. At most
    // kKeptLimit notices are kept, the earliest.
    void postNotificationKeptUntilHeard(const QString& name, const void* object = nullptr,
                                        const QVariantMap& userInfo = {});
    static constexpr int kKeptLimit = 256;
    // Forgets the kept notices, as a new start has none (for tests that run one after another in a process).
    void dropKeptNotices();

private:
    void post(const Notification& notification, bool keepUnheard);

    struct State;
    std::shared_ptr<State> m_state;
};
