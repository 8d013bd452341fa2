// The background manager: the strips' tiles and their places, the choice going into the current project,
// the library's buttons by the chosen type, deleting, colours previewed and stored only when picked in this
// showing, and names from project files that the library does not list.

#include "OwnLibrary.h"
#include "PanelTestEvents.h"

#include "canvas/PTCursor.h"
#include "model/BackgroundLibrary.h"
#include "model/PTDataModel.h"
#include "model/ProjectDataModel.h"
#include "panels/AddBackgroundView.h"
#include "panels/BackgroundManagerVC.h"
#include "panels/BackgroundManagerVCDelegate.h"
#include "panels/ImageButton.h"
#include "panels/PTBackgroundView.h"
#include "panels/PTColorPanelView.h"
#include "panels/ScrollVC.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/PropertyList.h"
#include "platform/RenameHook.h"
#include "platform/UserDefaults.h"
#include "support/FileSizeLimit.h"
#include "support/StuckFifo.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using PanelTestEvents::mouse;

// Records each colour the manager reports through the delegate, so previews can be checked apart
// from what the project stores.
class Previews : public BackgroundManagerVCDelegate {
public:
    void backgroundManagerVCDidChange(BackgroundManagerVC* manager) override { colors.append(manager->backgroundColor()); }
    QList<QColor> colors;
};

class BackgroundManagerTest : public testing::Test {
protected:
    // Members are built in declaration order. root comes first so its paths exist for the library
    // and the defaults, and the model is built from those defaults.
    BackgroundManagerTest()
        : library(root.filePath(QStringLiteral("Library")))
        , defaults(root.filePath(QStringLiteral("Defaults.plist")))
        , model(defaults)
    {
        model.createProject(QStringLiteral("Backgrounds"), std::nullopt);
        // Counts background-update notices; the lambda captures this, so the destructor removes
        // the observer before the fixture is gone.
        NotificationCenter::defaultCenter().addObserver(kFileManagerBackgroundUpdateNotification, &observer,
                                                        [this](const Notification&) { ++backgroundNotices; });
        desk.resize(1000, 700);
        desk.show();
    }
    ~BackgroundManagerTest() override { NotificationCenter::defaultCenter().removeObserver(&observer); }

    void SetUp() override { ASSERT_NE(project(), nullptr); }

    std::shared_ptr<ProjectDataModel> project() { return model.currentProjectDataModel(); }
    // Adds an empty background to the library and returns its name, which is also the name its
    // tile shows.
    QString userBackground() { return model.backgroundLibrary().createEmptyBackground(false); }

    // The manager shown in the desk, then its library.
    void openLibrary()
    {
        manager.showInView(&desk, QPointF(100, 100));
        manager.showBackgroundLibraryView();
    }

    // A press and a release at the same point inside the tile make one plain click.
    static void click(QWidget* tile)
    {
        mouse(tile, QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton);
        mouse(tile, QEvent::MouseButtonRelease, QPointF(10, 10), Qt::NoButton);
    }

    QTemporaryDir root;
    OwnLibrary library;
    UserDefaults defaults;
    PTDataModel model;
    QObject observer;
    int backgroundNotices = 0;
    QWidget desk;
    // Declared last, the manager is built after the model it is given and destroyed before it.
    BackgroundManagerVC manager{model, nullptr};
};

TEST_F(BackgroundManagerTest, TheAddTileFollowsTheUsersBackgroundsAndNewOnesGoBeforeIt)
{
    openLibrary();
    ASSERT_NE(manager.addBackgroundView(), nullptr);
    EXPECT_TRUE(manager.customItems().isEmpty());
    // With no tiles of the user's own, the add tile takes the first place.
    EXPECT_EQ(manager.addBackgroundView()->x(), 0);

    QImage picture(64, 48, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    manager.createBackgroundWithImage(picture);
    ASSERT_EQ(manager.customItems().size(), 1);
    EXPECT_EQ(manager.customItems().first()->x(), 0);
    // Each tile moves the add tile 130 to the right: 130 after one tile, 260 after two.
    EXPECT_EQ(manager.addBackgroundView()->x(), 130);
    // Place 5 lies beyond the one tile there is, so the insert is refused.
    EXPECT_FALSE(manager.insertCustomBackgroundWithName(userBackground(), 5)) << "past the add tile";

    manager.duplicateBackground(manager.customItems().first()->backgroundName());
    ASSERT_EQ(manager.customItems().size(), 2);
    EXPECT_EQ(manager.addBackgroundView()->x(), 260);
}

TEST_F(BackgroundManagerTest, AChosenTileGoesIntoTheProjectAndAgainTakesItOutButNotWhileABackgroundIsEdited)
{
    const QString name = userBackground();
    openLibrary();
    PTBackgroundView* tile = manager.customItems().first();
    // The first write of the project's list that names the background (the one a kill may leave as the last)
    // also says it is shown.
    project()->setBackgroundOpen(false);
    const QString list = project()->projectDicPath() + "/Project.plist";
    std::optional<QVariantMap> firstNaming;
    // The hook runs at each rename the code makes. The callback reads the project's list as it
    // stands on disk and keeps the first copy that names the background.
    RenameHook::set([&](const QString&) {
        const QVariantMap onDisk = PropertyList::read(list).value_or(QVariant()).toMap();
        if (!firstNaming && onDisk.value("BackgroundName") == name)
            firstNaming = onDisk;
    });
    click(tile);
    // Cleared right after the click, since the callback captures locals of this test.
    RenameHook::set({});
    ASSERT_TRUE(firstNaming.has_value());
    EXPECT_EQ(firstNaming->value("isBackgroundOpen"), true);
    EXPECT_TRUE(project()->isOpenOfBackground());
    EXPECT_TRUE(tile->selected());
    EXPECT_EQ(project()->curBackgroundName(), name);
    EXPECT_EQ(backgroundNotices, 1);
    EXPECT_EQ(manager.backgroundType(), BackgroundLibrary::kUserStatic);

    // Clicking the chosen tile again takes the choice out of the project and resets the type to 0.
    click(tile);
    EXPECT_FALSE(tile->selected());
    EXPECT_EQ(project()->curBackgroundName(), std::nullopt);
    EXPECT_EQ(manager.backgroundType(), 0);

    // While a background is being edited, a click leaves the project as it was, though one more
    // notice is still posted.
    model.setEditBackground(true);
    model.setEditBackgroundName(userBackground());
    click(tile);
    EXPECT_EQ(project()->curBackgroundName(), std::nullopt) << "the project keeps its background";
    EXPECT_EQ(backgroundNotices, 2);
}

// On a full disk the project keeps the background it had, and the tiles show that one, not the tile clicked.
TEST_F(BackgroundManagerTest, AChoiceTheDiskRefusesLeavesTheEarlierTileChosen)
{
    QImage picture(64, 48, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    manager.createBackgroundWithImage(picture);
    manager.createBackgroundWithImage(picture);
    openLibrary();
    ASSERT_EQ(manager.customItems().size(), 2);
    PTBackgroundView* first = manager.customItems().first();
    PTBackgroundView* second = manager.customItems().last();
    click(first);
    ASSERT_EQ(project()->curBackgroundName(), first->backgroundName());
    // Hidden by the user, it stays hidden.
    project()->setBackgroundOpen(false);
    {
        // Writes fail while this limit is in scope; it is lifted when the block ends.
        const FileSizeLimit full(0);
        click(second);
    }
    EXPECT_EQ(project()->curBackgroundName(), first->backgroundName());
    // The refused choice also did not reopen the background the user had hidden.
    EXPECT_FALSE(project()->isOpenOfBackground());
    EXPECT_TRUE(first->selected());
    EXPECT_FALSE(second->selected());
    EXPECT_EQ(manager.backgroundName(), first->backgroundName());
}

TEST_F(BackgroundManagerTest, ADoubleClickNeverTakesTheChoiceBackAndOpensAUserBackgroundForEditing)
{
    const QString name = userBackground();
    openLibrary();
    PTBackgroundView* tile = manager.customItems().first();
    click(tile);
    // The double click after choosing neither toggles the tile off nor clears the project; it sets
    // the background up for editing.
    mouse(tile, QEvent::MouseButtonDblClick, QPointF(10, 10), Qt::LeftButton);
    mouse(tile, QEvent::MouseButtonRelease, QPointF(10, 10), Qt::NoButton);
    EXPECT_TRUE(tile->selected());
    EXPECT_EQ(project()->curBackgroundName(), name);
    EXPECT_TRUE(model.editBackground());
    EXPECT_EQ(model.editBackgroundName(), name);
}

TEST_F(BackgroundManagerTest, TheButtonsShowForTheTypesTheyWorkOn)
{
    const QString name = userBackground();
    openLibrary();
    // isVisibleTo is taken against the library view, so the answer does not depend on whether the
    // whole manager is on screen.
    EXPECT_FALSE(manager.editBtn()->isVisibleTo(manager.backgroundLibraryView()));
    EXPECT_FALSE(manager.duplicateBtn()->isVisibleTo(manager.backgroundLibraryView()));
    click(manager.customItems().first());
    for (ImageButton* button : {manager.editBtn(), manager.deleteBtn(), manager.duplicateBtn()})
        EXPECT_TRUE(button->isVisibleTo(manager.backgroundLibraryView())) << button->objectName().toStdString();

    // The one being edited can be neither edited again nor deleted.
    manager.editBtn()->click();
    EXPECT_EQ(model.editBackgroundName(), name);
    manager.showInView(&desk, QPointF(100, 100));
    manager.showBackgroundLibraryView();
    click(manager.customItems().first());
    click(manager.customItems().first());
    // For the background being edited, delete stays hidden, and a direct deleteBackground leaves
    // it in the library.
    EXPECT_FALSE(manager.deleteBtn()->isVisibleTo(manager.backgroundLibraryView()));
    manager.deleteBackground(name);
    EXPECT_TRUE(model.backgroundLibrary().backgroundsNameArray().contains(name));
}

TEST_F(BackgroundManagerTest, DeletingTheProjectsBackgroundTakesItOffTheProjectAndClearsTheChoice)
{
    const QString used = userBackground();
    const QString other = userBackground();
    openLibrary();
    click(manager.customItems().first());
    ASSERT_EQ(project()->curBackgroundName(), used);
    // Deleting any background resets the type to 0, but only deleting the project's own background
    // changes the project.
    manager.deleteBackground(other);
    EXPECT_EQ(manager.backgroundType(), 0) << "any delete clears the choice";
    EXPECT_EQ(project()->curBackgroundName(), used);
    const int before = backgroundNotices;
    // Deleting the background in use clears the project's choice and posts exactly one notice.
    manager.deleteBackground(used);
    EXPECT_EQ(project()->curBackgroundName(), std::nullopt);
    EXPECT_EQ(backgroundNotices, before + 1);
    EXPECT_TRUE(manager.customItems().isEmpty());
    // With no tiles left, the add tile is back in the first place.
    EXPECT_EQ(manager.addBackgroundView()->x(), 0);
}

TEST_F(BackgroundManagerTest, AColourIsPreviewedThenStoredOnlyWhenPickedInThisShowingAndOnlyInItsProject)
{
    Previews previews;
    manager.setDelegate(&previews);
    manager.showInView(&desk, QPointF(100, 100));
    manager.showBackgroundColorPickerView();
    PTColorPanelView& panel = *PTColorPanelView::existingColorPanel();
    // A changing value is only a preview: the delegate hears of it, but the project does not store
    // it.
    manager.colorPanelViewValueChanging(&panel, Qt::red);
    EXPECT_EQ(previews.colors, QList<QColor>{QColor(Qt::red)});
    EXPECT_EQ(project()->curBackgroundColor(), std::nullopt) << "a preview only";
    // A settled value is stored in the project and closes the menu.
    manager.colorPanelViewValueChanged(&panel, Qt::green);
    EXPECT_EQ(project()->curBackgroundColor(), QColor(Qt::green));
    EXPECT_FALSE(manager.backgroundMenuView()->isVisible());

    // Shown again and closed without a colour: the project keeps its own.
    project()->setCurBackgroundName(std::nullopt);
    manager.showInView(&desk, QPointF(100, 100));
    // Closed with no colour picked in this showing, so no colour is written.
    manager.removeAll();
    EXPECT_EQ(project()->curBackgroundColor(), std::nullopt);

    // A colour worked, then another project made current: closing stores nothing in it.
    manager.showInView(&desk, QPointF(100, 100));
    manager.showBackgroundColorPickerView();
    manager.colorPanelViewValueChanging(&panel, Qt::blue);
    // A new project is made current and the desk is touched, which closes the manager; the blue
    // preview must not reach the new project.
    model.createProject(QStringLiteral("Other"), std::nullopt);
    NotificationCenter::defaultCenter().postNotification(kCurrentDataModelUpdateNotification);
    NotificationCenter::defaultCenter().postNotification(kDesktopBaseViewDidTouchNotification);
    ASSERT_NE(project(), nullptr);
    EXPECT_EQ(project()->curProjectName(), QStringLiteral("Other"));
    EXPECT_EQ(project()->curBackgroundColor(), std::nullopt);
}

TEST_F(BackgroundManagerTest, AColourPanelThatClosesByItselfStoresTheColourPicked)
{
    manager.showInView(&desk, QPointF(100, 100));
    manager.showBackgroundColorPickerView();
    PTColorPanelView& panel = *PTColorPanelView::existingColorPanel();
    manager.colorPanelViewValueChanging(&panel, Qt::yellow);
    // The panel closing by itself still stores the last previewed colour.
    panel.removeFromSuperview();
    EXPECT_EQ(project()->curBackgroundColor(), QColor(Qt::yellow));
}

TEST_F(BackgroundManagerTest, NamesTheLibraryDoesNotListAreNeitherChosenNorEditedNorDeleted)
{
    const QString listed = userBackground();
    const QString outside = root.filePath(QStringLiteral("Keep"));
    ASSERT_TRUE(QDir().mkpath(outside));
    // Each name is one the library does not list: a relative path leading up, a trailing-dot name,
    // an unlisted name and a path under a listed one. Each is refused for editing and for
    // deleting.
    for (const QString& hostile : {QStringLiteral("US/../../Keep"), QStringLiteral("US.."), QStringLiteral("USnotlisted"),
                                   listed + QStringLiteral("/x")}) {
        SCOPED_TRACE(hostile.toStdString());
        EXPECT_FALSE(manager.isKnownBackground(hostile));
        manager.editBackground(hostile);
        EXPECT_FALSE(model.editBackground());
        manager.deleteBackground(hostile);
    }
    // The directory beside the library survives every attempted delete.
    EXPECT_TRUE(QDir(outside).exists());
    EXPECT_TRUE(manager.isKnownBackground(listed));

    // A project file naming a background the library does not hold: the manager chooses nothing.
    project()->setCurBackgroundName(QStringLiteral("USnotlisted"));
    manager.showInView(&desk, QPointF(100, 100));
    EXPECT_EQ(manager.backgroundType(), 0);
    EXPECT_TRUE(manager.backgroundName().isEmpty());
}

// Over the library, its tiles included, the pointer keeps the arrow: a cursor the canvas hid comes back and
// cursor changes are held off; a move elsewhere on the desk does neither.
TEST_F(BackgroundManagerTest, ThePointerOverTheLibraryKeepsTheArrow)
{
    userBackground();
    openLibrary();
    PTCursor& cursor = PTCursor::sharedCursor();
    // Starts from a hidden cursor that may be cleared, so the move over a tile has something to
    // undo.
    cursor.resetClear();
    cursor.clearCursor();
    ASSERT_TRUE(cursor.isEmptyCursor());

    // The desk's corner lies outside the library view, so the move there must leave the cursor
    // hidden.
    const QPointF deskCorner(995, 695);
    ASSERT_FALSE(manager.backgroundLibraryView()->geometry().contains(deskCorner.toPoint()));
    mouse(&desk, QEvent::MouseMove, deskCorner, Qt::NoButton);
    EXPECT_TRUE(cursor.isEmptyCursor());
    EXPECT_TRUE(cursor.canClear());

    // A move over a tile brings the arrow back and stops clearing. The reset afterwards keeps this
    // shared cursor's state out of other tests.
    mouse(manager.customItems().first(), QEvent::MouseMove, QPointF(10, 10), Qt::NoButton);
    EXPECT_FALSE(cursor.isEmptyCursor());
    EXPECT_FALSE(cursor.canClear());
    cursor.resetClear();
    cursor.resetCursor();
}

TEST_F(BackgroundManagerTest, APictureThatCannotBeReadIsRefusedWithAReason)
{
    openLibrary();
    QFile broken(root.filePath(QStringLiteral("broken.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    // addPictureFile returns an empty string on success and otherwise a reason that names the
    // file.
    const QString reason = manager.addBackgroundView()->addPictureFile(broken.fileName());
    EXPECT_TRUE(reason.contains(QStringLiteral("broken.png")));
    EXPECT_TRUE(manager.customItems().isEmpty());
    // A FIFO is refused at once, never waited for until someone writes to it.
    const StuckFifo fifo(root.filePath(QStringLiteral("pipe.png")));
    ASSERT_TRUE(fifo.isMade());
    EXPECT_TRUE(manager.addBackgroundView()->addPictureFile(fifo.path()).contains(QStringLiteral("not a regular file")));
    EXPECT_FALSE(fifo.releasedAReader());
    EXPECT_TRUE(manager.customItems().isEmpty());

    QImage picture(32, 24, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const QString good = root.filePath(QStringLiteral("good.png"));
    ASSERT_TRUE(picture.save(good));
    // A real PNG saved by QImage is accepted and adds one tile.
    EXPECT_TRUE(manager.addBackgroundView()->addPictureFile(good).isEmpty());
    EXPECT_EQ(manager.customItems().size(), 1);
}

}  // namespace
