/*
 * Test fixture giving each test its own data root. A temporary folder holds the Library and a
 * Defaults.plist beside it, and the process-wide library dir is pointed there for the fixture's
 * lifetime. The model is built from defaults read off that file, so tests can write defaults
 * first, start, stop and start again to simulate a restart. The static startOver and startAndEnd
 * do the same for a spawned child process, given its parent's root.
 */
#include "PTDataModelFixture.h"

#include "ProjectTestSupport.h"
#include "model/ProjectDataModel.h"
#include "platform/AppPaths.h"
#include "platform/PropertyList.h"
#include "platform/ScratchName.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <cstdlib>

// The old library dir is captured before the constructor body redirects it, so the destructor can
// put it back.
PTDataModelFixture::PTDataModelFixture() : m_previousLibrary(AppPaths::libraryDir())
{
    AppPaths::setLibraryDir(library());
}

PTDataModelFixture::~PTDataModelFixture()
{
    // The model is destroyed while the library dir still points at the temporary folder, so
    // anything it writes on destruction lands there.
    stop();
    AppPaths::setLibraryDir(m_previousLibrary);
}

PTDataModel& PTDataModelFixture::start()
{
    startInstalling();
    // The built-in libraries are in place before the test goes on, as they soon are after a launch.
    m_model->waitForLibraries();
    return *m_model;
}

PTDataModel& PTDataModelFixture::startInstalling()
{
    // The program makes its folders before it builds the model, and ends when it cannot.
    EXPECT_TRUE(AppPaths::ensureFolders());
    m_defaults = std::make_unique<UserDefaults>(defaultsIn(root()));
    // The model is handed the defaults by reference. They must therefore be created first and
    // outlive it, which is why stop() resets the model before the defaults.
    m_model = std::make_unique<PTDataModel>(*m_defaults);
    return *m_model;
}

PTDataModelFixture::Started PTDataModelFixture::startOver(const QString& root)
{
    // Never restored, because the child process this serves does not return to other tests.
    AppPaths::setLibraryDir(libraryIn(root));
    if (!AppPaths::ensureFolders())
        qFatal("Cannot make the data folders in %s", qUtf8Printable(root));
    Started started;
    started.defaults = std::make_unique<UserDefaults>(defaultsIn(root));
    started.model = std::make_unique<PTDataModel>(*started.defaults);
    started.model->waitForLibraries();
    return started;
}

void PTDataModelFixture::startAndEnd(const QString& root)
{
    const Started started = startOver(root);
    // std::_Exit skips destructors and atexit handlers, so the model in started is never destroyed
    // and saves nothing more.
    std::_Exit(0);
}

void PTDataModelFixture::stop()
{
    m_model.reset();
    m_defaults.reset();
}

void PTDataModelFixture::writeDefaults(const QVariantMap& values)
{
    // Run before start(), since the model reads the defaults file only when it is built. Here a
    // separate instance writes the file directly.
    UserDefaults defaults(defaultsIn(root()));
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        defaults.setObject(it.key(), it.value());
    ASSERT_TRUE(defaults.synchronize());
}

PTDataModel& PTDataModelFixture::startWithProjects(const QStringList& names, const QStringList& paths, qint64 current)
{
    // Each QString becomes a QVariant, the list form the defaults store holds.
    QVariantList nameList(names.cbegin(), names.cend());
    QVariantList pathList(paths.cbegin(), paths.cend());
    writeDefaults({{"ProjectsNameArrayKey", nameList},
                   {"DocumentPathArrayKey", pathList},
                   {"DocumentCurrentIndexKey", current},
                   {"AppVersion", PTDataModel::kCurrentVersion}});
    return start();
}

QVariantMap PTDataModelFixture::defaultsOnDisk() const
{
    // A missing or unreadable file gives an invalid QVariant, whose toMap() is an empty map.
    return PropertyList::read(defaultsIn(root())).value_or(QVariant()).toMap();
}

QString PTDataModelFixture::libraryIn(const QString& root)
{
    return QDir(root).filePath("Library");
}

QString PTDataModelFixture::defaultsIn(const QString& root)
{
    return QDir(root).filePath("Defaults.plist");
}

QString PTDataModelFixture::projectFolder(const QString& name) const
{
    return QDir(library()).filePath("Projects/" + name);
}

QSet<QString> PTDataModelFixture::allEntries() const
{
    QSet<QString> entries;
    // Hidden and system entries are included, so no file escapes the comparison. Paths are made
    // relative to the root so they compare across runs.
    QDirIterator it(m_dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // Not the twin of a write the store worker has under way, there only while it writes.
        const QString entry = QDir(m_dir.path()).relativeFilePath(it.next());
        // The check looks only at the last path component.
        if (!ScratchName::isOfThisRun(it.fileName()))
            entries.insert(entry);
    }
    return entries;
}

void PTDataModelFixture::makeUnlistedProject(const QString& name) const
{
    QDir().mkpath(projectFolder(name));
    QFile file(QDir(projectFolder(name)).filePath("Project.plist"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The content is plain text, not a property list.
    file.write("left from a project whose file went missing");
}

std::shared_ptr<ProjectDataModel> PTDataModelFixture::addProjectWithPages(const QString& name, int pages,
                                                                          const QColor& color)
{
    // The new project is expected to become the current one; the name check below confirms it.
    EXPECT_TRUE(m_model->createProject(name, std::nullopt));
    std::shared_ptr<ProjectDataModel> project = m_model->currentProjectDataModel();
    if (!project) {
        ADD_FAILURE() << "no current project after creating " << name.toStdString();
        // ADD_FAILURE does not stop the test, so a null project is returned for the caller to
        // handle.
        return project;
    }
    EXPECT_EQ(project->curProjectName(), name);
    // Starting at 2 adds pages 2 through `pages`, beside the project's existing first page. A
    // value of 1 or less adds none.
    for (int page = 2; page <= pages; ++page)
        project->createImageAtPage(page);
    const QDir folder(project->projectDicPath());
    const QImage image = ProjectTestSupport::filledImage(QSize(4, 3), color);
    for (const PageInfo& page : project->imagesArray()) {
        for (const QString& lay : page.laysArray)
            ProjectTestSupport::writePng(folder.filePath(lay + ".png"), image);
        ProjectTestSupport::writePng(folder.filePath(page.iconName + "Icon.png"), image);
        ProjectTestSupport::writePng(folder.filePath(page.iconName + "Snapshot.png"), image);
    }
    // Saving comes after the files are written, so the saved data and the files on disk agree.
    EXPECT_TRUE(project->saveData());
    return project;
}
