#pragma once

#include "platform/SecretStore.h"

// Secrets in the system keyring (Secret Service or KWallet) through QtKeychain, under one service name.
// Each call waits for its keyring job on a local event loop, so it must run on a thread with a Qt event
// dispatcher. Nothing is ever stored in a plain file: without a keyring every call fails, after at most
// kTimeoutMs.
class KeychainSecretStore : public SecretStore {
public:
    static constexpr int kTimeoutMs = 10000;

    explicit KeychainSecretStore(QString service = QStringLiteral("Peltra"));

    std::optional<QString> readSecret(const QString& key) override;
    bool writeSecret(const QString& key, const QString& secret) override;
    // True when no secret is stored under `key` afterwards.
    bool deleteSecret(const QString& key) override;

private:
    QString m_service;
};
