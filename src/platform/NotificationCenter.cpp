#include "platform/NotificationCenter.h"

#include <QHash>
#include <QSet>
#include <QMutex>
#include <QThread>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

using SharedHandler = std::shared_ptr<const NotificationCenter::Handler>;

struct Observer {
    QObject* context;  // identity only; the destroyed connection unregisters it
    const void* sender;
    SharedHandler handler;
};

// A context's observers, by the name each observes and its id, and its destroyed-connection, kept while it has
// observers: a context removes what it registered without a search through everyone else's.
struct Lifetime {
    QMetaObject::Connection connection;
    std::vector<std::pair<QString, quint64>> observers;
};
}  // namespace

struct NotificationCenter::State {
    QMutex mutex;
    quint64 nextId = 1;
    // Observers by the name they observe, each name's by id, which is the order they came: a post looks at its
    // own name's alone, since a library of thousands of cards has thousands of observers.
    QHash<QString, std::map<quint64, Observer>> observers;
    // The ids of `observers`: a post checks each handler it calls.
    QSet<quint64> registered;
    QHash<QObject*, Lifetime> lifetimes;
    // Posted while nobody observed them, waiting for their first observer.
    std::vector<Notification> kept;

    static void deliverQueued(const std::shared_ptr<State>& state, quint64 id, const Observer& o,
                              const Notification& notification)
    {
        // The registration check at delivery also drops posts whose observer was removed meanwhile.
        QMetaObject::invokeMethod(
            o.context,
            [weak = std::weak_ptr<State>(state), id, handler = o.handler, notification] {
                const auto alive = weak.lock();
                if (alive && alive->isRegistered(id))
                    (*handler)(notification);
            },
            Qt::QueuedConnection);
    }

    static bool hears(const Observer& o, const Notification& notification)
    {
        return !o.sender || o.sender == notification.object;
    }

    bool isRegistered(quint64 id)
    {
        const QMutexLocker lock(&mutex);
        return registered.contains(id);
    }

    // Caller holds the mutex. Removes the context's observers of `name` (all of them when empty), looking at
    // that context's alone, and forgets its destroyed-connection once it has no observers left.
    void removeWhere(QObject* context, const QString& name)
    {
        const auto it = lifetimes.find(context);
        if (it == lifetimes.end())
            return;
        std::erase_if(it->observers, [&](const std::pair<QString, quint64>& entry) {
            if (!name.isEmpty() && entry.first != name)
                return false;
            if (const auto named = observers.find(entry.first); named != observers.end()) {
                named->erase(entry.second);
                if (named->empty())
                    observers.erase(named);
            }
            registered.remove(entry.second);
            return true;
        });
        if (it->observers.empty()) {
            QObject::disconnect(it->connection);
            lifetimes.erase(it);
        }
    }
};

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::NotificationCenter() : m_state(std::make_shared<State>()) {}

NotificationCenter::~NotificationCenter() = default;

void NotificationCenter::addObserver(const QString& name, QObject* context, Handler handler, const void* sender)
{
    if (!context || !handler)
        return;
    std::vector<Notification> waited;
    quint64 id = 0;
    SharedHandler shared = std::make_shared<const Handler>(std::move(handler));
    {
        const QMutexLocker lock(&m_state->mutex);
        id = m_state->nextId++;
        const Observer added{context, sender, shared};
        m_state->observers[name].emplace(id, added);
        m_state->registered.insert(id);
        // Notices that waited for an observer reach this one: on its thread now, in the order posted, or
        // queued to its context's thread.
        std::erase_if(m_state->kept, [&](const Notification& notification) {
            if (notification.name != name || !State::hears(added, notification))
                return false;
            if (context->thread() == QThread::currentThread())
                waited.push_back(notification);
            else
                State::deliverQueued(m_state, id, added, notification);
            return true;
        });
        Lifetime& lifetime = m_state->lifetimes[context];
        lifetime.observers.emplace_back(name, id);
        if (lifetime.observers.size() == 1) {
            // Direct connection: runs inside ~QObject on whichever thread deletes the context. The weak
            // pointer keeps a context that outlives the centre from reaching into freed state.
            const std::weak_ptr<State> weak = m_state;
            lifetime.connection = QObject::connect(context, &QObject::destroyed, [weak, context] {
                if (const auto state = weak.lock()) {
                    const QMutexLocker destroyedLock(&state->mutex);
                    state->removeWhere(context, QString());
                }
            });
        }
    }
    // Unlocked, as a post calls it; the handler may remove itself on the way.
    for (const Notification& notification : waited) {
        if (m_state->isRegistered(id))
            (*shared)(notification);
    }
}

void NotificationCenter::removeObserver(QObject* context, const QString& name)
{
    const QMutexLocker lock(&m_state->mutex);
    m_state->removeWhere(context, name);
}

void NotificationCenter::postNotification(const QString& name, const void* object, const QVariantMap& userInfo)
{
    post({name, object, userInfo}, false);
}

void NotificationCenter::postNotificationKeptUntilHeard(const QString& name, const void* object,
                                                        const QVariantMap& userInfo)
{
    post({name, object, userInfo}, true);
}

void NotificationCenter::dropKeptNotices()
{
    const QMutexLocker lock(&m_state->mutex);
    m_state->kept.clear();
}

void NotificationCenter::post(const Notification& notification, bool keepUnheard)
{
    QThread* const current = QThread::currentThread();
    std::vector<std::pair<quint64, SharedHandler>> direct;
    {
        // Queued deliveries are posted under the mutex: a context being destroyed on its own thread takes
        // this mutex in its destroyed handler, so it is either unregistered before we look at it or its
        // pending events are discarded by ~QObject after our post.
        const QMutexLocker lock(&m_state->mutex);
        bool heard = false;
        if (const auto named = m_state->observers.constFind(notification.name); named != m_state->observers.cend()) {
            for (const auto& [id, o] : *named) {
                if (!State::hears(o, notification))
                    continue;
                heard = true;
                if (o.context->thread() == current)
                    direct.emplace_back(id, o.handler);
                else
                    State::deliverQueued(m_state, id, o, notification);
            }
        }
        if (!heard && keepUnheard && m_state->kept.size() < kKeptLimit)
            m_state->kept.push_back(notification);
    }
    // Handlers run unlocked so they may add or remove observers; each is checked again just before its
    // call because an earlier handler may have removed it or destroyed its context.
    for (const auto& [id, handler] : direct) {
        if (m_state->isRegistered(id))
            (*handler)(notification);
    }
}
