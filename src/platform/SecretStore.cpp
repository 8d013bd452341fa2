#include "platform/SecretStore.h"

#include "platform/KeychainSecretStore.h"

#include <QMutex>

namespace {

struct SharedStore {
    QMutex mutex;
    std::unique_ptr<SecretStore> store;
};

SharedStore& sharedStore()
{
    static SharedStore instance;
    return instance;
}

}  // namespace

SecretStore& SecretStore::shared()
{
    SharedStore& s = sharedStore();
    const QMutexLocker lock(&s.mutex);
    if (!s.store)
        s.store = std::make_unique<KeychainSecretStore>();
    return *s.store;
}

void SecretStore::setShared(std::unique_ptr<SecretStore> store)
{
    SharedStore& s = sharedStore();
    const QMutexLocker lock(&s.mutex);
    s.store = std::move(store);
}
