#include "platform/KeychainSecretStore.h"

#include <QDirIterator>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Sets environment variables for the life of the object and puts the earlier values back.
class Environment {
public:
    void set(const char* name, const QByteArray& value)
    {
        m_saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        qputenv(name, value);
    }
    ~Environment()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->wasSet)
                qputenv(it->name, it->value);
            else
                qunsetenv(it->name);
        }
    }

private:
    struct Saved {
        const char* name;
        bool wasSet;
        QByteArray value;
    };
    std::vector<Saved> m_saved;
};

// A KDE 4 session whose D-Bus is gone is where QtKeychain would put secrets into a plain settings file
// if its insecure fallback were on. The store must fail instead, and leave no file behind.
TEST(KeychainSecretStoreTest, WithoutKeyringFailsAndWritesNoPlainFile)
{
    const QTemporaryDir home;
    Environment environment;
    environment.set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home.filePath(QStringLiteral("no-bus")).toLocal8Bit());
    environment.set("XDG_CURRENT_DESKTOP", "KDE");
    environment.set("KDE_SESSION_VERSION", "4");
    environment.set("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());

    const QString service = QStringLiteral("PeltraKeychainTest");
    KeychainSecretStore store(service);
    EXPECT_FALSE(store.writeSecret(QStringLiteral("token"), QStringLiteral("secret-value")));
    EXPECT_FALSE(store.readSecret(QStringLiteral("token")));

    QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    EXPECT_FALSE(files.hasNext()) << qPrintable(files.next());
    EXPECT_TRUE(QSettings(service).allKeys().isEmpty());
}

}  // namespace
