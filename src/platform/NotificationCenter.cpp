#include "platform/NotificationCenter.h"

#include <QHash>
#include <QMutex>
#include <QThread>

#include <algorithm>
#include <vector>

namespace {

using SharedHandler = std::shared_ptr<const NotificationCenter::Handler>;

struct Observer {
    quint64 id;
    QString name;
    QObject* context;  // identity only; the destroyed connection unregisters it
    const void* sender;
    SharedHandler handler;
};

}  // namespace

struct NotificationCenter::State {
    QMutex mutex;
    quint64 nextId = 1;
    std::vector<Observer> observers;
    QHash<QObject*, QMetaObject::Connection> lifetimes;

    bool isRegistered(quint64 id)
    {
        const QMutexLocker lock(&mutex);
        return std::any_of(observers.begin(), observers.end(), [id](const Observer& o) { return o.id == id; });
    }

    // Caller holds the mutex. Forgets the context's destroyed-connection once it has no observers left.
    void removeWhere(QObject* context, const QString& name)
    {
        std::erase_if(observers, [&](const Observer& o) {
            return o.context == context && (name.isEmpty() || o.name == name);
        });
        const bool stillObserving = std::any_of(observers.begin(), observers.end(),
                                                [context](const Observer& o) { return o.context == context; });
        if (!stillObserving) {
            if (const auto it = lifetimes.constFind(context); it != lifetimes.constEnd()) {
                QObject::disconnect(*it);
                lifetimes.erase(it);
            }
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
    const QMutexLocker lock(&m_state->mutex);
    m_state->observers.push_back(
        {m_state->nextId++, name, context, sender, std::make_shared<const Handler>(std::move(handler))});
    if (m_state->lifetimes.contains(context))
        return;
    // Direct connection: runs inside ~QObject on whichever thread deletes the context. The weak pointer
    // keeps a context that outlives the centre from reaching into freed state.
    const std::weak_ptr<State> weak = m_state;
    m_state->lifetimes.insert(context, QObject::connect(context, &QObject::destroyed, [weak, context] {
                                  if (const auto state = weak.lock()) {
                                      const QMutexLocker destroyedLock(&state->mutex);
                                      state->removeWhere(context, QString());
                                  }
                              }));
}

void NotificationCenter::removeObserver(QObject* context, const QString& name)
{
    const QMutexLocker lock(&m_state->mutex);
    m_state->removeWhere(context, name);
}

void NotificationCenter::postNotification(const QString& name, const void* object, const QVariantMap& userInfo)
{
    const Notification notification{name, object, userInfo};
    QThread* const current = QThread::currentThread();
    std::vector<std::pair<quint64, SharedHandler>> direct;
    {
        // Queued deliveries are posted under the mutex: a context being destroyed on its own thread takes
        // this mutex in its destroyed handler, so it is either unregistered before we look at it or its
        // pending events are discarded by ~QObject after our post.
        const QMutexLocker lock(&m_state->mutex);
        for (const Observer& o : m_state->observers) {
            if (o.name != name || (o.sender && o.sender != object))
                continue;
            if (o.context->thread() == current) {
                direct.emplace_back(o.id, o.handler);
                continue;
            }
            // The registration check at delivery also drops posts whose observer was removed meanwhile.
            QMetaObject::invokeMethod(
                o.context,
                [weak = std::weak_ptr<State>(m_state), id = o.id, handler = o.handler, notification] {
                    const auto state = weak.lock();
                    if (state && state->isRegistered(id))
                        (*handler)(notification);
                },
                Qt::QueuedConnection);
        }
    }
    // Handlers run unlocked so they may add or remove observers; each is checked again just before its
    // call because an earlier handler may have removed it or destroyed its context.
    for (const auto& [id, handler] : direct) {
        if (m_state->isRegistered(id))
            (*handler)(notification);
    }
}
