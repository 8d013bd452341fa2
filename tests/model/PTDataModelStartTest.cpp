#include "PTDataModelFixture.h"

#include "ResourcesOverride.h"
#include "TestFiles.h"
#include "support/SpawnedTest.h"
#include "support/WaitUntil.h"

#include "model/BackgroundLibrary.h"
#include "model/ExtenDataModel.h"
#include "model/LayRecovery.h"
#include "model/ColorTicket.h"
#include "model/CustomPhotoGalleryDataModel.h"
#include "model/FileTree.h"
#include "model/ProjectDataModel.h"
#include "model/ProjectPlistBounds.h"
#include "model/StoreQueue.h"
#include "platform/SerialQueue.h"
#include "platform/AppPaths.h"
#include "platform/PropertyList.h"
#include "platform/SafePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSemaphore>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <functional>
#include <mutex>
#include <thread>

namespace {

struct BuiltIn {
    const char* name;
    int type;
    int frames;
};

// The seven built-in backgrounds, in list order.
constexpr BuiltIn kBuiltIns[] = {
    {"SCBackground000_", 5, 30}, {"SDBackground000_", 3, 30}, {"SDBackground001_", 3, 31},
    {"SDBackground002_", 3, 31}, {"SDBackground003_", 3, 30}, {"SSBackground000", 1, 1},
    {"SSBackground001", 1, 1},
};

QStringList builtInNames()
{
    QStringList names;
    for (const BuiltIn& b : kBuiltIns)
        names.append(b.name);
    return names;
}

QVariantList variantsOf(const QStringList& list)
{
    return QVariantList(list.cbegin(), list.cend());
}

QStringList strings(const QVariant& list)
{
    QStringList result;
    for (const QVariant& entry : list.toList())
        result.append(entry.toString());
    return result;
}

// What a start leaves: enough to compare two starts over the same data root.
struct StartState {
    QStringList projects;
    QStringList paths;
    qint64 current;
    QStringList pageIcons;
    QStringList backgrounds;
    QStringList stamps;

    friend bool operator==(const StartState&, const StartState&) = default;
};

StartState stateOf(PTDataModel& model)
{
    StartState state{model.projectsNameArray(), model.documentsPathArray(), model.documentCurrentIndex(), {},
                     model.backgroundLibrary().backgroundsNameArray(), model.stampLibrary().stamps()};
    const std::shared_ptr<ProjectDataModel> current = model.currentProjectDataModel();
    if (!current) {
        ADD_FAILURE() << "no current project";
        return state;
    }
    for (const PageInfo& page : current->imagesArray())
        state.pageIcons.append(page.iconName);
    return state;
}

// The dying start runs in a child, this test binary started anew with one test and these variables.
const QString kChildRoot = QStringLiteral("PELTRA_START_CHILD_ROOT");
const QString kChildResources = QStringLiteral("PELTRA_START_CHILD_RESOURCES");

class PTDataModelStartTest : public PTDataModelFixture {
protected:
    QString cachedBackground(const QString& name) const
    {
        return QDir(library()).filePath("Caches/UserData/Background/" + name);
    }
};

}  // namespace

// The application starts on an empty data folder with the project "test", the built-in backgrounds and the
// "Shapes" stamp set, and restarts into the same state.
TEST_F(PTDataModelStartTest, FirstStartInstallsEverythingAndARestartFindsTheSameState)
{
    ASSERT_FALSE(QFileInfo::exists(library()));
    PTDataModel& first = start();

    EXPECT_EQ(first.projectsNameArray(), QStringList{"test"});
    EXPECT_EQ(first.documentsPathArray(), QStringList{""});
    EXPECT_EQ(first.documentCurrentIndex(), 0);
    const auto current = first.currentProjectDataModel();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->curProjectName(), "test");
    EXPECT_TRUE(QFileInfo::exists(projectFolder("test") + "/Project.plist"));

    EXPECT_EQ(first.backgroundLibrary().backgroundsNameArray(), builtInNames());
    for (const BuiltIn& b : kBuiltIns) {
        SCOPED_TRACE(b.name);
        const QDir folder(cachedBackground(b.name));
        EXPECT_EQ(first.backgroundLibrary().backgroundTypeWithBGName(b.name), b.type);
        EXPECT_EQ(first.backgroundLibrary().backgroundCountWithBGName(b.name), quint64(b.frames));
        // Every frame and icon from the bundle, and the record.
        EXPECT_EQ(folder.entryList(QDir::Files).size(), 2 * b.frames + 1);
        EXPECT_TRUE(QFileInfo::exists(first.backgroundLibrary().backgroundFullPathWithBackgroundName(b.name)));
        EXPECT_FALSE(QFileInfo::exists(QDir(library()).filePath("UserData/Background/") + b.name));
    }
    EXPECT_EQ(first.stampLibrary().stamps(), QStringList{"Shapes"});
    EXPECT_EQ(first.stampLibrary().thumbnailNamesWithStampName("Shapes").size(), 9);
    for (quint64 i = 0; i < 9; ++i)
        EXPECT_TRUE(QFileInfo::exists(first.stampLibrary().imagePathWithStampName("Shapes", i)));
    EXPECT_TRUE(QFileInfo::exists(first.stampLibrary().posterImagePathWithStampName("Shapes")));

    // The edited layer and background editing start the same at every launch.
    EXPECT_EQ(first.layPosition(), 2);
    EXPECT_FALSE(first.editBackground());
    EXPECT_EQ(first.version(), 140);
    ASSERT_NE(first.extenDataModel(), nullptr);
    ASSERT_NE(first.photoGallery(), nullptr);

    first.setLayPosition(1);
    ASSERT_TRUE(first.saveData());
    const QVariantMap saved = defaultsOnDisk();
    EXPECT_EQ(saved.value("AppVersion").toLongLong(), 140);
    EXPECT_EQ(saved.value("LayPositionKey").toLongLong(), 1);
    EXPECT_EQ(strings(saved.value("ProjectsNameArrayKey")), QStringList{"test"});
    EXPECT_EQ(strings(saved.value("BackgroundsNameArrayKey")), builtInNames());
    EXPECT_EQ(strings(saved.value("StampNames")), QStringList{"Shapes"});
    EXPECT_FALSE(saved.contains("USBackgroundsArray"));
    const StartState before = stateOf(first);
    // A migration running again would move UserData over the caches and lose this.
    TestFiles::write(QDir(library()).filePath("Caches/UserData/keep.txt"), "kept");
    stop();

    PTDataModel& second = start();
    EXPECT_EQ(stateOf(second), before);
    EXPECT_EQ(second.layPosition(), 2);
    EXPECT_TRUE(QFileInfo::exists(QDir(library()).filePath("Caches/UserData/keep.txt")));
    EXPECT_FALSE(QFileInfo::exists(projectFolder("testcopy1")));

    // Only the user defaults are read and written; any other path does nothing.
    second.readDataFromPath(root() + "/Defaults.plist");
    second.saveDataToPath(root() + "/Other.plist");
    EXPECT_EQ(stateOf(second), before);
    EXPECT_FALSE(QFileInfo::exists(root() + "/Other.plist"));
}

// How the stored lists become the loaded list: padded or cut file lists, projects whose file is gone (kept
// while their working folder is there), one listed from its folder alone (kept, made anew where the folder went),
// names that cannot be folder names or whose place holds a file of the user's, and the current index that keeps
// designating the same project.
TEST_F(PTDataModelStartTest, StoredListsBecomeTheLoadedList)
{
    const QString file = root() + "/exists.pt";
    TestFiles::write(file, "pt");
    const QString gone = root() + "/gone.pt";
    struct Case {
        const char* label;
        QStringList names;
        QStringList paths;
        qint64 current;
        QStringList expectedNames;
        QStringList expectedPaths;
        qint64 expectedCurrent;
    };
    const Case cases[] = {
        {"one path for three names is padded", {"A", "B", "C"}, {file}, 1, {"A", "B", "C"}, {file, "", ""}, 1},
        {"three paths for two names are cut", {"A", "B"}, {"", "", gone}, 0, {"A", "B"}, {"", ""}, 0},
        {"a project whose file is gone stays while its folder is there", {"A", "B", "C"}, {"", gone, ""}, 0,
         {"A", "B", "C"}, {"", gone, ""}, 0},
        {"one whose file and folder are gone is dropped, and the index follows", {"A", "B", "C", "D"},
         {"", gone, gone, ""}, 3, {"A", "B", "D"}, {"", gone, ""}, 2},
        {"every file and folder gone gives test", {"A", "C"}, {gone, gone}, 1, {"test"}, {""}, 0},
        {"unsafe and repeated names are dropped", {"..", "A", "a/../../x", ".", "B", "A", ""}, {}, 4,
         {"A", "B"}, {"", ""}, 1},
        {"one whose place holds a file is dropped, with or without its project file", {"A", "E", "B", "F"},
         {"", "", "", file}, 2, {"A", "B"}, {"", ""}, 1},
    };
    const QByteArray users = "a file of the user's";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (const char* name : {"A", "B", "C", "D", "test"})
            SafePath::removeRecursively(library(), projectFolder(name));
        makeUnlistedProject("B");
        for (const char* name : {"E", "F"})
            TestFiles::write(projectFolder(name), users);
        startWithProjects(c.names, c.paths, c.current);
        EXPECT_EQ(model().projectsNameArray(), c.expectedNames);
        EXPECT_EQ(model().documentsPathArray(), c.expectedPaths);
        EXPECT_EQ(model().documentCurrentIndex(), c.expectedCurrent);
        QStringList modelNames;
        for (const auto& project : model().projectModelArray())
            modelNames.append(project->curProjectName());
        EXPECT_EQ(modelNames, c.expectedNames);
        const QString told = model().takeStartReport().setAside.join('\n');
        for (const char* name : {"E", "F"}) {
            if (c.names.contains(name)) {
                EXPECT_TRUE(told.contains(QStringLiteral("\u201c%1\u201d left the list").arg(name))) << told.toStdString();
            }
        }
        stop();
        // A dropped project's folder stays as it was, and so does a file in a project's place.
        if (!c.expectedNames.contains("B")) {
            QFile plist(projectFolder("B") + "/Project.plist");
            ASSERT_TRUE(plist.open(QIODevice::ReadOnly));
            EXPECT_EQ(plist.readAll(), "left from a project whose file went missing");
        }
        for (const char* name : {"E", "F"})
            EXPECT_EQ(TestFiles::read(projectFolder(name)), users) << name;
        EXPECT_TRUE(QFileInfo(projectFolder("A")).isDir() || !c.expectedNames.contains("A"))
            << "a project listed from its folder alone is made anew where the folder went";
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(library()).filePath("x")));
}

// A project whose project file moved or went stays listed from its working folder, and the user is told once:
// not as a damage, and not again at the next starts while the file stays away; gone again after it came back,
// it is told again.
TEST_F(PTDataModelStartTest, AProjectWhoseFileWentStaysAndTheUserIsToldOnce)
{
    makeUnlistedProject("B");
    const QString gone = root() + "/gone.pt";
    PTDataModel& started = startWithProjects({"B", "C"}, {gone, gone});
    EXPECT_EQ(started.projectsNameArray(), QStringList{"B"});
    const PTDataModel::StartReport report = started.takeStartReport();
    const QString told = (report.recovered + report.setAside).join('\n');
    EXPECT_FALSE(told.contains(QStringLiteral("\u201cB\u201d stays in the list"))) << "nothing is damaged";
    EXPECT_TRUE(report.missingFiles.join('\n').contains(QStringLiteral("\u201cB\u201d stays in the list")));
    EXPECT_TRUE(report.missingFiles.join('\n').contains(gone));
    EXPECT_TRUE(told.contains(QStringLiteral("\u201cC\u201d left the list"))) << told.toStdString();
    EXPECT_TRUE(told.contains(gone)) << told.toStdString();
    EXPECT_TRUE(started.takeStartReport().isEmpty()) << "told once";

    const auto restartTells = [this] {
        stop();
        return !start().takeStartReport().missingFiles.isEmpty();
    };
    EXPECT_FALSE(restartTells()) << "not at every start";
    TestFiles::write(gone, "back");
    EXPECT_FALSE(restartTells());
    ASSERT_TRUE(QFile::remove(gone));
    EXPECT_TRUE(restartTells()) << "gone again after a start found it back";
}

// A truncated preferences file: the projects, backgrounds and stamp sets come back from their folders, no
// empty project takes the place of the list, nothing is migrated again, and a copy of the file is kept.
TEST_F(PTDataModelStartTest, ATruncatedDefaultsFileIsRebuiltFromTheFolders)
{
    start();
    addProjectWithPages("Walk", 2, Qt::red);
    addProjectWithPages("Run", 1, Qt::blue);
    const QString user = model().backgroundLibrary().createEmptyBackground(false);
    ASSERT_FALSE(user.isEmpty());
    ASSERT_TRUE(model().saveData());
    const QStringList backgrounds = model().backgroundLibrary().backgroundsNameArray();
    const QStringList stamps = model().stampLibrary().stamps();
    TestFiles::write(QDir(library()).filePath("Caches/UserData/keep.txt"), "kept");
    stop();
    const QString defaults = root() + "/Defaults.plist";
    const QByteArray truncated = TestFiles::read(defaults).left(200);
    TestFiles::write(defaults, truncated);

    PTDataModel& again = start();
    EXPECT_EQ(again.projectsNameArray(), QStringList({"Run", "Walk", "test"}));
    EXPECT_FALSE(QFileInfo::exists(projectFolder("testcopy1")));
    const auto walk = again.projectDataModelWithProjectName("Walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->imageCount(), 2);
    EXPECT_EQ(again.backgroundLibrary().backgroundsNameArray(), backgrounds);
    EXPECT_EQ(again.stampLibrary().stamps(), stamps);
    EXPECT_TRUE(QFileInfo::exists(QDir(library()).filePath("Caches/UserData/keep.txt"))) << "no migration ran";
    EXPECT_EQ(TestFiles::read(defaults + ".unreadable"), truncated);
    const PTDataModel::StartReport report = again.takeStartReport();
    EXPECT_TRUE(report.recovered.join('\n').contains(
        QStringLiteral("3 projects found on disk were listed again: \u201cRun\u201d, \u201cWalk\u201d, \u201ctest\u201d.")))
        << report.recovered.join('\n').toStdString();
    EXPECT_TRUE(report.setAside.join('\n').contains("Defaults.plist.unreadable")) << report.setAside.join('\n').toStdString();
    EXPECT_TRUE(again.takeStartReport().isEmpty()) << "told once";

    // Saved again, the rebuilt lists read whole at the next start.
    stop();
    PTDataModel& third = start();
    EXPECT_EQ(third.projectsNameArray(), QStringList({"Run", "Walk", "test"}));
    EXPECT_TRUE(third.takeStartReport().isEmpty());
}

// Every drawn project on disk that the list does not name is listed again, whether the preferences file was
// deleted, its list's key removed, the list emptied or left naming one of them: each with its pages, the user
// told in one sentence, and no empty project in their place.
TEST_F(PTDataModelStartTest, ProjectsOnDiskTheListDoesNotNameAreListedAgain)
{
    startWithProjects({"Walk"});
    ASSERT_NE(addProjectWithPages("Run", 1, Qt::blue), nullptr);
    ASSERT_NE(addProjectWithPages("Jump", 3, Qt::green), nullptr);
    const auto walk = model().projectDataModelWithProjectName("Walk");
    ASSERT_NE(walk, nullptr);
    walk->createImageAtPage(2);
    ASSERT_TRUE(walk->saveData());
    stop();
    const QString defaults = root() + "/Defaults.plist";
    const QVariantMap saved = PropertyList::read(defaults).value_or(QVariant()).toMap();
    ASSERT_EQ(strings(saved.value("ProjectsNameArrayKey")), QStringList({"Walk", "Run", "Jump"}));
    const QMap<QString, qint64> pages{{"Walk", 2}, {"Run", 1}, {"Jump", 3}};

    const struct {
        const char* what;
        std::function<void(QVariantMap&)> change;  // of the saved defaults; null: the file deleted
        QStringList listed;
        int relisted;
    } cases[] = {
        {"the preferences file deleted", nullptr, {"Jump", "Run", "Walk"}, 3},
        {"the list's key removed", [](QVariantMap& d) { d.remove("ProjectsNameArrayKey"); }, {"Jump", "Run", "Walk"}, 3},
        {"the list emptied", [](QVariantMap& d) { d["ProjectsNameArrayKey"] = QVariantList{}; }, {"Jump", "Run", "Walk"}, 3},
        {"the list naming one of three", [](QVariantMap& d) { d["ProjectsNameArrayKey"] = QVariantList{"Run"}; },
         {"Run", "Jump", "Walk"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QVariantMap changed = saved;
        changed.remove("DocumentPathArrayKey");
        if (c.change) {
            c.change(changed);
            ASSERT_TRUE(PropertyList::write(defaults, changed));
        } else {
            ASSERT_TRUE(QFile::remove(defaults));
        }
        PTDataModel& again = start();
        EXPECT_EQ(again.projectsNameArray(), c.listed);
        for (const QString& name : c.listed) {
            const auto project = again.projectDataModelWithProjectName(name);
            ASSERT_NE(project, nullptr) << qPrintable(name);
            EXPECT_EQ(project->imageCount(), pages.value(name)) << qPrintable(name);
        }
        EXPECT_FALSE(QFileInfo::exists(projectFolder("test")));
        const PTDataModel::StartReport report = again.takeStartReport();
        const QString sentence = QStringLiteral("%1 projects found on disk were listed again").arg(c.relisted);
        ASSERT_EQ(report.recovered.size(), 1) << report.recovered.join('\n').toStdString();
        EXPECT_TRUE(report.recovered.first().startsWith(sentence)) << report.recovered.first().toStdString();
        stop();
    }
    // Listed again, they are the list the next start reads whole.
    start();
    EXPECT_EQ(model().projectsNameArray(), QStringList({"Run", "Jump", "Walk"}));
    EXPECT_TRUE(model().takeStartReport().isEmpty());
}

// A drawn project on disk that the list does not name is listed again also when its own list of pages is gone
// or cannot be read: its pages are rebuilt from its pictures, a page for each lay's.
TEST_F(PTDataModelStartTest, AFolderOfPagePicturesWithoutAReadableListIsListedAgain)
{
    const struct {
        const char* label;
        std::function<void(const QString& plist)> damage;
    } cases[] = {
        {"its list deleted", [](const QString& plist) { ASSERT_TRUE(QFile::remove(plist)); }},
        {"its list cut short", [](const QString& plist) { TestFiles::write(plist, TestFiles::read(plist).left(100)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        startWithProjects({"Walk"});
        ASSERT_NE(addProjectWithPages("Jump", 2, Qt::green), nullptr);
        stop();
        c.damage(projectFolder("Jump") + "/Project.plist");
        PTDataModel& again = startWithProjects({"Walk"});
        EXPECT_EQ(again.projectsNameArray(), QStringList({"Walk", "Jump"}));
        const auto jump = again.projectDataModelWithProjectName("Jump");
        ASSERT_NE(jump, nullptr);
        EXPECT_EQ(jump->imageCount(), 4);
        EXPECT_TRUE(again.takeStartReport().recovered.join('\n').contains("listed again: \u201cJump\u201d"));
        stop();
        ASSERT_TRUE(SafePath::removeRecursively(library(), projectFolder("Jump")));
    }
}

// A project folder that is a link (a project kept on another disk) is never opened, read as empty or listed
// again: listed or not, it stays out of the list, the user is told once what it is and where it points, and
// nothing of it or of what it points to changes. Put back as a folder of its own, it is listed again.
TEST_F(PTDataModelStartTest, AProjectFolderThatIsALinkIsNotOpenedAndIsToldOnce)
{
    startWithProjects({"Run"});
    ASSERT_NE(addProjectWithPages("Walk", 2, Qt::red), nullptr);
    stop();
    // Both moved to another disk, a link left in each one's place; "Walk" is listed, "Old" is not.
    const QString disk = root() + "/Other disk";
    ASSERT_TRUE(QDir().mkpath(disk));
    ASSERT_TRUE(QDir().rename(projectFolder("Walk"), disk + "/Walk"));
    ASSERT_TRUE(QFile::link(disk + "/Walk", projectFolder("Walk")));
    ASSERT_TRUE(FileTree::copy(disk + "/Walk", disk + "/Old"));
    ASSERT_TRUE(QFile::link(disk + "/Old", projectFolder("Old")));
    const TestFiles::Contents outside = TestFiles::contentsOf(disk);

    PTDataModel& started = start();
    EXPECT_EQ(started.projectsNameArray(), QStringList({"Run"}));
    const PTDataModel::StartReport report = started.takeStartReport();
    const QString told = report.notOpened.join('\n');
    for (const QString& named : {QStringLiteral("\u201cWalk\u201d"), QStringLiteral("\u201cOld\u201d"), disk + "/Walk", disk + "/Old"})
        EXPECT_TRUE(told.contains(named)) << qPrintable(named) << " in " << told.toStdString();
    EXPECT_TRUE(report.recovered.isEmpty()) << report.recovered.join('\n').toStdString();
    stop();
    EXPECT_TRUE(start().takeStartReport().isEmpty()) << "told once";
    EXPECT_EQ(model().projectsNameArray(), QStringList({"Run"}));
    stop();
    EXPECT_TRUE(QFileInfo(projectFolder("Walk")).isSymLink());
    EXPECT_TRUE(QFileInfo(projectFolder("Old")).isSymLink());
    EXPECT_EQ(TestFiles::contentsOf(disk), outside);

    ASSERT_TRUE(QFile::remove(projectFolder("Walk")));
    ASSERT_TRUE(QDir().rename(disk + "/Walk", projectFolder("Walk")));
    PTDataModel& back = start();
    EXPECT_EQ(back.projectsNameArray(), QStringList({"Run", "Walk"}));
    const auto walk = back.projectDataModelWithProjectName("Walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->imageCount(), 2);
}

// A project's folder holds only the page pictures its list names, after a run that ended between writing the
// list of a page deleted and removing its pictures (a kill) as after any other: the layers, icon and snapshot
// of the page deleted go at the next start; those of every page and set-aside page stay, and so does every file
// of another name.
TEST_F(PTDataModelStartTest, PicturesOfAPageDeletedGoAtTheNextStart)
{
    startWithProjects({});
    const auto walk = addProjectWithPages("Walk", 3, Qt::red);
    ASSERT_NE(walk, nullptr);
    const PageInfo deleted = walk->imagesArray().at(1);
    QList<PageInfo> pages = walk->imagesArray();
    pages.removeAt(1);
    // The last page set aside keeps its pictures.
    walk->setTemporarysArray({pages.takeLast()});
    walk->setImagesArray(pages);
    ASSERT_TRUE(walk->saveData());
    const QDir folder(walk->projectDicPath());
    QStringList gone;
    for (const QString& lay : deleted.laysArray)
        gone.append(lay + ".png");
    gone << deleted.iconName + "Icon.png" << deleted.iconName + "Snapshot.png";
    for (const QString& file : gone)
        ASSERT_TRUE(folder.exists(file)) << qPrintable(file);
    const QStringList users{deleted.laysArray.first() + ".png.backup", "notes.txt", "2024.png", "Icon.png"};
    for (const QString& file : users)
        TestFiles::write(folder.filePath(file), "the user's");
    StoreQueue::shared().waitForIdle();
    stop();
    // What the page's deletion had still to remove, as a kill leaves it.
    for (const QString& file : gone)
        ASSERT_TRUE(folder.exists(file)) << qPrintable(file);

    start();
    const auto read = model().projectDataModelWithProjectName("Walk");
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->imageCount(), 1);
    ASSERT_EQ(read->temporarysArray().size(), 1);
    for (const QString& file : gone)
        EXPECT_FALSE(folder.exists(file)) << qPrintable(file);
    for (const QList<PageInfo>& kept : {read->imagesArray(), read->temporarysArray()}) {
        for (const PageInfo& page : kept) {
            for (const QString& lay : page.laysArray)
                EXPECT_TRUE(folder.exists(lay + ".png")) << qPrintable(lay);
            EXPECT_TRUE(folder.exists(page.iconName + "Icon.png"));
            EXPECT_TRUE(folder.exists(page.iconName + "Snapshot.png"));
        }
    }
    for (const QString& file : users)
        EXPECT_TRUE(folder.exists(file)) << qPrintable(file);
}

// A list of pages that cannot be read, or holds values of the wrong kind, is rebuilt from the lay pictures
// the folder holds: unreadable, each picture makes a page; with the lays' records left whole, the pictures
// go back onto the pages they were on. A page that names more lays than a page has keeps its first ones. The
// list as it was is kept aside, and the user is told.
TEST_F(PTDataModelStartTest, ADamagedListOfPagesIsRebuiltFromThePictures)
{
    const struct {
        const char* label;
        std::function<QByteArray(const QVariantMap& plist, const QByteArray& file)> damage;
        qint64 pages;
        QList<qsizetype> pagesInPlace;  // the original pages, in order, that come back whole
        const char* told;
    } cases[] = {
        {"cut short", [](const QVariantMap&, const QByteArray& file) { return file.left(file.size() / 2); }, 6, {},
         "could not be read; 6 pages were rebuilt"},
        // libplist asserted on such a key, and took every start down.
        {"a binary list with a key holding a NUL",
         [](QVariantMap plist, const QByteArray&) {
             plist.insert(QStringLiteral("K\u00e9"), true);
             QByteArray binary = PropertyList::toData(plist, PropertyList::Format::Binary);
             return binary.replace(QByteArray("\0K\0\xE9", 4), QByteArray("\0K\0\0", 4));
         },
         6, {}, "could not be read; 6 pages were rebuilt"},
        {"pages of the wrong kind",
         [](QVariantMap plist, const QByteArray&) {
             plist.insert("ImagesArray", "not pages");
             return PropertyList::toData(plist);
         },
         3, {0, 1, 2}, "values of the wrong kind (ImagesArray)"},
        {"one page of the wrong kind",
         [](QVariantMap plist, const QByteArray&) {
             QVariantList pages = plist.value("ImagesArray").toList();
             pages[1] = 7;
             plist.insert("ImagesArray", pages);
             return PropertyList::toData(plist);
         },
         3, {0, 2, 1}, "1 page was rebuilt"},
        {"more pages than a project holds",
         [](QVariantMap plist, const QByteArray&) {
             QVariantList pages = plist.value("ImagesArray").toList();
             while (pages.size() <= ProjectPlistBounds::kMostPages)
                 pages.append(pages.first());
             plist.insert("ImagesArray", pages);
             return PropertyList::toData(plist);
         },
         6, {}, "could not be read (it holds 10,000 pages, and a project holds at most 9,999); 6 pages were rebuilt"},
        {"a description longer than a project keeps",
         [](QVariantMap plist, const QByteArray&) {
             plist.insert("Description", QString(100000, u'w'));
             return PropertyList::toData(plist);
         },
         3, {0, 1, 2}, "held texts longer than a project keeps (10,000 characters), which were cut"},
        {"a page naming 2,000 lays",
         [](QVariantMap plist, const QByteArray&) {
             QVariantList pages = plist.value("ImagesArray").toList();
             QVariantMap second = pages[1].toMap();
             QVariantList lays = second.value("LaysArray").toList();
             while (lays.size() < 2000)
                 lays.append(lays.first());
             second.insert("LaysArray", lays);
             pages[1] = second;
             plist.insert("ImagesArray", pages);
             return PropertyList::toData(plist);
         },
         3, {0, 1, 2}, "1 page named more lays than the 2 a page has"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString name = QString::fromLatin1(c.label).replace(' ', '_');
        start();
        const auto original = addProjectWithPages(name, 3, Qt::red);
        ASSERT_NE(original, nullptr);
        const QList<PageInfo> pages = original->imagesArray();
        const QString plistPath = original->plistFilePath();
        stop();
        const QByteArray file = TestFiles::read(plistPath);
        const QByteArray damaged = c.damage(PropertyList::read(plistPath)->toMap(), file);
        TestFiles::write(plistPath, damaged);

        PTDataModel& again = start();
        const auto project = again.projectDataModelWithProjectName(name);
        ASSERT_TRUE(project);
        ASSERT_EQ(project->imageCount(), c.pages);
        for (qsizetype i = 0; i < c.pagesInPlace.size(); ++i)
            EXPECT_EQ(project->pageInfoWithPage(i + 1)->laysArray, pages[c.pagesInPlace[i]].laysArray) << i;
        // Every lay picture is on a page, and every page has its snapshot drawn.
        QSet<QString> named;
        for (const PageInfo& page : project->imagesArray()) {
            for (const QString& lay : page.laysArray)
                named.insert(lay);
        }
        for (const PageInfo& page : pages) {
            for (const QString& lay : page.laysArray)
                EXPECT_TRUE(named.contains(lay)) << lay.toStdString();
        }
        for (qint64 page = 1; page <= project->imageCount(); ++page)
            EXPECT_TRUE(QFileInfo::exists(project->snapshotFullPathAtPage(page, false))) << page;
        // No snapshot or icon is left that no page names: those of the pages replaced went, and the new pages'
        // are drawn only once the list names them.
        for (const QString& image : QDir(project->projectDicPath()).entryList(QDir::Files)) {
            if (!LayRecovery::isPageImageFileName(image))
                continue;
            const QList<PageInfo> now = project->imagesArray();
            EXPECT_TRUE(std::any_of(now.cbegin(), now.cend(),
                                    [&](const PageInfo& page) { return page.iconName == image.left(17); }))
                << image.toStdString();
        }
        EXPECT_LE(project->description().value_or(QString()).size(), ProjectPlistBounds::kLongestDescription);
        EXPECT_EQ(TestFiles::read(plistPath + ".damaged"), damaged);
        const PTDataModel::StartReport report = again.takeStartReport();
        const QString told = (report.recovered + report.setAside).join('\n');
        EXPECT_TRUE(told.contains(QLatin1String(c.told))) << told.toStdString();
        EXPECT_TRUE(told.contains("Project.plist.damaged")) << told.toStdString();
        stop();
        // The rebuilt list is what the next start reads, whole.
        PTDataModel& third = start();
        const auto reread = third.projectDataModelWithProjectName(name);
        ASSERT_NE(reread, nullptr);
        EXPECT_EQ(reread->imageCount(), c.pages);
        EXPECT_TRUE(third.takeStartReport().isEmpty());
        stop();
    }
}

// The listed projects are in the list at once and read on workers: a reading held back delays neither the
// start nor the other projects, only whoever looks into that project, and no project is read on the thread
// that lists them.
TEST_F(PTDataModelStartTest, ListedProjectsAreReadOnWorkersWhileTheStartGoesOn)
{
    const QStringList names{QStringLiteral("Walk"), QStringLiteral("Run"), QStringLiteral("Jump")};
    start();
    for (const QString& name : names)
        ASSERT_NE(addProjectWithPages(name, 2, Qt::blue), nullptr);
    stop();

    QSemaphore held;
    std::mutex mutex;
    QMap<QString, std::thread::id> readers;
    const std::thread::id mainThread = std::this_thread::get_id();
    ProjectDataModel::setReadListedHook([&](const QString& name) {
        {
            const std::lock_guard lock(mutex);
            readers.insert(name, std::this_thread::get_id());
        }
        if (name == QLatin1String("Jump"))
            held.tryAcquire(1, 60000);
    });
    PTDataModel& again = start();
    EXPECT_TRUE(again.projectsNameArray().contains(QStringLiteral("Jump"))) << "listed before it is read";
    const auto jump = again.projectDataModelWithProjectName(QStringLiteral("Jump"));
    ASSERT_NE(jump, nullptr);
    const auto walk = again.projectDataModelWithProjectName(QStringLiteral("Walk"));
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->imageCount(), 2) << "the others are read meanwhile";
    EXPECT_FALSE(jump->isRead());
    EXPECT_FALSE(again.projectsRead().isFinished());
    held.release();
    again.waitForProjects();
    EXPECT_TRUE(jump->isRead());
    EXPECT_EQ(jump->imageCount(), 2);
    ProjectDataModel::setReadListedHook({});
    const std::lock_guard lock(mutex);
    for (const QString& name : names) {
        ASSERT_TRUE(readers.contains(name)) << name.toStdString();
        EXPECT_NE(readers.value(name), mainThread) << name.toStdString();
    }
}

// "ExtendUserInfo.plist" grown or damaged by another program is held to what it can hold at the start: what
// is beyond it is kept aside and told, the file written again stays within its bound, and a file past its
// bound is moved aside unread.
TEST_F(PTDataModelStartTest, TheDrawingPreferencesAreHeldToWhatTheyCanHold)
{
    const QVariant palette = ColorTicket::defaultColors().toPlist();
    const auto withTickets = [](const QVariantList& tickets, const QVariantMap& more = {}) {
        QVariantMap file = more;
        file.insert(QStringLiteral("ExtenDataColorTickets"), tickets);
        file.insert(QStringLiteral("AppVersion"), 140);
        return PropertyList::toData(file);
    };
    const struct {
        const char* label;
        QByteArray file;
        qint64 palettes;  // the user's palettes kept
        const char* told;
    } cases[] = {
        {"palettes without colours, 80 KB", withTickets(QVariantList(10000, QVariantList())), 0,
         "10,000 palettes without colours"},
        {"more palettes than the list keeps", withTickets(QVariantList(ExtenDataModel::kMostPalettes + 50, palette)),
         ExtenDataModel::kMostPalettes, "50 palettes past the 100 the palette list keeps"},
        {"larger than the file can be",
         withTickets({palette}, {{QStringLiteral("Later"), QString(2 * 1024 * 1024, u'x')}}), 0,
         "could not be read (larger than 1,048,576 bytes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = AppPaths::extendUserInfoPath();
        QFile::remove(path);
        QFile::remove(path + ".damaged");
        TestFiles::write(path, c.file);
        PTDataModel& model = start();
        const ExtenDataModel& preferences = *model.extenDataModel();
        EXPECT_EQ(preferences.ticketsCount() - preferences.systemTicketsCount(), c.palettes);
        EXPECT_EQ(TestFiles::read(path + ".damaged"), c.file) << "what was there is kept aside";
        EXPECT_LE(QFileInfo(path).size(), ExtenDataModel::fileBounds().maxBytes) << "written within its bound";
        EXPECT_LE(QFileInfo(path).size(), 600 * 1024);
        const PTDataModel::StartReport report = model.takeStartReport();
        const QString told = report.setAside.join('\n');
        EXPECT_TRUE(told.contains(QLatin1String(c.told))) << told.toStdString();
        EXPECT_TRUE(told.contains(QLatin1String("ExtendUserInfo.plist.damaged"))) << told.toStdString();
        stop();
        // The next start reads the file written, whole.
        EXPECT_TRUE(start().takeStartReport().setAside.isEmpty());
        stop();
    }
}

// Which migrations each stored version runs, and that the version on disk is 140 afterwards.
TEST_F(PTDataModelStartTest, MigrationsRunByVersion)
{
    struct Case {
        std::optional<qint64> stored;
        bool installsBuiltIns;
        bool movesUserData;
    };
    const Case cases[] = {
        {std::nullopt, true, true}, {120, true, true}, {125, false, true},
        {130, false, false},        {140, false, false}, {200, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or(-1));
        SafePath::removeRecursively(root(), library());
        QFile::remove(root() + "/Defaults.plist");
        TestFiles::write(QDir(library()).filePath("UserData/marker.txt"), "user data");
        QVariantMap defaults{{"ProjectsNameArrayKey", QVariantList{"P"}}};
        if (c.stored)
            defaults.insert("AppVersion", *c.stored);
        writeDefaults(defaults);

        PTDataModel& started = start();
        EXPECT_EQ(started.version(), 140);
        EXPECT_EQ(QFileInfo::exists(cachedBackground("SSBackground000") + "/BackgroundInfo.plist"), c.installsBuiltIns);
        EXPECT_EQ(QFileInfo::exists(QDir(library()).filePath("Caches/UserData/marker.txt")), c.movesUserData);
        EXPECT_EQ(QFileInfo::exists(QDir(library()).filePath("UserData/marker.txt")), !c.movesUserData);
        EXPECT_EQ(started.backgroundLibrary().backgroundsNameArray(), c.movesUserData ? builtInNames() : QStringList());
        EXPECT_EQ(defaultsOnDisk().value("AppVersion").toLongLong(), 140);
        EXPECT_EQ(started.projectsNameArray(), QStringList{"P"});
        stop();
    }
}

// Before version 130 the user's backgrounds lay flat in Library/Background; they get folders of their own in
// the user-background root and are listed after the names already listed, before the built-ins.
TEST_F(PTDataModelStartTest, OldUserBackgroundsAreRehomed)
{
    const QString oldFolder = QDir(library()).filePath("Background");
    TestFiles::write(oldFolder + "/US001.png", "picture");
    TestFiles::write(oldFolder + "/US001Icon.png", "icon");
    TestFiles::write(root() + "/x.png", "outside");
    writeDefaults({{"ProjectsNameArrayKey", QVariantList{"P"}},
                   {"AppVersion", 120},
                   {"BackgroundsNameArrayKey", QVariantList{"SSBackground001", "US000"}},
                   {"USBackgroundsArray", QVariantList{"US001", "../../x"}}});

    PTDataModel& started = start();
    EXPECT_EQ(started.backgroundLibrary().backgroundsNameArray(), QStringList({"US000", "US001"}) + builtInNames());
    const QDir userFolder(QDir(library()).filePath("UserData/Background/US001"));
    EXPECT_TRUE(userFolder.exists("BackgroundInfo.plist"));
    EXPECT_EQ(started.backgroundLibrary().backgroundFullPathWithBackgroundName("US001"),
              userFolder.filePath("US001.png"));
    EXPECT_TRUE(QFileInfo::exists(userFolder.filePath("US001.png")));
    EXPECT_TRUE(QFileInfo::exists(userFolder.filePath("US001Icon.png")));
    EXPECT_EQ(started.backgroundLibrary().backgroundTypeWithBGName("US001"), 2);
    EXPECT_FALSE(QFileInfo::exists(oldFolder));
    EXPECT_TRUE(QFileInfo::exists(root() + "/x.png"));
    EXPECT_TRUE(QFileInfo::exists(cachedBackground("SSBackground000")));
    const QVariantMap saved = defaultsOnDisk();
    EXPECT_FALSE(saved.contains("USBackgroundsArray"));
    EXPECT_EQ(strings(saved.value("BackgroundsNameArrayKey")), started.backgroundLibrary().backgroundsNameArray());
}

// The child's part: a start whose first large copy the file-size limit kills.
TEST(PTDataModelStartChild, StartUnderAFileSizeLimit)
{
    if (qEnvironmentVariableIsEmpty(qPrintable(kChildRoot)))
        GTEST_SKIP() << "started by AStartThatDiesWhileInstallingTheBackgroundsInstallsThemAgain only";
    SpawnedTest::becomeChild();
    AppPaths::setResourcesDir(qEnvironmentVariable(qPrintable(kChildResources)));
    const rlimit limit{256 * 1024, 256 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    PTDataModelFixture::startAndEnd(qEnvironmentVariable(qPrintable(kChildRoot)));
}

// A first start that dies while it installs the built-in backgrounds (here: the file-size limit kills it
// at the first large copy) has saved the project list, the version and that the backgrounds are due, and
// left no background folder half made: the next start installs them again, whole, and then they are no
// longer due.
TEST_F(PTDataModelStartTest, AStartThatDiesWhileInstallingTheBackgroundsInstallsThemAgain)
{
    QTemporaryDir bundle;
    TestFiles::write(bundle.filePath("SCBackground000_0.jpg"), QByteArray(1 << 20, 'x'));
    TestFiles::write(bundle.filePath("SSBackground000.png"), "static");
    const int status = SpawnedTest::run(QStringLiteral("PTDataModelStartChild.StartUnderAFileSizeLimit"),
                                        {{kChildRoot, root()}, {kChildResources, bundle.path()}});
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "wait status " << status;
    const QVariantMap interrupted = defaultsOnDisk();
    ASSERT_EQ(strings(interrupted.value("ProjectsNameArrayKey")), QStringList{"test"});
    EXPECT_EQ(interrupted.value("AppVersion").toLongLong(), 140);
    EXPECT_TRUE(interrupted.value("BuiltInBackgroundsDue").toBool());
    EXPECT_FALSE(QFileInfo::exists(cachedBackground("SCBackground000_")));
    EXPECT_FALSE(QFileInfo::exists(cachedBackground("SSBackground000")))
        << "nothing is put in place before all is built";

    {
        const ResourcesOverride resources(bundle.path());
        PTDataModel& started = start();
        EXPECT_EQ(started.projectsNameArray(), QStringList{"test"});
        EXPECT_EQ(started.backgroundLibrary().backgroundsNameArray(), builtInNames());
        EXPECT_EQ(started.backgroundLibrary().backgroundCountWithBGName("SCBackground000_"), 30u);
    }
    EXPECT_EQ(TestFiles::entriesOf(cachedBackground("SCBackground000_")),
              QStringList({"BackgroundInfo.plist", "SCBackground000_0.jpg"}));
    EXPECT_EQ(TestFiles::read(cachedBackground("SSBackground000/SSBackground000.png")), "static");
    // Only the installed folders are left in the root: the half-built ones went.
    const QDir root(QDir(library()).filePath("Caches/UserData/Background"));
    EXPECT_EQ(root.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), builtInNames());
    const QVariantMap completed = defaultsOnDisk();
    EXPECT_EQ(completed.value("AppVersion").toLongLong(), 140);
    EXPECT_FALSE(completed.contains("BuiltInBackgroundsDue"));
}

// A start whose install was cut short after some folders were in place (or before it began) finds the
// backgrounds due and installs them all again over whatever is there.
TEST_F(PTDataModelStartTest, DueBackgroundsAreInstalledOverWhatAnEarlierStartLeft)
{
    TestFiles::write(cachedBackground("SSBackground001/stale.png"), "left over");
    writeDefaults({{"ProjectsNameArrayKey", QVariantList{"P"}},
                   {"AppVersion", 140},
                   {"BackgroundsNameArrayKey", variantsOf(builtInNames())},
                   {"BuiltInBackgroundsDue", true}});
    PTDataModel& started = start();
    EXPECT_EQ(started.backgroundLibrary().backgroundsNameArray(), builtInNames());
    for (const BuiltIn& b : kBuiltIns) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(QDir(cachedBackground(b.name)).entryList(QDir::Files).size(), 2 * b.frames + 1);
        EXPECT_EQ(started.backgroundLibrary().backgroundTypeWithBGName(b.name), b.type);
    }
    EXPECT_FALSE(QFileInfo::exists(cachedBackground("SSBackground001/stale.png")));
    EXPECT_FALSE(defaultsOnDisk().contains("BuiltInBackgroundsDue"));
}

// The model is ready before its libraries are: the built-in backgrounds and "Shapes" arrive on a worker, and
// the main thread lists them when it ends, with no one waiting for it.
TEST_F(PTDataModelStartTest, TheLibrariesArriveAfterTheModelIsReady)
{
    PTDataModel& started = startInstalling();
    EXPECT_EQ(started.projectsNameArray(), QStringList{"test"});
    EXPECT_EQ(started.backgroundLibrary().backgroundsNameArray(), builtInNames());
    EXPECT_TRUE(started.stampLibrary().stamps().isEmpty()) << "listed only once it is in place";
    EXPECT_TRUE(defaultsOnDisk().value("BuiltInBackgroundsDue").toBool());

    ASSERT_TRUE(waitUntil([&started] { return started.stampLibrary().stamps() == QStringList{"Shapes"}; }));
    EXPECT_EQ(started.backgroundLibrary().backgroundCountWithBGName("SDBackground001_"), 31u);
    EXPECT_TRUE(QFileInfo::exists(started.stampLibrary().posterImagePathWithStampName("Shapes")));
    const QVariantMap saved = defaultsOnDisk();
    EXPECT_FALSE(saved.contains("BuiltInBackgroundsDue"));
    EXPECT_EQ(strings(saved.value("StampNames")), QStringList{"Shapes"});
}

TEST_F(PTDataModelStartTest, SharedModelIsBuiltOnceAndCanBeReplaced)
{
    writeDefaults({{"ProjectsNameArrayKey", QVariantList{"A"}}, {"AppVersion", 140}});
    UserDefaults defaults(root() + "/Defaults.plist");
    PTDataModel::setSharedModel(std::make_unique<PTDataModel>(defaults));
    PTDataModel& shared = PTDataModel::sharedModel();
    EXPECT_EQ(&PTDataModel::sharedModel(), &shared);
    EXPECT_EQ(shared.projectsNameArray(), QStringList{"A"});
    shared.createProject("B", std::nullopt);
    // Replacing it destroys it, which saves.
    PTDataModel::setSharedModel(nullptr);
    defaults.reload();
    EXPECT_EQ(strings(defaults.objectForKey("ProjectsNameArrayKey")), QStringList({"A", "B"}));
}
