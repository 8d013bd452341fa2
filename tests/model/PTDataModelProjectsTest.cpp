#include "PTDataModelFixture.h"

#include "model/DerivedFiles.h"
#include "model/FileTree.h"
#include "model/LayRecovery.h"
#include "model/ProjectFolderCheck.h"
#include "platform/ScratchName.h"
#include "model/ProjectDataModel.h"
#include "model/StoreQueue.h"
#include "platform/AppPaths.h"
#include "platform/NotificationNames.h"
#include "platform/RegularFile.h"
#include "platform/SafePath.h"
#include "support/NoticeSpy.h"
#include "support/QueueGate.h"
#include "support/StuckFifo.h"
#include "TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocalServer>

#include <functional>

namespace {

QStringList strings(const QVariant& list)
{
    QStringList result;
    for (const QVariant& entry : list.toList())
        result.append(entry.toString());
    return result;
}

// Every file of a folder with its contents.
QMap<QString, QByteArray> folderContents(const QString& folder)
{
    QMap<QString, QByteArray> contents;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        contents.insert(name, TestFiles::read(QDir(folder).filePath(name)));
    return contents;
}

class PTDataModelProjectsTest : public PTDataModelFixture {
protected:
    QStringList names() { return model().projectsNameArray(); }

    // Every file a page names is in the project's folder; answers the colour of each page's first lay.
    QList<QColor> pageColors(const ProjectDataModel& project)
    {
        QList<QColor> colors;
        const QDir folder(project.projectDicPath());
        for (const PageInfo& page : project.imagesArray()) {
            for (const QString& lay : page.laysArray)
                EXPECT_TRUE(folder.exists(lay + ".png")) << qPrintable(lay);
            EXPECT_TRUE(folder.exists(page.iconName + "Icon.png")) << qPrintable(page.iconName);
            EXPECT_TRUE(folder.exists(page.iconName + "Snapshot.png")) << qPrintable(page.iconName);
            colors.append(QImage(folder.filePath(page.laysArray.value(0) + ".png")).pixelColor(0, 0));
        }
        return colors;
    }
};

}  // namespace

TEST_F(PTDataModelProjectsTest, NameRuleSkipsListedNamesAndFoldersAndAlwaysEnds)
{
    struct Case {
        QStringList listed;
        QStringList folders;
        QString name;
        QString expected;
    };
    const Case cases[] = {
        {{}, {}, "Walk", "Walk"},
        {{"Walk"}, {}, "Walk", "Walkcopy1"},
        {{"Walk", "Walkcopy1"}, {}, "Walk", "Walkcopy2"},
        {{"Walkcopy1", "Walk"}, {}, "Walk", "Walkcopy2"},
        {{"Walk", "Walkcopy1", "Walkcopy3"}, {}, "Walk", "Walkcopy2"},
        {{"Walkcopy3"}, {}, "Walkcopy3", "Walkcopy4"},
        {{"copyright"}, {}, "copyright", "copyrightcopy1"},
        {{"copy", "copycopy1"}, {}, "copy", "copycopy2"},
        {{"Scopy"}, {}, "Scopy", "Scopycopy1"},
        {{"Walkcopy0"}, {}, "Walkcopy0", "Walkcopy0copy1"},
        {{"Walkcopy9223372036854775807"}, {}, "Walkcopy9223372036854775807", "Walkcopy9223372036854775807copy1"},
        {{}, {"Walk"}, "Walk", "Walkcopy1"},
        {{"Walk"}, {"Walkcopy1"}, "Walk", "Walkcopy2"},
        {{"copy"}, {"copycopy1"}, "copy", "copycopy2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.name + " with " + c.listed.join(',')));
        SafePath::removeRecursively(library(), AppPaths::projectsDir());
        startWithProjects(c.listed);
        for (const QString& folder : c.folders)
            makeUnlistedProject(folder);
        EXPECT_EQ(model().rightNameWithName(c.name), c.expected);
        stop();
    }

    startWithProjects({"untiled 1"});
    makeUnlistedProject("untiled 2");
    EXPECT_EQ(model().nextProjectName(), "untiled 3");
}

TEST_F(PTDataModelProjectsTest, CreatedProjectIsListedLastCurrentAndSaved)
{
    startWithProjects({"test"});
    ASSERT_TRUE(model().createProject("test", QString("about")));
    EXPECT_EQ(names(), QStringList({"test", "testcopy1"}));
    EXPECT_EQ(model().documentCurrentIndex(), 1);
    EXPECT_EQ(model().cuttentPTFilePath(), "");
    const auto current = model().currentProjectDataModel();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->description(), std::optional<QString>("about"));
    EXPECT_TRUE(QFileInfo::exists(projectFolder("testcopy1") + "/Project.plist"));
    EXPECT_EQ(strings(defaultsOnDisk().value("ProjectsNameArrayKey")), names());
}

// Removal: the current project stays current when another one goes; removing it makes the last current.
TEST_F(PTDataModelProjectsTest, RemovalKeepsTheCurrentProjectAndNeverEmptiesTheList)
{
    const QStringList five{"A", "B", "C", "D", "E"};
    struct Case {
        QStringList list;
        qint64 current;
        QString removed;
        QStringList expected;
        qint64 expectedCurrent;
    };
    const Case cases[] = {
        {five, 3, "B", {"A", "C", "D", "E"}, 2},
        {five, 1, "D", {"A", "B", "C", "E"}, 1},
        {five, 3, "D", {"A", "B", "C", "E"}, 3},
        {five, 0, "A", {"B", "C", "D", "E"}, 3},
        {five, 4, "E", {"A", "B", "C", "D"}, 3},
        {five, 2, "X", five, 2},
        {{"A"}, 0, "A", {"test"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.removed + " at current " + QString::number(c.current)));
        SafePath::removeRecursively(library(), AppPaths::projectsDir());
        startWithProjects(c.list, {}, c.current);
        // Every project on disk: the removal takes the one removed alone.
        ASSERT_TRUE(model().saveData());
        const auto current = model().currentProjectDataModel();
        EXPECT_TRUE(model().removeProject(c.removed));
        EXPECT_EQ(names(), c.expected);
        EXPECT_EQ(model().documentCurrentIndex(), c.expectedCurrent);
        if (c.removed != c.list[c.current]) {
            EXPECT_EQ(model().currentProjectDataModel(), current);
        }
        EXPECT_FALSE(QFileInfo::exists(projectFolder(c.removed)));
        for (const QString& kept : c.expected)
            EXPECT_TRUE(QFileInfo::exists(projectFolder(kept) + "/Project.plist")) << qPrintable(kept);
        EXPECT_EQ(strings(defaultsOnDisk().value("ProjectsNameArrayKey")), c.expected);
        stop();
    }

    SafePath::removeRecursively(library(), AppPaths::projectsDir());
    startWithProjects(five, {}, 2);
    EXPECT_TRUE(model().removeProjects({"B", "D", "Z"}));
    EXPECT_EQ(names(), QStringList({"A", "C", "E"}));
    EXPECT_EQ(model().currentProjectName(), "C");
}

// Moves clamp the target into the list, and the current project stays current whatever moves across it.
TEST_F(PTDataModelProjectsTest, MoveClampsAndTheCurrentProjectStaysCurrent)
{
    struct Case {
        QStringList list;
        qint64 current;
        QString moved;
        qint64 target;
        bool answer;
        QStringList expected;
        qint64 expectedCurrent;
    };
    const Case cases[] = {
        {{"A", "B", "C", "D"}, 0, "A", 99, true, {"B", "C", "D", "A"}, 3},
        {{"A", "B", "C", "D"}, 0, "D", -5, true, {"D", "A", "B", "C"}, 1},
        {{"A", "B", "C"}, 1, "A", 2, true, {"B", "C", "A"}, 0},
        {{"A", "B", "C"}, 1, "B", 0, true, {"B", "A", "C"}, 0},
        {{"A", "B", "C"}, 1, "C", 0, true, {"C", "A", "B"}, 2},
        {{"A", "B", "C"}, 1, "C", 2, true, {"A", "B", "C"}, 1},
        {{"A", "B", "C"}, 1, "X", 0, false, {"A", "B", "C"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.moved + " to " + QString::number(c.target)));
        // Each case's projects alone: a folder an earlier case left would be listed again.
        SafePath::removeRecursively(library(), AppPaths::projectsDir());
        startWithProjects(c.list, {}, c.current);
        EXPECT_EQ(model().moveProject(c.moved, c.target), c.answer);
        EXPECT_EQ(names(), c.expected);
        EXPECT_EQ(model().documentCurrentIndex(), c.expectedCurrent);
        EXPECT_EQ(model().currentProjectName(), c.list[c.current]);
        const auto current = model().currentProjectDataModel();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->curProjectName(), c.list[c.current]);
        // The list is written on the store worker: a move holds the window for no write.
        StoreQueue::shared().waitForIdle();
        EXPECT_EQ(strings(defaultsOnDisk().value("ProjectsNameArrayKey")), c.expected);
        stop();
    }

    SafePath::removeRecursively(library(), AppPaths::projectsDir());
    startWithProjects({"A", "B", "C"}, {}, 2);
    const auto a = model().projectDataModelWithProjectName("A");
    const auto c = model().projectDataModelWithProjectName("C");
    EXPECT_FALSE(model().moveProjectBack(a));
    EXPECT_FALSE(model().moveProjectForward(c));
    EXPECT_FALSE(model().moveProjectBack(nullptr));
    EXPECT_TRUE(model().moveProjectBack(c));
    EXPECT_EQ(names(), QStringList({"A", "C", "B"}));
    EXPECT_EQ(model().documentCurrentIndex(), 1);
    EXPECT_TRUE(model().moveProjectForward(a));
    EXPECT_EQ(names(), QStringList({"C", "A", "B"}));
    EXPECT_EQ(model().documentCurrentIndex(), 0);
}

TEST_F(PTDataModelProjectsTest, DuplicateCopiesTheFolderUnderAFreeName)
{
    startWithProjects({"Walkcopy1"});
    const auto walk = addProjectWithPages("Walk", 2, Qt::green);
    ASSERT_NE(walk, nullptr);
    // What a write cut short left in the folder, or one under way, is no part of the project; a file of the
    // user's of any name is.
    TestFiles::write(projectFolder("Walk") + "/" + ScratchName::make("Project.plist", "Earlie"), "cut short");
    TestFiles::write(projectFolder("Walk") + "/" + ScratchName::make("Project.plist"), "being written");
    TestFiles::write(projectFolder("Walk") + "/Project.plist.AbCdEf", "the user's");
    ASSERT_TRUE(model().duplicateProject("Walk"));
    EXPECT_EQ(names(), QStringList({"Walkcopy1", "Walk", "Walkcopy2"}));
    EXPECT_EQ(model().documentCurrentIndex(), 1);
    EXPECT_EQ(model().ptFilePathWithIndex(2), "");
    // Every file of the original, byte for byte (the copy's model may add files of its own as it loads).
    const auto original = folderContents(projectFolder("Walk"));
    const auto copied = folderContents(projectFolder("Walkcopy2"));
    for (auto it = original.constBegin(); it != original.constEnd(); ++it) {
        if (ScratchName::isScratch(it.key())) {
            EXPECT_FALSE(copied.contains(it.key()));
            continue;
        }
        EXPECT_TRUE(copied.value(it.key()) == it.value()) << qPrintable(it.key());
        // A picture keeps its time too: a page's images are told from its layers by their times.
        if (it.key().endsWith(".png")) {
            EXPECT_EQ(DerivedFiles::modified(projectFolder("Walkcopy2") + "/" + it.key()),
                      DerivedFiles::modified(projectFolder("Walk") + "/" + it.key()))
                << qPrintable(it.key());
        }
    }
    const auto copy = model().projectDataModelWithIndex(2);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->curProjectName(), "Walkcopy2");
    EXPECT_EQ(copy->imagesArray(), walk->imagesArray());
    EXPECT_FALSE(model().duplicateProject("Nope"));
    EXPECT_EQ(names().size(), 3);

    // What the folder holds that is neither a file nor a folder is never opened (a pipe's open would wait for a
    // writer for ever): it stays where it is, the copy is made without it, and the person hears of each once.
    const StuckFifo pipe(projectFolder("Walk") + "/pipe");
    ASSERT_TRUE(pipe.isMade());
    QLocalServer socket;
    ASSERT_TRUE(socket.listen(projectFolder("Walk") + "/socket"));
    NoticeSpy leftOut(kProjectCopyLeftOutNotification);
    EXPECT_TRUE(model().duplicateProject("Walk"));
    EXPECT_FALSE(pipe.releasedAReader());
    EXPECT_EQ(names(), QStringList({"Walkcopy1", "Walk", "Walkcopy2", "Walkcopy3"}));
    for (const QString& special : {QStringLiteral("pipe"), QStringLiteral("socket")}) {
        EXPECT_EQ(RegularFile::kindOf(projectFolder("Walk") + "/" + special), RegularFile::Kind::Special);
        EXPECT_EQ(RegularFile::kindOf(projectFolder("Walkcopy3") + "/" + special), RegularFile::Kind::Missing);
    }
    EXPECT_EQ(folderContents(projectFolder("Walkcopy3")).value("Project.plist"),
              folderContents(projectFolder("Walk")).value("Project.plist"));
    QCoreApplication::processEvents();
    ASSERT_EQ(leftOut.notices.size(), 1);
    const QString told = leftOut.notices.first().value("Message").toString();
    EXPECT_TRUE(told.startsWith(QStringLiteral("The copy of \u201cWalk\u201d"))) << told.toStdString();
    EXPECT_EQ(told.count(QStringLiteral("\u201cpipe\u201d")), 1) << told.toStdString();
    EXPECT_EQ(told.count(QStringLiteral("\u201csocket\u201d")), 1) << told.toStdString();
}

// What a copy left out is named up to a limit, and the rest counted.
TEST(ProjectFolderCheckTest, WhatACopyLeftOutIsNamedUpToALimit)
{
    const auto entries = [](int count) {
        QStringList names;
        for (int i = 0; i < count; ++i)
            names.append(QStringLiteral("pipe%1").arg(i));
        return names;
    };
    const struct {
        int count;
        int named;
        const char* more;
    } cases[] = {{1, 1, nullptr}, {10, 10, nullptr}, {13, 10, "and 3 more"}};
    for (const auto& c : cases) {
        const QString told = ProjectFolderCheck::notCopied(QStringLiteral("Walk"), entries(c.count));
        EXPECT_EQ(told.count(QStringLiteral("\u2022 \u201cpipe")), c.named) << told.toStdString();
        EXPECT_EQ(told.contains(QStringLiteral("more")), c.more != nullptr) << told.toStdString();
        if (c.more) {
            EXPECT_TRUE(told.contains(QLatin1String(c.more))) << told.toStdString();
        }
    }
}

// A folder no listed project owns (left by an earlier version, or by a crash) is neither reused nor deleted.
TEST_F(PTDataModelProjectsTest, UnlistedFoldersAreNeverReusedOrDeleted)
{
    makeUnlistedProject("Old");
    startWithProjects({"X"});
    ASSERT_EQ(names(), QStringList{"X"});
    makeUnlistedProject("Xcopy1");
    const auto old = folderContents(projectFolder("Old"));
    const auto xcopy1 = folderContents(projectFolder("Xcopy1"));

    EXPECT_TRUE(model().createProject("Old", std::nullopt));
    EXPECT_TRUE(model().duplicateProject("X"));
    EXPECT_EQ(names(), QStringList({"X", "Oldcopy1", "Xcopy2"}));
    EXPECT_TRUE(model().removeProject("Old"));
    EXPECT_FALSE(model().changeProjectName("Old", "X"));
    EXPECT_FALSE(model().combineProjects({"X", "Old"}));

    EXPECT_EQ(folderContents(projectFolder("Old")), old);
    EXPECT_EQ(folderContents(projectFolder("Xcopy1")), xcopy1);
    EXPECT_TRUE(QFileInfo::exists(projectFolder("X") + "/Project.plist"));
}

TEST_F(PTDataModelProjectsTest, RenameMovesTheFolderOrChangesNothing)
{
    startWithProjects({"A", "B"});
    const auto a = model().projectDataModelWithProjectName("A");
    ASSERT_NE(a, nullptr);

    EXPECT_FALSE(model().changeProjectName("B", "A"));
    EXPECT_TRUE(model().changeProjectName("Z", "Nope"));
    EXPECT_EQ(names(), QStringList({"A", "B"}));

    ASSERT_TRUE(model().changeProjectName("C", "A"));
    EXPECT_EQ(names(), QStringList({"C", "B"}));
    EXPECT_FALSE(QFileInfo::exists(projectFolder("A")));
    EXPECT_TRUE(QFileInfo::exists(projectFolder("C") + "/Project.plist"));
    EXPECT_EQ(a->curProjectName(), "C");
    EXPECT_EQ(a->projectDicPath(), projectFolder("C"));
    EXPECT_EQ(strings(defaultsOnDisk().value("ProjectsNameArrayKey")), names());

    // Targets that are taken on disk: a left-over project, a plain file, a dangling link.
    makeUnlistedProject("D");
    QFile(projectFolder("B") + "/Project.plist").copy(projectFolder("F"));
    QFile::link(projectFolder("nowhere"), projectFolder("L"));
    const auto before = allEntries();
    for (const char* target : {"D", "F", "L"}) {
        EXPECT_FALSE(model().changeProjectName(target, "C")) << target;
        EXPECT_EQ(names(), QStringList({"C", "B"}));
        EXPECT_EQ(a->curProjectName(), "C");
    }
    EXPECT_EQ(allEntries(), before);
}

// A page operation's "Project.plist" may still wait for the store worker when its project is removed or
// renamed: it lands in no folder, fails nowhere, and the renamed folder holds it.
TEST_F(PTDataModelProjectsTest, RemovalAndRenameWithAWriteWaiting)
{
    startWithProjects({"A", "B", "C"});
    const auto a = model().projectDataModelWithProjectName("A");
    ASSERT_NE(a, nullptr);
    const auto b = model().projectDataModelWithProjectName("B");
    ASSERT_NE(b, nullptr);
    const NoticeSpy failures(kFileWriteFailedNotification);
    {
        QueueGate gate(StoreQueue::shared());
        ASSERT_TRUE(a->createImageAtPage(1));
        ASSERT_TRUE(b->createImageAtPage(1));
        ASSERT_TRUE(model().removeProject("A"));
        ASSERT_TRUE(model().changeProjectName("D", "B"));
        EXPECT_FALSE(QFileInfo::exists(projectFolder("A")));
        const auto renamed = ProjectDataModel::initWithProjectName("D");
        ASSERT_NE(renamed, nullptr);
        EXPECT_EQ(renamed->imagesArray(), b->imagesArray());
    }
    EXPECT_FALSE(QFileInfo::exists(projectFolder("A")));
    EXPECT_FALSE(QFileInfo::exists(projectFolder("B")));
    const auto renamed = ProjectDataModel::initWithProjectName("D");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->imagesArray(), b->imagesArray());
    // A failure on the worker reaches this thread queued.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(failures.notices.isEmpty());
}

// A move the file system refuses (here: the new path is longer than a path may be) leaves everything as it
// was. The data root is deep enough that the old folder fits and the new one does not.
TEST_F(PTDataModelProjectsTest, RenameAnswersNoWhenTheMoveFails)
{
    QString deep = root();
    while (deep.size() < 3860)
        deep += QStringLiteral("/") + QString(std::min<qsizetype>(200, 3860 - deep.size()), QChar('d'));
    ASSERT_TRUE(QDir().mkpath(deep));
    AppPaths::setLibraryDir(deep + "/L");
    startWithProjects({"O"});
    const QString newName(250, QChar('n'));
    ASSERT_FALSE(model().changeProjectName(newName, "O"));
    EXPECT_EQ(names(), QStringList{"O"});
    const auto kept = model().projectDataModelWithIndex(0);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->curProjectName(), "O");
    EXPECT_TRUE(QFileInfo::exists(AppPaths::projectsDir() + "/O/Project.plist"));
    stop();
    AppPaths::setLibraryDir(library());
}

// Combining appends the other projects' pages in order, every page naming files that are in the receiving
// project's folder; the absorbed projects leave the list and the disk, and the current project stays current.
TEST_F(PTDataModelProjectsTest, CombineOfTwoProjects)
{
    startWithProjects({"X"});
    const auto a = addProjectWithPages("A", 3, Qt::green);
    ASSERT_NE(a, nullptr);
    addProjectWithPages("B", 2, Qt::red);
    ASSERT_EQ(model().documentCurrentIndex(), 2);

    ASSERT_TRUE(model().combineProjects({"A", "B"}));
    EXPECT_EQ(names(), QStringList({"X", "A"}));
    EXPECT_EQ(model().currentProjectDataModel(), a);
    EXPECT_EQ(pageColors(*a), QList<QColor>({Qt::green, Qt::green, Qt::green, Qt::red, Qt::red}));
    EXPECT_FALSE(QFileInfo::exists(projectFolder("B")));
    // What is on disk says the same.
    stop();
    start();
    EXPECT_EQ(names(), QStringList({"X", "A"}));
    const auto reread = model().projectDataModelWithProjectName("A");
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(pageColors(*reread).size(), 5);
}

// A file of an absorbed project that cannot be moved undoes the whole combining: both projects stay listed as
// they were, in memory and on disk, and no folder keeps a file that its list does not name.
TEST_F(PTDataModelProjectsTest, CombineThatCannotMoveAFileChangesNothing)
{
    startWithProjects({"X"});
    const auto a = addProjectWithPages("A", 1, Qt::green);
    const auto b = addProjectWithPages("B", 2, Qt::red);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The pictures of both folders (reading a project again may make its background's file, as a start does).
    const auto pictures = [this] {
        QSet<QString> found;
        for (const QString& entry : allEntries()) {
            const QString file = QFileInfo(entry).fileName();
            if (LayRecovery::isLayFileName(file) || LayRecovery::isPageImageFileName(file))
                found.insert(entry);
        }
        return found;
    };
    const auto before = pictures();
    FileTree::setMoveFault([&](const QString& source) { return source.endsWith(QLatin1String("Snapshot.png")); });
    const bool combined = model().combineProjects({"A", "B"});
    FileTree::setMoveFault({});
    EXPECT_FALSE(combined);
    EXPECT_EQ(names(), QStringList({"X", "A", "B"}));
    EXPECT_EQ(pageColors(*a), QList<QColor>({Qt::green}));
    EXPECT_EQ(pageColors(*b), QList<QColor>({Qt::red, Qt::red}));
    EXPECT_EQ(pictures(), before);
    stop();
    start();
    EXPECT_EQ(names(), QStringList({"X", "A", "B"}));
    const auto b2 = model().projectDataModelWithProjectName("B");
    ASSERT_NE(b2, nullptr);
    EXPECT_EQ(pageColors(*b2), QList<QColor>({Qt::red, Qt::red}));
}

TEST_F(PTDataModelProjectsTest, CombineOfThreeAdjacentProjects)
{
    startWithProjects({"X"});
    const auto a = addProjectWithPages("A", 2, Qt::green);
    ASSERT_NE(a, nullptr);
    addProjectWithPages("B", 1, Qt::red);
    addProjectWithPages("C", 2, Qt::blue);
    ASSERT_TRUE(model().createProject("D", std::nullopt));

    ASSERT_TRUE(model().combineProjects({"A", "B", "C"}));
    EXPECT_EQ(names(), QStringList({"X", "A", "D"}));
    EXPECT_EQ(model().currentProjectName(), "D");
    EXPECT_EQ(pageColors(*a), QList<QColor>({Qt::green, Qt::green, Qt::red, Qt::blue, Qt::blue}));
    EXPECT_FALSE(QFileInfo::exists(projectFolder("B")));
    EXPECT_FALSE(QFileInfo::exists(projectFolder("C")));

    ASSERT_TRUE(model().combineProjects({"A"}));
    EXPECT_EQ(names(), QStringList({"X", "A", "D"}));
    EXPECT_EQ(a->imageCount(), 5);
}

TEST_F(PTDataModelProjectsTest, CombineChecksEveryNameBeforeTouchingAFile)
{
    startWithProjects({"X"});
    addProjectWithPages("A", 2, Qt::green);
    addProjectWithPages("B", 1, Qt::red);
    const auto before = allEntries();
    const QStringList refused[] = {{}, {"A", "A"}, {"A", "B", "A"}, {"A", "Z"}, {"Z", "A"}, {"A", ".."}};
    for (const QStringList& names : refused) {
        EXPECT_FALSE(model().combineProjects(names)) << qPrintable(names.join(','));
        EXPECT_EQ(allEntries(), before);
    }
    EXPECT_EQ(names(), QStringList({"X", "A", "B"}));
    const auto kept = model().projectDataModelWithProjectName("A");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->imageCount(), 2);
}

// A listed project whose folder became a link (moved to another disk while the program runs) is neither
// renamed, duplicated, deleted nor combined as if it were empty, whichever side of a combining it is on: each
// answers no, the user is told why by a sentence that names it, and nothing changes, in the library or where the
// link points.
TEST_F(PTDataModelProjectsTest, AProjectWhoseFolderIsALinkIsNotChangedAndTheUserIsTold)
{
    startWithProjects({"Run"});
    ASSERT_NE(addProjectWithPages("Walk", 2, Qt::red), nullptr);
    const QString disk = root() + "/Other disk";
    ASSERT_TRUE(QDir().mkpath(disk));
    ASSERT_TRUE(QDir().rename(projectFolder("Walk"), disk + "/Walk"));
    ASSERT_TRUE(QFile::link(disk + "/Walk", projectFolder("Walk")));
    const TestFiles::Contents outside = TestFiles::contentsOf(disk);
    const auto before = allEntries();
    NoticeSpy refusals(kProjectChangeRefusedNotification);
    const struct {
        const char* what;
        std::function<bool()> change;
        const char* verb;
    } cases[] = {
        {"rename", [&] { return model().changeProjectName("Stroll", "Walk"); }, "renamed"},
        {"duplicate", [&] { return model().duplicateProject("Walk"); }, "duplicated"},
        {"delete", [&] { return model().removeProject("Walk"); }, "deleted"},
        {"combine into it", [&] { return model().combineProjects({"Walk", "Run"}); }, "combined"},
        {"combine it into another", [&] { return model().combineProjects({"Run", "Walk"}); }, "combined"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        refusals.notices.clear();
        EXPECT_FALSE(c.change());
        QCoreApplication::processEvents();
        ASSERT_EQ(refusals.notices.size(), 1);
        const QString told = refusals.notices.first().value("Message").toString();
        EXPECT_TRUE(told.contains(QStringLiteral("\u201cWalk\u201d cannot be ") + c.verb)) << told.toStdString();
        EXPECT_TRUE(told.contains(disk + "/Walk")) << told.toStdString();
        EXPECT_EQ(names(), QStringList({"Run", "Walk"}));
        EXPECT_EQ(allEntries(), before);
        EXPECT_EQ(TestFiles::contentsOf(disk), outside);
    }
    EXPECT_FALSE(model().projectFolderIsUsable("Walk"));
    EXPECT_TRUE(model().projectFolderIsUsable("Run"));
}

// Names that are not one plain folder name, from rename text or from a project file's name ("..pt" opens
// as ".", "...pt" as ".."), touch nothing anywhere.
TEST_F(PTDataModelProjectsTest, UnsafeNamesTouchNothing)
{
    startWithProjects({"A"});
    QFile sentinel(root() + "/sentinel");
    ASSERT_TRUE(sentinel.open(QIODevice::WriteOnly));
    sentinel.close();
    ASSERT_TRUE(model().saveData());
    const auto before = allEntries();
    const QString names[] = {QFileInfo("..pt").completeBaseName(), QFileInfo("...pt").completeBaseName(),
                             "...", "a/../../x", "../x", "", "x/y", ".hidden", "a\\b", QString("a") + QChar(0)};
    for (const QString& name : names) {
        SCOPED_TRACE(qPrintable(name));
        EXPECT_FALSE(model().createProject(name, std::nullopt));
        EXPECT_FALSE(model().duplicateProject(name));
        EXPECT_FALSE(model().changeProjectName(name, "A"));
        EXPECT_FALSE(model().combineProjects({"A", name}));
        EXPECT_FALSE(model().appendProject(ProjectDataModel::initWithProjectName(name), root() + "/" + name + ".pt"));
        EXPECT_TRUE(model().removeProject(name));
        EXPECT_TRUE(model().projectPathWithProjectName(name).isEmpty());
        EXPECT_EQ(model().projectsNameArray(), QStringList{"A"});
        EXPECT_EQ(allEntries(), before);
    }
}

TEST_F(PTDataModelProjectsTest, LookupsAnswerNullOutsideTheList)
{
    startWithProjects({"A", "B", "C"}, {"", "", ""}, 7);
    EXPECT_TRUE(model().projectNameWithIndex(3).isNull());
    EXPECT_TRUE(model().projectNameWithIndex(-1).isNull());
    EXPECT_EQ(model().ptFilePathWithIndex(-1), "");
    EXPECT_EQ(model().ptFilePathWithIndex(3), "");
    EXPECT_EQ(model().indexWithProjectName("Z"), PTDataModel::kNotFound);
    EXPECT_EQ(model().indexWithProjectModel(nullptr), PTDataModel::kNotFound);
    EXPECT_EQ(model().projectDataModelWithProjectName("Z"), nullptr);
    EXPECT_EQ(model().projectDataModelWithIndex(5), nullptr);
    EXPECT_EQ(model().projectDataModelWithIndex(-1), nullptr);

    // An index past the end, or negative, designates the last project.
    const auto current = model().currentProjectDataModel();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->curProjectName(), "C");
    EXPECT_EQ(model().documentCurrentIndex(), 2);
    model().setDocumentCurrentIndex(-1);
    const auto second = model().projectDataModelWithIndex(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->curProjectName(), "B");
    EXPECT_EQ(model().documentCurrentIndex(), 2);
    EXPECT_EQ(model().indexWithProjectModel(model().projectDataModelWithProjectName("B")), 1);
}

// A caller that needs the current project's index, name, file and model reads them as one entry, taken
// after the index is pulled into the list as currentProjectDataModel does.
TEST_F(PTDataModelProjectsTest, TheCurrentProjectIsReadAsOneEntry)
{
    const QString file = root() + "/b.pt";
    {
        QFile created(file);
        ASSERT_TRUE(created.open(QIODevice::WriteOnly));
    }
    startWithProjects({"A", "B", "C"}, {"", file, ""}, 1);
    const PTDataModel::CurrentProject b = model().currentProject();
    EXPECT_EQ(b.index, 1);
    EXPECT_EQ(b.name, "B");
    EXPECT_EQ(b.ptFilePath, file);
    EXPECT_EQ(b.model, model().projectDataModelWithProjectName("B"));

    model().setDocumentCurrentIndex(9);
    const PTDataModel::CurrentProject last = model().currentProject();
    EXPECT_EQ(last.index, 2);
    EXPECT_EQ(last.name, "C");
    EXPECT_EQ(last.ptFilePath, "");
    EXPECT_EQ(last.model, model().projectDataModelWithProjectName("C"));
    EXPECT_EQ(model().documentCurrentIndex(), 2) << "the pulled index is kept";

    const PTDataModel::Projects list = model().projects();
    EXPECT_EQ(list.indexOf("B"), 1);
    EXPECT_EQ(list.indexOf("Z"), PTDataModel::kNotFound);
}

// The project-file road: an opened project is listed with its file, and a saved one records its file.
TEST_F(PTDataModelProjectsTest, ProjectFilePathsAreKeptAcrossARestart)
{
    const QString file = root() + "/saved.pt";
    {
        QFile created(file);
        ASSERT_TRUE(created.open(QIODevice::WriteOnly));
    }
    startWithProjects({"A"});
    ASSERT_TRUE(model().setPtFilePathWithIndex(0, file));
    EXPECT_FALSE(model().setPtFilePathWithIndex(1, file));
    EXPECT_EQ(model().cuttentPTFilePath(), file);

    const QString opened = model().rightNameWithName("A");
    ASSERT_TRUE(model().appendProject(ProjectDataModel::initWithProjectName(opened), file));
    EXPECT_FALSE(model().appendProject(ProjectDataModel::initWithProjectName("A"), file));
    EXPECT_EQ(names(), QStringList({"A", "Acopy1"}));
    EXPECT_EQ(model().documentCurrentIndex(), 0);
    EXPECT_EQ(model().documentsPathArray(), QStringList({file, file}));

    stop();
    start();
    EXPECT_EQ(names(), QStringList({"A", "Acopy1"}));
    EXPECT_EQ(model().documentsPathArray(), QStringList({file, file}));
}

// A crash loses no choice of project: the defaults on disk name the project made current once the store's
// worker has run, before any save; the window does not wait for that write, and a project opened and listed
// meanwhile comes along in the same one.
TEST_F(PTDataModelProjectsTest, TheCurrentProjectIsOnDiskOnceTheStoresWorkerRan)
{
    startWithProjects({"A", "B", "C"});
    model().setDocumentCurrentIndex(2);
    StoreQueue::shared().waitForIdle();
    EXPECT_EQ(defaultsOnDisk().value("DocumentCurrentIndexKey").toLongLong(), 2);
    {
        QueueGate gate(StoreQueue::shared());
        model().setDocumentCurrentIndex(1);
        ASSERT_TRUE(model().appendProject(ProjectDataModel::initWithProjectName("D"), root() + "/D.pt"));
        EXPECT_EQ(defaultsOnDisk().value("DocumentCurrentIndexKey").toLongLong(), 2) << "not written in the window";
        gate.drain();
        EXPECT_EQ(defaultsOnDisk().value("DocumentCurrentIndexKey").toLongLong(), 1);
        EXPECT_EQ(strings(defaultsOnDisk().value("ProjectsNameArrayKey")), QStringList({"A", "B", "C", "D"}));
    }
}
