/*
 * Checks MemorySecretStore by key: a later write replaces the earlier one, an empty secret still
 * reads as present, and deleting is idempotent.
 */
#include "platform/MemorySecretStore.h"

#include <gtest/gtest.h>

namespace {

TEST(MemorySecretStoreTest, ReadsWritesAndDeletesByKey)
{
    MemorySecretStore store;
    const QString token = QStringLiteral("token");
    EXPECT_FALSE(store.readSecret(token));

    EXPECT_TRUE(store.writeSecret(token, QStringLiteral("first")));
    EXPECT_TRUE(store.writeSecret(token, QStringLiteral("second")));
    EXPECT_TRUE(store.writeSecret(QStringLiteral("password"), QString()));
    EXPECT_EQ(store.readSecret(token), QStringLiteral("second"));
    EXPECT_EQ(store.readSecret(QStringLiteral("password")), QString());  // empty, yet present

    EXPECT_TRUE(store.deleteSecret(token));
    EXPECT_FALSE(store.readSecret(token));
    EXPECT_TRUE(store.deleteSecret(token));  // already gone counts as done
    // Deleting "token" leaves the other key untouched.
    EXPECT_TRUE(store.readSecret(QStringLiteral("password")));
}

}  // namespace
