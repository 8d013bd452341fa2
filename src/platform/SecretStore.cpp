/*
 * Holds the shared secret store in one function-local SharedService, so shared() lazily makes the
 * keychain store and setShared() replaces or resets it.
 */
#include "platform/SecretStore.h"

#include "platform/KeychainSecretStore.h"
#include "platform/SharedService.h"

namespace {

SharedService<SecretStore, KeychainSecretStore>& sharedStore()
{
    static SharedService<SecretStore, KeychainSecretStore> instance;
    return instance;
}

}  // namespace

SecretStore& SecretStore::shared()
{
    return sharedStore().get();
}

void SecretStore::setShared(std::unique_ptr<SecretStore> store)
{
    sharedStore().set(std::move(store));
}
