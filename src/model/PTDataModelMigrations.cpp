// PTDataModel: bringing the libraries of older versions up to the current layout. Version 120 and below had
// no built-in backgrounds installed; before 130 the user data lay in Library/UserData and the user's own
// backgrounds lay flat in Library/Background.

#include "model/PTDataModel.h"

#include "model/FileTree.h"

#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/LocalizedString.h"
#include "platform/SafePath.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QVariant>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <utility>

namespace {

const QString kOldUserBackgroundsKey = QStringLiteral("USBackgroundsArray");

constexpr qint64 kLastVersionWithoutBuiltIns = 120;
constexpr qint64 kFirstVersionWithCaches = 130;

}  // namespace

void PTDataModel::updateFromVersion(qint64 version)
{
    bool migrated = false;
    if (version <= kLastVersionWithoutBuiltIns) {
        // The files go straight to the caches root, where the move below would have taken them; until they
        // are all there the defaults say they are due, so a start cut short installs them again.
        std::call_once(m_builtInBackgroundsOnce, [this, &migrated] {
            m_builtInBackgroundsDue = true;
            migrated = true;
        });
    }
    if (version < kFirstVersionWithCaches) {
        std::call_once(m_userDataMoveOnce, [this, &migrated] {
            moveUserDataIntoCaches();
            migrated = true;
        });
    }
    m_version = kCurrentVersion;
    // Only now may the defaults say 140: a start interrupted above finds the older version and migrates
    // again (both steps can run twice).
    if (migrated)
        saveDefaults();
}

void PTDataModel::startLibraryInstall(const std::optional<LibraryInstaller::Folder>& shapes)
{
    const bool backgrounds = m_builtInBackgroundsDue;
    if (backgrounds)
        m_backgroundDestinations = m_backgrounds.builtInDestinations();
    if (shapes)
        m_shapesDestination = shapes->destination;
    if (m_backgroundDestinations.isEmpty() && !shapes)
        return;
    m_installing = true;
    m_installFailures = std::make_shared<QHash<QString, int>>();
    // The library outlives the install: the model waits for it before it goes.
    m_install = QtConcurrent::run([&library = std::as_const(m_backgrounds), backgrounds, shapes,
                                   failures = m_installFailures] {
        QList<LibraryInstaller::Folder> folders = backgrounds ? library.builtInFolders() : QList<LibraryInstaller::Folder>();
        if (shapes)
            folders.append(*shapes);
        return LibraryInstaller::install(folders, failures.get());
    });
    m_installWatcher = std::make_unique<QFutureWatcher<QStringList>>();
    QObject::connect(m_installWatcher.get(), &QFutureWatcherBase::finished, [this] { waitForLibraries(); });
    m_installWatcher->setFuture(m_install);
}

void PTDataModel::waitForLibraries()
{
    if (!m_installing)
        return;
    m_installing = false;
    const QStringList installed = m_install.result();
    const QHash<QString, int> failures = *std::exchange(m_installFailures, nullptr);
    // What is not installed is tried again at the next start; the user hears why it is missing now (a full
    // disk), by the error the first folder not built met.
    const auto tellFailed = [&failures](const QStringList& folders, const QString& subject) {
        for (const QString& folder : folders) {
            if (failures.contains(folder)) {
                AtomicFile::tellFailure(folder, failures.value(folder), subject);
                return;
            }
        }
    };
    const QStringList backgrounds = std::exchange(m_backgroundDestinations, {});
    const auto isInstalled = [&installed](const QString& folder) { return installed.contains(folder); };
    const bool backgroundsInstalled =
        !backgrounds.isEmpty() && std::all_of(backgrounds.begin(), backgrounds.end(), isInstalled);
    if (backgroundsInstalled) {
        m_builtInBackgroundsDue = false;
        m_backgrounds.loadBackgrounds();
    } else {
        tellFailed(backgrounds, LocalizedString(QStringLiteral("WriteFailedBuiltInBackgrounds")));
    }
    const QString shapes = std::exchange(m_shapesDestination, {});
    if (!shapes.isEmpty() && installed.contains(shapes)) {
        m_stamps.shapesInstalled();  // which saves
        return;
    }
    tellFailed({shapes}, LocalizedString(QStringLiteral("WriteFailedStampSetFormat"))
                             .replace(QStringLiteral("%@"), QFileInfo(shapes).fileName()));
    if (backgroundsInstalled)
        saveDefaults();
}

void PTDataModel::moveUserDataIntoCaches()
{
    const QString library = AppPaths::libraryDir();
    const QString userData = AppPaths::userDataDir();
    const QString cachedUserData = QDir(AppPaths::cachesDir()).filePath(QStringLiteral("UserData"));
    if (QFileInfo(userData).isDir()) {
        SafePath::removeRecursively(library, cachedUserData);
        QDir().mkpath(AppPaths::cachesDir());
        if (!FileTree::move(userData, cachedUserData, library))
            qWarning("PTDataModel: cannot move %s into %s", qUtf8Printable(userData), qUtf8Printable(cachedUserData));
    }

    const QString oldFolder = QDir(library).filePath(QStringLiteral("Background"));
    for (const QVariant& entry : m_defaults.arrayForKey(kOldUserBackgroundsKey)) {
        const QString name = entry.toString();
        if (!m_backgrounds.adoptOldUserBackground(name, oldFolder))
            qWarning("PTDataModel: ignoring the old user background \"%s\"", qUtf8Printable(name));
    }
    SafePath::removeRecursively(library, oldFolder);

    // The built-in backgrounds go last, in their own order, after whatever the user had.
    const QStringList builtIns = BackgroundLibrary::builtInBackgroundNames();
    QStringList names = m_backgrounds.backgroundsNameArray();
    names.removeIf([&builtIns](const QString& name) { return builtIns.contains(name); });
    m_backgrounds.setBackgroundsNameArray(names + builtIns);
    m_defaults.removeObjectForKey(kOldUserBackgroundsKey);
}
