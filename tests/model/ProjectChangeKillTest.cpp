// Every change of projects (rename, duplicate, delete, combine, a background picked, a project file opened, a
// project created), killed with SIGKILL at each of its steps on disk, and killed once it returned: the next start
// finds the list and the folders agreeing, every project whole, nothing left that no list names, and the change
// either done or not done at all.

#include "PTDataModelFixture.h"
#include "ProjectTestSupport.h"

#include "model/ExtenDataModel.h"
#include "model/FileTree.h"
#include "model/LayRecovery.h"
#include "model/ProjectDataModel.h"
#include "model/ProjectJournal.h"
#include "model/StoreQueue.h"
#include "platform/AppPaths.h"
#include "platform/PropertyList.h"
#include "platform/RenameHook.h"
#include "platform/ScratchName.h"
#include "platform/SerialQueue.h"
#include "support/SpawnedTest.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <csignal>
#include <cstdlib>
#include <ostream>

#include <sys/wait.h>

namespace {

const QString kRootVariable = QStringLiteral("PELTRA_KILLED_CHANGE_ROOT");
const QString kChangeVariable = QStringLiteral("PELTRA_KILLED_CHANGE");
const QString kStepVariable = QStringLiteral("PELTRA_KILLED_CHANGE_STEP");
const QString kBackgroundVariable = QStringLiteral("PELTRA_KILLED_CHANGE_BACKGROUND");
// The child's exit code when the change ended before the step it was to be killed at.
constexpr int kEndedBeforeTheStep = 42;

enum class Change { Rename, Duplicate, Delete, Combine, Background, Open, Create };

// What the library holds before each change: "A" of two green pages and a green page set aside, "B" of one red
// page, the user background `background` (blue) that no project uses, and "Walk.pt", a project file of A.
const QColor kGreen = Qt::green;
const QColor kRed = Qt::red;
const QColor kBlue = Qt::blue;

QString walkFile(const QString& root)
{
    return QDir(root).filePath(QStringLiteral("Walk.pt"));
}

void performChange(PTDataModel& model, Change change, const QString& root, const QString& background)
{
    switch (change) {
    case Change::Rename:
        model.changeProjectName(QStringLiteral("C"), QStringLiteral("A"));
        break;
    // As the project strip asks for them: their files on the store worker.
    case Change::Duplicate:
        model.duplicateProject(QStringLiteral("A"), nullptr, {});
        model.waitForChanges();
        break;
    case Change::Delete:
        model.removeProject(QStringLiteral("B"), nullptr, {});
        model.waitForChanges();
        break;
    case Change::Combine:
        model.combineProjects({QStringLiteral("A"), QStringLiteral("B")}, nullptr, {});
        model.waitForChanges();
        break;
    case Change::Background:
        model.setBackground(background, {model.projectDataModelWithProjectName(QStringLiteral("A"))});
        break;
    case Change::Open: {
        // What the project-file opener does, on its worker and then on the main thread.
        const QString file = walkFile(root);
        const QString name = model.rightNameWithName(QStringLiteral("Walk"));
        std::shared_ptr<ProjectDataModel> project;
        if (model.beginAddingProject(name, file))
            project = ProjectDataModel::initWithPTFilePath(file, name);
        if (!project || !model.appendProject(project, file))
            model.abandonAddingProject(name);
        break;
    }
    case Change::Create:
        model.createProject(QStringLiteral("New"), std::nullopt);
        break;
    }
}

}  // namespace

// The child's part: the library of its parent started, the change made, and the process killed right after the
// change's step given, or ended without saving once the change returned.
TEST(ProjectChangeKillChild, ChangeKilledAtAStep)
{
    if (qEnvironmentVariableIsEmpty(qPrintable(kRootVariable)))
        GTEST_SKIP() << "started by ProjectChangeKillTest only";
    SpawnedTest::becomeChild();
    const QString root = qEnvironmentVariable(qPrintable(kRootVariable));
    const PTDataModelFixture::Started started = PTDataModelFixture::startOver(root);
    const int step = qEnvironmentVariableIntValue(qPrintable(kStepVariable));
    int steps = 0;
    RenameHook::set([step, &steps](const QString&) {
        if (++steps == step)
            ::raise(SIGKILL);
    });
    performChange(*started.model, static_cast<Change>(qEnvironmentVariableIntValue(qPrintable(kChangeVariable))), root,
                  qEnvironmentVariable(qPrintable(kBackgroundVariable)));
    std::_Exit(kEndedBeforeTheStep);
}

namespace {

class ProjectChangeKillTest : public PTDataModelFixture {
protected:
    // Every page's and set-aside page's files are in the project's folder; answers the colour of each page's
    // first lay.
    static QList<QColor> pageColors(const ProjectDataModel& project)
    {
        const QDir folder(project.projectDicPath());
        for (const QList<PageInfo>& pages : {project.imagesArray(), project.temporarysArray()}) {
            for (const PageInfo& page : pages) {
                for (const QString& lay : page.laysArray)
                    EXPECT_TRUE(folder.exists(lay + ".png")) << qPrintable(folder.filePath(lay));
                EXPECT_TRUE(folder.exists(page.iconName + "Icon.png")) << qPrintable(page.iconName);
                EXPECT_TRUE(folder.exists(page.iconName + "Snapshot.png")) << qPrintable(page.iconName);
            }
        }
        QList<QColor> colors;
        for (const PageInfo& page : project.imagesArray())
            colors.append(QImage(folder.filePath(page.laysArray.value(0) + ".png")).pixelColor(0, 0));
        return colors;
    }

    // The pages of a listed project by colour; empty for a project not listed, whose folder must be gone.
    static QList<QColor> pagesOf(PTDataModel& model, const QString& name)
    {
        const std::shared_ptr<ProjectDataModel> project = model.projectDataModelWithProjectName(name);
        if (!project) {
            EXPECT_FALSE(QFileInfo::exists(AppPaths::projectsDir() + "/" + name)) << "unlisted " << qPrintable(name);
            return {};
        }
        return pageColors(*project);
    }

    // Whether the change is done (true) or not done at all (false), from the projects the start lists.
    static bool changeDone(PTDataModel& model, Change change, const QString& background)
    {
        const QList<QColor> a = pagesOf(model, "A");
        const QList<QColor> b = pagesOf(model, "B");
        const QList<QColor> green2{kGreen, kGreen};
        const QList<QColor> red1{kRed};
        switch (change) {
        case Change::Rename: {
            const QList<QColor> c = pagesOf(model, "C");
            EXPECT_NE(a.isEmpty(), c.isEmpty()) << "one of A and C";
            EXPECT_EQ(a.isEmpty() ? c : a, green2);
            return !c.isEmpty();
        }
        case Change::Duplicate: {
            EXPECT_EQ(a, green2);
            const QList<QColor> copy = pagesOf(model, "Acopy1");
            EXPECT_TRUE(copy.isEmpty() || copy == green2);
            return !copy.isEmpty();
        }
        case Change::Delete:
            EXPECT_EQ(a, green2);
            EXPECT_TRUE(b.isEmpty() || b == red1);
            return b.isEmpty();
        case Change::Combine:
            if (b.isEmpty()) {
                EXPECT_EQ(a, QList<QColor>({kGreen, kGreen, kRed}));
                return true;
            }
            EXPECT_EQ(a, green2);
            EXPECT_EQ(b, red1);
            return false;
        case Change::Background: {
            const std::shared_ptr<ProjectDataModel> project = model.projectDataModelWithProjectName("A");
            if (!project)
                return false;
            const QImage picture(project->projectDicPath() + "/background.png");
            const bool given = project->curBackgroundName() == background;
            if (given) {
                EXPECT_EQ(picture.pixelColor(0, 0), kBlue);
                EXPECT_TRUE(QFileInfo::exists(project->backgroundIconFullPath()));
            } else {
                EXPECT_FALSE(project->curBackgroundName().has_value());
                EXPECT_TRUE(picture.isNull()) << "a picture no list names";
            }
            return given;
        }
        case Change::Open: {
            EXPECT_EQ(a, green2);
            const QList<QColor> walk = pagesOf(model, "Walk");
            EXPECT_TRUE(walk.isEmpty() || walk == green2);
            return !walk.isEmpty();
        }
        case Change::Create: {
            const std::shared_ptr<ProjectDataModel> project = model.projectDataModelWithProjectName("New");
            EXPECT_TRUE(project || !QFileInfo::exists(AppPaths::projectsDir() + "/New"));
            return project != nullptr;
        }
        }
        return false;
    }

    // The folders of Projects are the listed projects', and theirs hold no picture their lists do not name;
    // nothing anywhere is a staging folder, a staged file or a temporary sibling.
    static void expectNothingLeft(QStringList listed)
    {
        listed.sort();
        EXPECT_EQ(QDir(AppPaths::projectsDir()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                  listed);
        for (const QString& name : std::as_const(listed)) {
            const auto project = ProjectDataModel::initWithProjectName(name);
            ASSERT_NE(project, nullptr);
            QSet<QString> named;
            for (const QList<PageInfo>& pages : {project->imagesArray(), project->temporarysArray()}) {
                for (const PageInfo& page : pages) {
                    for (const QString& lay : page.laysArray)
                        named.insert(lay + ".png");
                    named.insert(page.iconName + "Icon.png");
                    named.insert(page.iconName + "Snapshot.png");
                }
            }
            for (const QString& file : ProjectTestSupport::folderFiles(*project)) {
                const bool picture = LayRecovery::isLayFileName(file) || LayRecovery::isPageImageFileName(file);
                EXPECT_TRUE(!picture || named.contains(file)) << "no list names " << qPrintable(name + "/" + file);
            }
        }
        QDirIterator all(AppPaths::libraryDir(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
        while (all.hasNext()) {
            const QString name = QFileInfo(all.next()).fileName();
            EXPECT_FALSE(ScratchName::isScratch(name) || ProjectJournal::isStagingName(name)) << qPrintable(all.filePath());
        }
    }
};

// A change of projects, and whether a kill at its first step leaves it undone.
struct KillCase {
    const char* name;
    Change change;
    bool undoneAtTheFirstStep;
};

void PrintTo(const KillCase& killed, std::ostream* out)
{
    *out << killed.name;
}

class ProjectChangeKilledTest : public ProjectChangeKillTest, public testing::WithParamInterface<KillCase> {};

}  // namespace

TEST_P(ProjectChangeKilledTest, AtEachStepIsWholeOrUndoneAtTheNextStart)
{
    const KillCase& c = GetParam();
    // The library every step starts from, in this test's own root.
    startWithProjects({});
    const auto a = addProjectWithPages("A", 3, kGreen);
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->moveImagesToTemporaryWithPages({3}));
    ASSERT_TRUE(a->saveData());
    ASSERT_NE(addProjectWithPages("B", 1, kRed), nullptr);
    const QString background =
        model().backgroundLibrary().createBackgroundWithImage(ProjectTestSupport::filledImage(QSize(8, 6), kBlue), false);
    ASSERT_FALSE(background.isEmpty());
    ASSERT_TRUE(a->saveToFile(walkFile(root())));
    stop();

    bool undoneAtTheFirstStep = false;
    for (int step = 1;; ++step) {
        SCOPED_TRACE(QStringLiteral("killed at step %1").arg(step).toStdString());
        const QString caseRoot = root() + "/step" + QString::number(step);
        for (const char* entry : {"Library", "Defaults.plist", "Walk.pt"})
            ASSERT_TRUE(FileTree::copy(root() + "/" + entry, caseRoot + "/" + entry)) << entry;
        const int status = SpawnedTest::run(QStringLiteral("ProjectChangeKillChild.ChangeKilledAtAStep"),
                                            {{kRootVariable, caseRoot},
                                             {kChangeVariable, QString::number(static_cast<int>(c.change))},
                                             {kStepVariable, QString::number(step)},
                                             {kBackgroundVariable, background}});
        const bool ended = WIFEXITED(status) && WEXITSTATUS(status) == kEndedBeforeTheStep;
        ASSERT_TRUE(ended || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) << "wait status " << status;

        QStringList listed;
        {
            const Started next = startOver(caseRoot);
            const bool done = changeDone(*next.model, c.change, background);
            // Ended without saving after the change returned: the change is there all the same.
            EXPECT_TRUE(done || !ended);
            if (step == 1)
                undoneAtTheFirstStep = !done;
            listed = next.model->projectsNameArray();
        }
        // The model is gone, and with it the sweep it started.
        expectNothingLeft(listed);
        EXPECT_FALSE(PropertyList::read(caseRoot + "/Defaults.plist")
                         .value_or(QVariant())
                         .toMap()
                         .contains(ProjectJournal::kDefaultsKey));
        QDir(caseRoot).removeRecursively();
        if (ended)
            break;
    }
    EXPECT_EQ(undoneAtTheFirstStep, c.undoneAtTheFirstStep);
}

// Changes that work where no list looks before they are recorded are undone by a kill at their first step; the
// others are recorded first and finished from then on. One test a change, so that each has its own time.
INSTANTIATE_TEST_SUITE_P(EveryChange, ProjectChangeKilledTest,
                         testing::Values(KillCase{"RenameAToC", Change::Rename, false},
                                         KillCase{"DuplicateA", Change::Duplicate, true},
                                         KillCase{"DeleteB", Change::Delete, false},
                                         KillCase{"CombineAAndB", Change::Combine, true},
                                         KillCase{"GiveABackground", Change::Background, true},
                                         KillCase{"OpenWalkPt", Change::Open, true},
                                         KillCase{"CreateNew", Change::Create, true}),
                         [](const testing::TestParamInfo<KillCase>& killed) { return std::string(killed.param.name); });

// The child's part: the settings a person changes while drawing, changed, then the process killed once the writes
// they asked for ran, with no save of a quit.
TEST(ProjectChangeKillChild, SettingsChangedThenKilled)
{
    if (qEnvironmentVariableIsEmpty(qPrintable(kRootVariable)))
        GTEST_SKIP() << "started by ProjectChangeKillTest only";
    SpawnedTest::becomeChild();
    const QString root = qEnvironmentVariable(qPrintable(kRootVariable));
    const PTDataModelFixture::Started started = PTDataModelFixture::startOver(root);
    PTDataModel& model = *started.model;
    ExtenDataModel* preferences = model.extenDataModel();
    ASSERT_NE(preferences, nullptr);
    preferences->setCurBrushType(3);
    preferences->setBrushSize(3, 41);
    preferences->setBrushOpacity(3, 0.25f);
    model.setLayPosition(1);
    ASSERT_TRUE(model.setPtFilePathWithIndex(0, root + "/Saved As.pt"));
    const std::shared_ptr<ProjectDataModel> project = model.projectDataModelWithProjectName(QStringLiteral("A"));
    ASSERT_NE(project, nullptr);
    project->setDescription(QStringLiteral("a walk in the rain"));
    StoreQueue::shared().waitForIdle();
    ::raise(SIGKILL);
}

// A brush's size and opacity, the brush chosen, the layer chosen, the file a project was saved as to and a project's
// description are on disk as soon as they change: a kill afterwards loses none of them.
TEST_F(ProjectChangeKillTest, SettingsAreWrittenWhenTheyChange)
{
    startWithProjects({"A"});
    stop();
    const int status = SpawnedTest::run(QStringLiteral("ProjectChangeKillChild.SettingsChangedThenKilled"),
                                        {{kRootVariable, root()}});
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "wait status " << status;
    const QVariantMap defaults = defaultsOnDisk();
    const ExtenDataModel preferences(library() + "/ExtendUserInfo.plist", QString());
    const struct {
        const char* what;
        QVariant found;
        QVariant expected;
    } cases[] = {
        {"the brush chosen", preferences.curBrushType(), 3},
        {"its size", preferences.brushSize(3), 41},
        {"its opacity", preferences.brushOpacity(3), 0.25f},
        {"the layer chosen", defaults.value("LayPositionKey"), 1},
        {"the file saved as", defaults.value("DocumentPathArrayKey").toList().value(0), root() + "/Saved As.pt"},
        {"the description",
         PropertyList::read(projectFolder("A") + "/Project.plist").value_or(QVariant()).toMap().value("Description"),
         QStringLiteral("a walk in the rain")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.found, c.expected) << c.what;
}
