#pragma once

#include <QString>

#include <memory>
#include <optional>

// Tokens and passwords. The application uses the system keyring; tests install an in-memory store.
// Secrets never go to the user defaults, logs or the clipboard.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    // The keyring store unless another was installed. setShared is for start-up and tests: it ends the
    // store that earlier shared() calls answered; null brings the keyring store back.
    static SecretStore& shared();
    static void setShared(std::unique_ptr<SecretStore> store);

    virtual std::optional<QString> readSecret(const QString& key) = 0;
    virtual bool writeSecret(const QString& key, const QString& secret) = 0;
    virtual bool deleteSecret(const QString& key) = 0;
};
