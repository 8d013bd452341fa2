#pragma once

#include <QMutex>
#include <QMutexLocker>

#include <memory>

// The one process-wide instance of a platform service behind an interface: `Default` made on first use,
// unless start-up or a test installed another. Replacing it ends the instance that earlier callers got.
template <typename Interface, typename Default>
class SharedService {
public:
    Interface& get()
    {
        const QMutexLocker lock(&m_mutex);
        if (!m_instance)
            m_instance = std::make_unique<Default>();
        return *m_instance;
    }

    // Null brings the default back at the next get().
    void set(std::unique_ptr<Interface> instance)
    {
        const QMutexLocker lock(&m_mutex);
        m_instance = std::move(instance);
    }

private:
    QMutex m_mutex;
    std::unique_ptr<Interface> m_instance;
};
