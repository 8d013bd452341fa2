/*
 * Tests how Settings looks up a value in three layers: built-in defaults, then Settings.plist in
 * AppPaths::configDir once reload has run, then setValue overrides. Each test starts and ends by
 * deleting that file and reloading, so no values carry over between tests.
 */
#include "platform/Settings.h"

#include "platform/AppPaths.h"
#include "platform/PropertyList.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// This is the key whose built-in default the tests compare against.
const QString kPassword = QString::fromLatin1(Settings::kProjectFilePassword);

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }

    static QString settingsPath() { return AppPaths::configDir() + QStringLiteral("/Settings.plist"); }
    // Removing a file that is not there just fails. The reload is what drops values read from an
    // earlier file.
    static void clear()
    {
        QFile::remove(settingsPath());
        Settings::reload();
    }
};

TEST_F(SettingsTest, AnswersBuiltInDefaults)
{
    EXPECT_EQ(Settings::value(kPassword), QVariant(QStringLiteral("CopperFinchLo_Ruvalnetta_QPW")));
    EXPECT_EQ(Settings::string(kPassword), QStringLiteral("CopperFinchLo_Ruvalnetta_QPW"));
    // An unknown key gives an invalid QVariant, and string turns that into an empty string.
    EXPECT_FALSE(Settings::value(QStringLiteral("NoSuchSetting")).isValid());
    EXPECT_TRUE(Settings::string(QStringLiteral("NoSuchSetting")).isEmpty());
}

TEST_F(SettingsTest, SettingsFileOverridesDefaultsAfterReload)
{
    ASSERT_TRUE(PropertyList::write(settingsPath(), QVariantMap{{kPassword, QStringLiteral("FromFile")},
                                                                {QStringLiteral("ServiceHost"),
                                                                 QStringLiteral("127.0.0.1")}}));
    Settings::reload();
    EXPECT_EQ(Settings::string(kPassword), QStringLiteral("FromFile"));
    EXPECT_EQ(Settings::string(QStringLiteral("ServiceHost")), QStringLiteral("127.0.0.1"));
}

TEST_F(SettingsTest, SetValueOverridesUntilReloadOrCleared)
{
    ASSERT_TRUE(PropertyList::write(settingsPath(), QVariantMap{{kPassword, QStringLiteral("FromFile")}}));
    Settings::reload();
    Settings::setValue(kPassword, QStringLiteral("FromTest"));
    EXPECT_EQ(Settings::string(kPassword), QStringLiteral("FromTest"));
    // An invalid QVariant removes the override, so the file's value shows again.
    Settings::setValue(kPassword, QVariant());
    EXPECT_EQ(Settings::string(kPassword), QStringLiteral("FromFile"));

    Settings::setValue(kPassword, QStringLiteral("FromTest"));
    // reload throws away setValue overrides as well as rereading the file.
    Settings::reload();
    EXPECT_EQ(Settings::string(kPassword), QStringLiteral("FromFile"));
}

TEST_F(SettingsTest, BrokenSettingsFileLeavesDefaults)
{
    // The first content does not parse. The second parses, but as a list rather than a map. In
    // both cases the defaults stay.
    for (const QByteArray& content : {QByteArray("not a plist"), PropertyList::toData(QVariantList{1})}) {
        QFile file(settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        Settings::reload();
        EXPECT_EQ(Settings::string(kPassword), QStringLiteral("CopperFinchLo_Ruvalnetta_QPW"));
    }
}

}  // namespace
