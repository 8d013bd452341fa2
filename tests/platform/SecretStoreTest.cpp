/*
 * Checks that SecretStore::shared starts as a KeychainSecretStore. setShared installs the given
 * store, which shared then returns and writes through to. setShared(nullptr) brings the keychain
 * store back.
 */
#include "platform/SecretStore.h"

#include "platform/KeychainSecretStore.h"
#include "platform/MemorySecretStore.h"

#include <gtest/gtest.h>

namespace {

TEST(SecretStoreTest, SharedStoreIsTheKeyringUntilReplaced)
{
    EXPECT_NE(dynamic_cast<KeychainSecretStore*>(&SecretStore::shared()), nullptr);

    auto memory = std::make_unique<MemorySecretStore>();
    MemorySecretStore* installed = memory.get();
    SecretStore::setShared(std::move(memory));
    EXPECT_EQ(&SecretStore::shared(), installed);
    ASSERT_TRUE(SecretStore::shared().writeSecret(QStringLiteral("token"), QStringLiteral("secret")));
    EXPECT_EQ(installed->readSecret(QStringLiteral("token")), QStringLiteral("secret"));

    SecretStore::setShared(nullptr);
    EXPECT_NE(dynamic_cast<KeychainSecretStore*>(&SecretStore::shared()), nullptr);
}

}  // namespace
