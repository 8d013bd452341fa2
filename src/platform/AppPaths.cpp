#include "platform/AppPaths.h"

#include "platform/SafePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QReadWriteLock>
#include <QStandardPaths>

namespace {

struct Overrides {
    QReadWriteLock lock;
    QString library;
    QString documents;
    QString config;
    QString resources;
};

Overrides& overrides()
{
    static Overrides instance;
    return instance;
}

QString read(QString Overrides::*field)
{
    Overrides& o = overrides();
    const QReadLocker lock(&o.lock);
    return o.*field;
}

void write(QString Overrides::*field, const QString& value)
{
    Overrides& o = overrides();
    const QWriteLocker lock(&o.lock);
    o.*field = value;
}

QString peltraFolderIn(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location) + QStringLiteral("/Peltra");
}

QString libraryEntry(const QString& name)
{
    return AppPaths::libraryDir() + QLatin1Char('/') + name;
}

QString temporaryPath()
{
    return libraryEntry(QStringLiteral("tmp"));
}

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// Created owner-only from the start (no window in which others could enter), and tightened again when an
// earlier run or the user left it looser. A link in its place is refused rather than chmod-ed through.
bool makePrivateFolder(const QString& dir)
{
    if (!QDir().mkpath(QFileInfo(dir).path()))
        return false;
    QDir().mkdir(dir, kOwnerOnly);
    const QFileInfo info(dir);
    return info.isDir() && !info.isSymLink() && SafePath::makeOwnerOnly(dir);
}

}  // namespace

QString AppPaths::libraryDir()
{
    const QString dir = read(&Overrides::library);
    return dir.isEmpty() ? peltraFolderIn(QStandardPaths::GenericDataLocation) : dir;
}

QString AppPaths::projectsDir()
{
    return libraryEntry(QStringLiteral("Projects"));
}

QString AppPaths::userDataDir()
{
    return libraryEntry(QStringLiteral("UserData"));
}

QString AppPaths::cachesDir()
{
    return libraryEntry(QStringLiteral("Caches"));
}

QString AppPaths::photoGalleryDir()
{
    return libraryEntry(QStringLiteral("CustomPhotoGallery"));
}

QString AppPaths::extendUserInfoPath()
{
    return libraryEntry(QStringLiteral("ExtendUserInfo.plist"));
}

QString AppPaths::temporaryDir()
{
    // Made on every request: a caller that created it with an ordinary mkpath would leave it readable.
    const QString dir = temporaryPath();
    if (!makePrivateFolder(dir))
        qWarning("AppPaths: cannot make the private temporary folder %s", qUtf8Printable(dir));
    return dir;
}

QString AppPaths::documentsDir()
{
    const QString dir = read(&Overrides::documents);
    return dir.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : dir;
}

QString AppPaths::configDir()
{
    const QString dir = read(&Overrides::config);
    return dir.isEmpty() ? peltraFolderIn(QStandardPaths::GenericConfigLocation) : dir;
}

QString AppPaths::defaultsPath()
{
    return configDir() + QStringLiteral("/Defaults.plist");
}

QString AppPaths::resourcesDir()
{
    if (QString dir = read(&Overrides::resources); !dir.isEmpty())
        return dir;
    if (QString dir = qEnvironmentVariable("PELTRA_RESOURCES"); !dir.isEmpty())
        return dir;
    // Found once a run: every picture the windows show asks for it, and resolving it walks the whole path.
    static const QString installed = [] {
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/peltra");
        const QString canonical = QFileInfo(beside).canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(beside) : canonical;
    }();
    return installed;
}

bool AppPaths::ensureFolders()
{
    bool ok = true;
    // The documents folder is the user's: dialogs start there when it exists, and nothing here makes it.
    for (const QString& dir : {libraryDir(), projectsDir(), userDataDir(), cachesDir(), photoGalleryDir(), configDir()})
        ok = QDir().mkpath(dir) && ok;
    return makePrivateFolder(temporaryPath()) && ok;
}

void AppPaths::setLibraryDir(const QString& dir)
{
    write(&Overrides::library, dir);
}

void AppPaths::setDocumentsDir(const QString& dir)
{
    write(&Overrides::documents, dir);
}

void AppPaths::setConfigDir(const QString& dir)
{
    write(&Overrides::config, dir);
}

void AppPaths::setResourcesDir(const QString& dir)
{
    write(&Overrides::resources, dir);
}
