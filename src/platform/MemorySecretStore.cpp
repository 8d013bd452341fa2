/*
 * Keeps secrets in a hash guarded by one mutex, so each read, write and delete is atomic against
 * the others; writes and deletes always report success.
 */
#include "platform/MemorySecretStore.h"

std::optional<QString> MemorySecretStore::readSecret(const QString& key)
{
    const QMutexLocker lock(&m_mutex);
    const auto it = m_secrets.constFind(key);
    if (it == m_secrets.cend())
        return std::nullopt;
    return *it;
}

bool MemorySecretStore::writeSecret(const QString& key, const QString& secret)
{
    const QMutexLocker lock(&m_mutex);
    m_secrets.insert(key, secret);
    return true;
}

bool MemorySecretStore::deleteSecret(const QString& key)
{
    const QMutexLocker lock(&m_mutex);
    m_secrets.remove(key);
    return true;
}
