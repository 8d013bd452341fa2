// The project strip's duplicate, delete and combine on a full disk (and a duplicate of a folder holding a pipe),
// pressed as a person presses them: each is told in the window's line of alerts, naming what was not done and
// why, and nothing of the projects is lost.

#include "DeskFixture.h"

#include "managers/PTFileManagerViewController.h"
#include "managers/PTProjectView.h"
#include "panels/ImageButton.h"
#include "platform/AppPaths.h"
#include "platform/LocalizedString.h"
#include "platform/RegularFile.h"
#include "support/FileSizeLimit.h"
#include "support/StuckFifo.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>

#include <functional>

namespace {

class ProjectStripFullDiskTest : public DeskFixture {
protected:
    // Walk of two pages, current, then Run, first in the list: each drawn on its first page.
    void SetUp() override
    {
        ASSERT_TRUE(model.createProject(QStringLiteral("Walk"), std::nullopt));
        ASSERT_TRUE(model.createProject(QStringLiteral("Run"), std::nullopt));
        for (const QString& name : {QStringLiteral("Walk"), QStringLiteral("Run")}) {
            const std::shared_ptr<ProjectDataModel> project = model.projectDataModelWithProjectName(name);
            ASSERT_NE(project, nullptr);
            QImage drawn(64, 48, QImage::Format_ARGB32);
            drawn.fill(name == QLatin1String("Walk") ? Qt::green : Qt::red);
            ASSERT_TRUE(drawn.save(project->layFullPathAtPage(1, false, 2), "PNG"));
            ASSERT_TRUE(drawn.save(project->iconFullPathAtPage(1, false), "PNG"));
        }
        model.projectDataModelWithProjectName(QStringLiteral("Walk"))->createImageAtPage(2);
        // At the top of the list, in sight in a short strip.
        ASSERT_TRUE(model.moveProject(QStringLiteral("Walk"), 0));
        ASSERT_TRUE(model.moveProject(QStringLiteral("Run"), 1));
        model.setDocumentCurrentIndex(0);
        launchDesk();
        editor()->setIsFileViewExpression(true);
        ASSERT_TRUE(waitUntil([&] { return files()->view()->isVisible() && files()->opendProjectView(); }));
    }

    PTFileManagerViewController* files() const { return delegate->fileViewController(); }

    // The projects' folders, staging folders included, and the bytes of what was drawn in them.
    static QStringList library()
    {
        QStringList entries = QDir(AppPaths::projectsDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString& name : {QStringLiteral("Walk"), QStringLiteral("Run")}) {
            QDirIterator walk(QDir(AppPaths::projectsDir()).filePath(name), {QStringLiteral("*.png")}, QDir::Files);
            while (walk.hasNext()) {
                QFile file(walk.next());
                if (file.open(QIODevice::ReadOnly) && file.size() > 0)
                    entries.append(name + QLatin1Char('/') + walk.fileName() + QLatin1Char(' ') + QString::number(qHash(file.readAll())));
            }
        }
        entries.sort();
        return entries;
    }

    // Waits for the alert that names `fragment`, closing the others that come first (the same full disk fails the
    // preferences too); false when none comes.
    static bool toldOf(const QString& fragment)
    {
        return waitUntil([&] {
            if (alertButtonNaming(fragment))
                return true;
            closeAlertNaming(QString());
            return false;
        });
    }

    // Runs `press` with no file able to grow, until the alert naming `fragment` shows.
    static void onAFullDisk(const std::function<void()>& press, const QString& fragment)
    {
        const FileSizeLimit full(0);
        press();
        EXPECT_TRUE(toldOf(fragment));
    }
};

}  // namespace

TEST_F(ProjectStripFullDiskTest, ADuplicateThatCannotBeWrittenIsToldAndLosesNothing)
{
    const QStringList names = model.projectsNameArray();
    const QStringList before = library();
    ASSERT_EQ(files()->openedProject(), QStringLiteral("Walk"));
    onAFullDisk([this] { click(files()->dupFileBtn()); }, QStringLiteral("The copy of \u201cWalk\u201d"));
    EXPECT_NE(alertButtonNaming(QStringLiteral("no space left")), nullptr);
    EXPECT_TRUE(closeAlertNaming(QStringLiteral("The copy of \u201cWalk\u201d")));
    model.waitForChanges();
    EXPECT_EQ(model.projectsNameArray(), names);
    EXPECT_EQ(files()->projectArray().size(), names.size());
    EXPECT_EQ(library(), before) << "no copy, half copy or staging folder is left, and every drawing is whole";
}

TEST_F(ProjectStripFullDiskTest, ADeletionThatCannotBeWrittenIsToldAndLosesNothing)
{
    const QStringList names = model.projectsNameArray();
    const QStringList before = library();
    ASSERT_EQ(files()->openedProject(), QStringLiteral("Walk"));
    PTProjectView* card = files()->opendProjectView();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(waitUntil([card] { return card->delBtn()->isVisible(); }));
    onAFullDisk(
        [card] {
            click(card->delBtn());
            LXButton* answer = nullptr;
            ASSERT_TRUE(waitUntil(
                [&] { return (answer = alertButtonNaming(LocalizedString(QStringLiteral("DeleteAnimationAlert")))); }));
            QWindow* question = answer->window()->windowHandle();
            ASSERT_TRUE(waitUntil([question] { return QGuiApplication::focusWindow() == question; }));
            type(Qt::Key_Return);
        },
        QStringLiteral("The deletion of \u201cWalk\u201d"));
    EXPECT_TRUE(closeAlertNaming(QStringLiteral("The deletion of")));
    model.waitForChanges();
    EXPECT_EQ(model.projectsNameArray(), names);
    EXPECT_EQ(files()->projectArray().size(), names.size());
    EXPECT_EQ(library(), before);
}

// A pipe in the project's folder is never opened (its open would wait for a writer for ever): the duplicate ends,
// the copy is listed without it, and the alert names it.
TEST_F(ProjectStripFullDiskTest, ADuplicateOfAFolderHoldingAPipeIsMadeWithoutItAndSaysSo)
{
    const StuckFifo pipe(QDir(AppPaths::projectsDir()).filePath(QStringLiteral("Walk/pipe")));
    ASSERT_TRUE(pipe.isMade());
    const qsizetype listed = model.projectsNameArray().size();
    click(files()->dupFileBtn());
    EXPECT_TRUE(toldOf(QStringLiteral("\u201cpipe\u201d")));
    EXPECT_FALSE(pipe.releasedAReader());
    EXPECT_TRUE(closeAlertNaming(QStringLiteral("\u201cpipe\u201d")));
    model.waitForChanges();
    EXPECT_EQ(model.projectsNameArray().size(), listed + 1);
    EXPECT_EQ(files()->projectArray().size(), listed + 1);
    EXPECT_EQ(RegularFile::kindOf(pipe.path()), RegularFile::Kind::Special);
}

TEST_F(ProjectStripFullDiskTest, ACombineThatCannotBeWrittenIsToldAndLosesNothing)
{
    const QStringList names = model.projectsNameArray();
    const QStringList before = library();
    const qint64 walkPages = model.projectDataModelWithProjectName(QStringLiteral("Walk"))->imageCount();
    click(files()->cobStateBtn());
    PTProjectView* run = files()->projectArray().value(names.indexOf(QStringLiteral("Run")));
    ASSERT_NE(run, nullptr);
    // Once the strip has slid into its place, where a click reaches the card.
    ASSERT_TRUE(waitUntil([run] {
        const QWidget* hit = QApplication::widgetAt(run->mapToGlobal(QPoint(100, 30)));
        return hit && (hit == run || run->isAncestorOf(hit));
    }));
    click(run, QPoint(100, 30));
    ASSERT_EQ(files()->selectedProjects(), (QStringList{QStringLiteral("Walk"), QStringLiteral("Run")}));
    onAFullDisk([this] { click(files()->cobFileBtn()); },
                QStringLiteral("The combining of \u201cWalk\u201d and \u201cRun\u201d"));
    EXPECT_TRUE(closeAlertNaming(QStringLiteral("The combining of")));
    ASSERT_TRUE(waitUntil([this] { return !files()->cobState(); }));
    EXPECT_EQ(model.projectsNameArray(), names);
    EXPECT_EQ(model.projectDataModelWithProjectName(QStringLiteral("Walk"))->imageCount(), walkPages);
    EXPECT_EQ(model.projectDataModelWithProjectName(QStringLiteral("Run"))->imageCount(), 1);
    EXPECT_EQ(library(), before);
}
