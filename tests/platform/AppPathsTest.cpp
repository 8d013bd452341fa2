/*
 * Checks that every AppPaths location is derived from four overridable roots (library, documents,
 * config and resources), that cleared roots fall back to environment variables, and that the
 * temporary folder is kept owner-only and is refused when it is a link. The fixture points each
 * root into a fresh QTemporaryDir in SetUp and puts back the values it captured at construction in
 * TearDown. ScopedEnv sets an environment variable for one scope and then restores or removes it,
 * so no test leaks roots or variables into the next.
 */
#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Masking a mode with kOwnerOnly | kOthers keeps only these nine bits, so QFile's separate
// ReadUser/WriteUser/ExeUser bits never affect a comparison.
constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                       | QFile::WriteOther | QFile::ExeOther;

// Private roots for one test; the roots the test binary set up are put back afterwards.
class AppPathsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        AppPaths::setLibraryDir(temp.filePath("Lib"));
        AppPaths::setDocumentsDir(temp.filePath("Docs"));
        AppPaths::setConfigDir(temp.filePath("Conf"));
        AppPaths::setResourcesDir(temp.filePath("Res"));
    }
    void TearDown() override
    {
        AppPaths::setLibraryDir(savedLibrary);
        AppPaths::setDocumentsDir(savedDocuments);
        AppPaths::setConfigDir(savedConfig);
        AppPaths::setResourcesDir(savedResources);
    }

    // Member initializers run before SetUp, so these hold the roots in force before this test
    // overrode them; TearDown restores exactly these values.
    const QString savedLibrary = AppPaths::libraryDir();
    const QString savedDocuments = AppPaths::documentsDir();
    const QString savedConfig = AppPaths::configDir();
    const QString savedResources = AppPaths::resourcesDir();
    QTemporaryDir temp;
};

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // Whether the variable existed is recorded apart from its value, because qgetenv returns an
    // empty array both for an unset variable and for one set to empty.
    ScopedEnv(const char* name, const QString& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value.toLocal8Bit());
    }
    ~ScopedEnv()
    {
        // A variable that was absent is removed rather than set to empty, so the environment ends
        // up as it started.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    // A copy would run the restore twice, and the second run could undo a later ScopedEnv on the
    // same name.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

}  // namespace

TEST_F(AppPathsTest, EverythingFollowsTheOverriddenRoots)
{
    const QString lib = temp.filePath("Lib");
    EXPECT_EQ(AppPaths::libraryDir(), lib);
    EXPECT_EQ(AppPaths::projectsDir(), lib + "/Projects");
    EXPECT_EQ(AppPaths::userDataDir(), lib + "/UserData");
    EXPECT_EQ(AppPaths::cachesDir(), lib + "/Caches");
    EXPECT_EQ(AppPaths::photoGalleryDir(), lib + "/CustomPhotoGallery");
    EXPECT_EQ(AppPaths::extendUserInfoPath(), lib + "/ExtendUserInfo.plist");
    EXPECT_EQ(AppPaths::temporaryDir(), lib + "/tmp");
    EXPECT_EQ(AppPaths::documentsDir(), temp.filePath("Docs"));
    EXPECT_EQ(AppPaths::configDir(), temp.filePath("Conf"));
    EXPECT_EQ(AppPaths::defaultsPath(), temp.filePath("Conf") + "/Defaults.plist");
    EXPECT_EQ(AppPaths::resourcesDir(), temp.filePath("Res"));

    // ensureFolders creates the derived folders; the loop then checks each one exists as a
    // directory.
    ASSERT_TRUE(AppPaths::ensureFolders());
    for (const QString& dir : {AppPaths::projectsDir(), AppPaths::userDataDir(), AppPaths::cachesDir(),
                               AppPaths::photoGalleryDir(), AppPaths::temporaryDir(), AppPaths::configDir()})
        EXPECT_TRUE(QFileInfo(dir).isDir()) << dir.toStdString();
    // The user's documents are only read (by the dialogs, when the folder is there): never made.
    EXPECT_FALSE(QFileInfo::exists(AppPaths::documentsDir()));
}

TEST_F(AppPathsTest, DefaultsComeFromTheEnvironment)
{
    const ScopedEnv data("XDG_DATA_HOME", temp.filePath("data"));
    const ScopedEnv config("XDG_CONFIG_HOME", temp.filePath("config"));
    const ScopedEnv resources("PELTRA_RESOURCES", temp.filePath("bundle"));
    // Empty roots make AppPaths fall back to its defaults, which come from the variables above:
    // the library lands in an application folder under XDG_DATA_HOME, Defaults.plist in one under
    // XDG_CONFIG_HOME, and resources are taken directly from the variable. The documents root
    // stays as SetUp set it.
    AppPaths::setLibraryDir({});
    AppPaths::setConfigDir({});
    AppPaths::setResourcesDir({});

    EXPECT_EQ(AppPaths::libraryDir(), temp.filePath("data/Peltra"));
    EXPECT_EQ(AppPaths::projectsDir(), temp.filePath("data/Peltra/Projects"));
    EXPECT_EQ(AppPaths::defaultsPath(), temp.filePath("config/Peltra/Defaults.plist"));
    EXPECT_EQ(AppPaths::resourcesDir(), temp.filePath("bundle"));
}

TEST_F(AppPathsTest, TemporaryFolderIsPrivate)
{
    const QString tmp = AppPaths::temporaryDir();
    ASSERT_TRUE(QFileInfo(tmp).isDir());
    EXPECT_EQ(QFile::permissions(tmp) & (kOwnerOnly | kOthers), kOwnerOnly);

    // Loosened by someone else: tightened again on the next request.
    ASSERT_TRUE(QFile::setPermissions(tmp, kOwnerOnly | QFile::ReadOther | QFile::ExeOther | QFile::WriteGroup));
    // Asking again returns the same path and, as a side effect, restores owner-only rights.
    EXPECT_EQ(AppPaths::temporaryDir(), tmp);
    EXPECT_EQ(QFile::permissions(tmp) & (kOwnerOnly | kOthers), kOwnerOnly);
}

TEST_F(AppPathsTest, TemporaryFolderReplacedByALinkIsRefused)
{
    QTemporaryDir shared;
    // The link target is made open to everyone, so any chmod that followed the link would show up
    // as lost group and other bits.
    ASSERT_TRUE(QFile::setPermissions(shared.path(), kOwnerOnly | kOthers));
    ASSERT_TRUE(QDir().mkpath(AppPaths::libraryDir()));
    // The link takes the place of the temporary folder before ensureFolders runs; it must then
    // report failure rather than adopt the link.
    ASSERT_TRUE(QFile::link(shared.path(), AppPaths::libraryDir() + "/tmp"));

    EXPECT_FALSE(AppPaths::ensureFolders());
    EXPECT_EQ(QFile::permissions(shared.path()) & kOthers, kOthers);  // not chmod-ed through the link
}
