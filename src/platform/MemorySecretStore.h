#pragma once

#include "platform/SecretStore.h"

#include <QHash>
#include <QMutex>

// Secrets kept in memory for the life of the store; for tests and for runs without a keyring.
class MemorySecretStore : public SecretStore {
public:
    std::optional<QString> readSecret(const QString& key) override;
    bool writeSecret(const QString& key, const QString& secret) override;
    // True when no secret is stored under `key` afterwards.
    bool deleteSecret(const QString& key) override;

private:
    QMutex m_mutex;
    QHash<QString, QString> m_secrets;
};
