// A change killed between the renames of its files (a store, an undo, a redo): the next start makes what is made
// from the pictures (a page's snapshot and icon, a background's icon) again, so that they show the pictures in
// place, and tells whatever shows them.

#include "canvas/Quartz2DDrawView.h"
#include "editor/DesktopViewController.h"
#include "editor/ModelViewOutlets.h"
#include "model/DerivedFiles.h"
#include "model/ImageData.h"
#include "model/MyTools.h"
#include "model/PTDataModel.h"
#include "model/PTUndoManager.h"
#include "model/ProjectDataModel.h"
#include "model/StoreQueue.h"
#include "panels/BackgroundManagerVC.h"
#include "panels/ImageButton.h"
#include "platform/AppPaths.h"
#include "platform/NotificationNames.h"
#include "platform/RenameHook.h"
#include "platform/UserDefaults.h"
#include "support/NoticeSpy.h"
#include "support/SpawnedTest.h"
#include "support/WaitUntil.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <memory>

#include <sys/wait.h>

namespace {

// The child is this test binary started anew with one test and these variables.
const QString kLibraryVariable = QStringLiteral("PELTRA_KILLED_STORE_LIBRARY");
const QString kDefaultsVariable = QStringLiteral("PELTRA_KILLED_STORE_DEFAULTS");
const QString kUndoVariable = QStringLiteral("PELTRA_KILLED_STORE_UNDO");
const QString kChangeVariable = QStringLiteral("PELTRA_KILLED_STORE_CHANGE");
const QString kRenamesVariable = QStringLiteral("PELTRA_KILLED_STORE_RENAMES");
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kBlue = 0xff0000ff;

QImage filled(QRgb colour)
{
    QImage image = MyTools::createContext(QSizeF(gDrawingSize));
    image.fill(QColor::fromRgba(colour));
    return image;
}

QRgb middlePixel(const QString& path)
{
    const QImage image = ImageData::imageWithContentsOfFile(path);
    return image.isNull() ? 0 : image.pixel(image.width() / 2, image.height() / 2);
}

// The application started on the roots given: its model, undo history and editor, the project bound as a launch
// binds it.
struct Start {
    Start(const QString& defaultsPath, const QString& undoPath) : defaults(defaultsPath), model(defaults), undo(undoPath)
    {
        model.waitForLibraries();
        editor = std::make_unique<DesktopViewController>(model, undo);
        editor->view()->resize(1280, 750);
        editor->layOutDesk(QRect(100, 100, 800, 600));
        editor->currentDataModelUpdataNotification();
    }
    ~Start() { editor.reset(); }

    // The whole layer filled with `colour`, a change that ends as an edit.
    void draw(QRgb colour) { editor->outlets().drawView->pasteImage(filled(colour)); }

    UserDefaults defaults;
    PTDataModel model;
    PTUndoManager undo;
    std::unique_ptr<DesktopViewController> editor;
};

// The files of a store, as the kill left them.
struct StoreFiles {
    QString picture;  // the layer, or the background's picture
    QStringList made;  // the snapshot and icon, or the background's icon
};

StoreFiles pageFiles(const ProjectDataModel& project, qint64 layPosition)
{
    return {project.layFullPathAtPage(1, false, layPosition),
            {project.snapshotFullPathAtPage(1, false), project.iconFullPathAtPage(1, false)}};
}

// The user background a child made, found in the library's folder without starting the application.
StoreFiles backgroundFiles()
{
    const QDir root(BackgroundLibrary::defaultUserBackgroundRoot());
    const QStringList names = root.entryList({QStringLiteral("US*")}, QDir::Dirs);
    if (names.size() != 1)
        return {};
    const QDir folder(root.filePath(names.first()));
    return {folder.filePath(names.first() + QStringLiteral(".png")),
            {folder.filePath(names.first() + QStringLiteral("Icon.png"))}};
}

void backdate(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
}

}  // namespace

// What the child does before it is killed.
enum class Change { Store, NewBackground, Undo, Redo };

// The child's part: a blue fill stored on the page (or on a new background), or that fill undone or redone, and
// the process killed right after the change renamed the given number of its files into place.
TEST(EditorKilledStoreChild, ChangeKilledBetweenRenames)
{
    if (qEnvironmentVariableIsEmpty(qPrintable(kLibraryVariable)))
        GTEST_SKIP() << "started by EditorKilledStoreTest only";
    SpawnedTest::becomeChild();
    AppPaths::setLibraryDir(qEnvironmentVariable(qPrintable(kLibraryVariable)));
    Start start(qEnvironmentVariable(qPrintable(kDefaultsVariable)), qEnvironmentVariable(qPrintable(kUndoVariable)));
    const auto change = static_cast<Change>(qEnvironmentVariableIntValue(qPrintable(kChangeVariable)));
    const int renames = qEnvironmentVariableIntValue(qPrintable(kRenamesVariable));
    int renamed = 0;
    const auto killAfterRenames = [renames, &renamed] {
        RenameHook::set([renames, &renamed](const QString&) {
            if (++renamed == renames)
                ::raise(SIGKILL);
        });
    };
    const ModelViewOutlets& o = start.editor->outlets();
    if (change == Change::NewBackground)
        start.editor->backgroundManager()->createEmptyBackgroundForUsed(true);
    if (change == Change::Store || change == Change::NewBackground)
        killAfterRenames();
    start.draw(kBlue);
    if (change == Change::Undo || change == Change::Redo) {
        ASSERT_TRUE(waitUntil([&] { return o.undoBtn->isEnabled(); }));
        start.editor->waitForStores();
        if (change == Change::Redo) {
            o.undoBtn->click();
            ASSERT_TRUE(waitUntil([&] { return o.redoBtn->isEnabled(); }));
            start.editor->waitForStores();
        }
        killAfterRenames();
        (change == Change::Undo ? o.undoBtn : o.redoBtn)->click();
    }
    waitUntil([] { return false; }, 60000);
    ADD_FAILURE() << "the change was never cut short";
}

TEST(EditorKilledStoreTest, AChangeKilledBetweenItsRenamesIsWholeAgainAtTheNextStart)
{
    const struct {
        const char* what;
        Change change;
        int renames;
    } cases[] = {
        {"a stroke: the layer renamed, not the snapshot and icon", Change::Store, 1},
        {"a stroke: the layer and snapshot renamed, not the icon", Change::Store, 2},
        {"a stroke on a new background: the picture renamed, its first icon not", Change::NewBackground, 1},
        {"an undo: the icon and snapshot back, not the layer", Change::Undo, 2},
        {"a redo: the layer back, not the snapshot and icon", Change::Redo, 1},
    };
    // Each case starts on a library of its own; the test's own comes back however the test ends.
    const struct OwnLibrary {
        QString dir = AppPaths::libraryDir();
        ~OwnLibrary() { AppPaths::setLibraryDir(dir); }
    } ownLibrary;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir scratch;
        const QString library = scratch.filePath(QStringLiteral("Library"));
        const QString defaults = scratch.filePath(QStringLiteral("Defaults.plist"));
        AppPaths::setLibraryDir(library);
        AppPaths::ensureFolders();
        qint64 layPosition = 0;
        {
            // The first run: the page drawn red, its files written long before the child runs.
            Start start(defaults, scratch.filePath(QStringLiteral("Undo")));
            layPosition = start.model.layPosition();
            if (c.change != Change::NewBackground) {
                start.draw(kRed);
                ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(start.model.currentProjectDataModel()->layFullPathAtPage(1, false, layPosition)); }));
                start.editor->waitForStores();
                const StoreFiles files = pageFiles(*start.model.currentProjectDataModel(), layPosition);
                for (const QString& path : QStringList{files.picture} + files.made)
                    backdate(path);
            }
            start.model.saveData();
        }

        const int status = SpawnedTest::run(QStringLiteral("EditorKilledStoreChild.ChangeKilledBetweenRenames"),
                                            {{kLibraryVariable, library},
                                             {kDefaultsVariable, defaults},
                                             {kUndoVariable, scratch.filePath(QStringLiteral("ChildUndo"))},
                                             {kChangeVariable, QString::number(static_cast<int>(c.change))},
                                             {kRenamesVariable, QString::number(c.renames)}});
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "wait status " << status;

        // The kill fell between the renames: what is made from the picture in place does not show it.
        StoreFiles files;
        const bool background = c.change == Change::NewBackground;
        if (background) {
            files = backgroundFiles();
            ASSERT_FALSE(files.picture.isEmpty());
        } else {
            const std::shared_ptr<ProjectDataModel> project = ProjectDataModel::initWithProjectName(PTDataModel::kDefaultProjectName);
            ASSERT_NE(project, nullptr);
            files = pageFiles(*project, layPosition);
        }
        const QRgb shown = middlePixel(files.picture);
        ASSERT_TRUE(std::any_of(files.made.cbegin(), files.made.cend(),
                                [shown](const QString& made) { return middlePixel(made) != shown; }))
            << "the kill fell between the renames";

        // The next start makes them again and tells whatever shows them.
        {
            const NoticeSpy pageEdits(kProjectDataModelDidChangeNotification);
            const NoticeSpy backgroundEdits(kBackgroundFinishEditNotification);
            Start start(defaults, scratch.filePath(QStringLiteral("NextUndo")));
            start.editor->waitForStores();
            StoreQueue::shared().waitForIdle();
            if (background) {
                // The library's name for it, as the views know it.
                files = backgroundFiles();
            } else {
                files = pageFiles(*start.model.currentProjectDataModel(), layPosition);
                EXPECT_FALSE(start.model.currentProjectDataModel()->pageImagesStale(1));
            }
            EXPECT_EQ(middlePixel(files.picture), shown);
            for (const QString& made : files.made) {
                SCOPED_TRACE(made.toStdString());
                EXPECT_EQ(middlePixel(made), shown);
            }
            EXPECT_FALSE(DerivedFiles::stale(QStringList{files.picture}, files.made));
            ASSERT_TRUE(waitUntil([&] { return !(background ? backgroundEdits : pageEdits).notices.isEmpty(); }));
            if (background) {
                EXPECT_EQ(backgroundEdits.notices.first().value(QStringLiteral("BackgroundName")).toString(),
                          QFileInfo(files.picture).completeBaseName());
            } else {
                EXPECT_EQ(pageEdits.notices.first().value(QStringLiteral("Page")).toInt(), 1);
                EXPECT_EQ(pageEdits.notices.first().value(QStringLiteral("Type")).toString(), QStringLiteral("PageEdit"));
            }
        }
    }
}
