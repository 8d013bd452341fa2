/*
 * Drives a bound editor through its page, mode, layer, zoom and page-slider state, and checks what
 * follows in the outlets, the session, the menus, the history and the layer files. Each test binds
 * the fixture's project, after growing it to enough pages where pages matter, and then acts on the
 * editor directly or through mouse events that mouse() sends straight to a widget. Where a store
 * or a page-image read runs behind the call, the test waits for it before looking.
 */
#include "EditorFixture.h"
#include "TaggedMenu.h"

#include "canvas/PTZoomView.h"
#include "media/PTPlayView.h"
#include "media/PTPreView.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "panels/LayType.h"
#include "panels/LayerViewController.h"
#include "panels/PTMenuUpdate.h"
#include "panels/Slider.h"
#include "platform/NotificationNames.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

namespace {

class EditorStateTest : public EditorFixture {};

// Sends one synthetic left-button event synchronously: a press holds the left button, a move
// reports no button of its own but still the left one held, and a release reports the left button
// with none held any more. The global position is taken from the widget's own mapping of the local
// point.
void mouse(QWidget* widget, QEvent::Type type, QPointF position)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, position, widget->mapToGlobal(position), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A run is a key frame with a repeat number followed by duplicates, and binding lands on the key
// frame of the last run, not on the last page.
TEST_F(EditorStateTest, BindingShowsTheKeyFrameOfTheLastRun)
{
    growTo(10);
    // Page 10 repeats three times: pages 11 and 12 are its duplicates.
    QList<PageInfo> pages = project->imagesArray();
    // The list is zero-based, so index 9 is page 10.
    pages[9].repeatNumber = 3;
    for (int i = 0; i < 2; ++i) {
        PageInfo duplicate = pages[9];
        // A duplicate carries the duplicate marker and no repeat number of its own; with the two
        // appended, the project has 10 + 2 = 12 pages.
        duplicate.frameInfo = PageInfo::kDuplicate;
        duplicate.repeatNumber.reset();
        pages.append(duplicate);
    }
    project->setImagesArray(pages);
    ASSERT_EQ(project->imageCount(), 12);

    bind();
    // Pages 10 to 12 form one run, so the current page is its key frame 10 and the last page is
    // 12.
    EXPECT_EQ(editor->cuPage(), 10);
    EXPECT_EQ(editor->toPage(), 12);
    // The page mark pads to three digits and the layer panel's counter to four.
    EXPECT_EQ(editor->outlets().pageMark->text(), QStringLiteral("010/012"));
    EXPECT_EQ(editor->outlets().fullLayerVC->counterText(), QStringLiteral("0010/0012"));
    // The session mirrors the pages and otherwise starts as every run does.
    const EditorSession& session = editor->session();
    EXPECT_EQ(session.cuPage(), 10);
    EXPECT_EQ(session.toPage(), 12);
    EXPECT_EQ(session.zoomDegree(), 1.0f);
    EXPECT_EQ(session.zoomState(), 0);
    EXPECT_TRUE(session.sizeEnablePressure());
    EXPECT_TRUE(session.opacityEnablePressure());
    EXPECT_FALSE(session.isCircle());
    EXPECT_FALSE(session.picVisable() || session.fileVisable() || session.youtubeVisable());
    EXPECT_EQ(editor->outlets().jobNameTF->text(), projectName);
    // The history takes the project behind the stores of the one before it.
    editor->waitForStores();
    EXPECT_EQ(undo.currentJobName(), projectName);
    // Page 0 lies below the first page and ends on page 1.
    editor->gotoPage(0);
    EXPECT_EQ(editor->cuPage(), 1);
    // Page 11 lies inside the run 10 to 12, so the editor shows 10.
    editor->gotoPage(11);
    EXPECT_EQ(editor->cuPage(), 10) << "a page inside a run shows its key frame";
}

TEST_F(EditorStateTest, TheModeDecidesWhatTheDeskAndTheMenusOffer)
{
    TaggedMenu menu;
    bind();
    const ModelViewOutlets& o = editor->outlets();
    EXPECT_TRUE(o.frameNewBtn->isEnabled());
    EXPECT_TRUE(PTMenuUpdate::editMenuItemWithTag(3)->isEnabled());

    // Background mode turns off the page and playback controls and picks the background layer in
    // both the editor and the layer panel.
    beginBackgroundEditing();
    EXPECT_FALSE(o.frameNewBtn->isEnabled());
    EXPECT_FALSE(o.firstFrameBtn->isEnabled());
    EXPECT_FALSE(o.fpsSliderBar->enabled());
    EXPECT_FALSE(o.openMiddleGroundBtn->isEnabled());
    EXPECT_FALSE(o.openForeGroundBtn->isChecked());
    EXPECT_TRUE(o.frameClearBtn->isEnabled());
    EXPECT_FALSE(o.undoBtn->isEnabled()) << "a fresh history";
    EXPECT_TRUE(o.backgroundBtn->isChecked());
    EXPECT_TRUE(o.middlegroundBtn->isEnabled());
    EXPECT_TRUE(o.foregroundBtn->isEnabled());
    EXPECT_TRUE(o.pageMark->text().isEmpty());
    EXPECT_EQ(o.jobNameTF->text(), QStringLiteral("Background of %1").arg(projectName)) << "not the folder's name";
    EXPECT_TRUE(o.otherLay->isHidden());
    EXPECT_FALSE(o.drawView->isHidden());
    EXPECT_FALSE(PTMenuUpdate::editMenuItemWithTag(3)->isEnabled());
    EXPECT_FALSE(PTMenuUpdate::editMenuItemWithTag(1)->isEnabled()) << "the fresh history has nothing to undo";
    EXPECT_FALSE(PTMenuUpdate::playMenuItemWithTag(1)->isEnabled());
    EXPECT_FALSE(PTMenuUpdate::windowMenuItemWithTag(102)->isEnabled());
    EXPECT_EQ(editor->selectLayerType(), LayTypeBackground);
    EXPECT_EQ(o.fullLayerVC->selectType(), LayTypeBackground);

    // Playing swaps the drawing view for the play view and turns the play menu item into Stop;
    // going back to editing turns it back into Play.
    editor->setState(EditorStatePlaying);
    EXPECT_TRUE(o.drawView->isHidden());
    EXPECT_FALSE(o.playView->isHidden());
    EXPECT_TRUE(o.middlegroundBtn->isHidden());
    EXPECT_EQ(PTMenuUpdate::playMenuItemWithTag(1)->text(), QStringLiteral("Stop"));
    editor->setState(EditorStateEditing);
    EXPECT_EQ(PTMenuUpdate::playMenuItemWithTag(1)->text(), QStringLiteral("Play"));
    EXPECT_TRUE(o.playView->isHidden());
}

TEST_F(EditorStateTest, ChoosingALayerStoresTheOneLeftAndLoadsTheOther)
{
    TaggedMenu menu;
    bind();
    // Counts each touch notice, so the first layer change can be checked to post exactly one.
    NoticeSpy touches(kDesktopBaseViewDidTouchNotification);
    stroke(Qt::red);
    editor->waitForStores();
    // Taken after the stroke's store is over, so later sizes show whether a layer change adds a
    // step.
    const qsizetype entries = undo.undoArray().size();

    // The stroke went onto the foreground, so choosing it again adds no history step.
    editor->setLayPosition(LayPositionForeground);
    EXPECT_EQ(touches.notices.size(), 1) << "the layer already edited only closes pop-ups";
    EXPECT_EQ(undo.undoArray().size(), entries);

    editor->setLayPosition(LayPositionMiddleGround);
    EXPECT_EQ(model.layPosition(), LayPositionMiddleGround);
    EXPECT_EQ(undo.undoArray().size(), entries) << "the stroke was stored when it ended: no second step";
    EXPECT_EQ(pixel(canvas()->image(), 150, 150), 0u) << "the middle ground is empty";
    // The layer beside is only shown, so it arrives from the page-image reader.
    EXPECT_TRUE(waitUntil([&] { return pixel(editor->outlets().otherLay->image(), 150, 150) == 0xffff0000; }))
        << "the foreground shows beside";
    EXPECT_TRUE(editor->outlets().middlegroundBtn->isChecked());
    EXPECT_FALSE(editor->outlets().middlegroundBtn->isEnabled());
    EXPECT_EQ(PTMenuUpdate::editMenuItemWithTag(7)->text(), QStringLiteral("Foreground"));

    stroke(Qt::blue, {0, 0, 20, 20});
    // A stroke still under way when the layer changes is stored by the re-save, as one more step.
    editor->waitForStores();
    // Press and two moves with no release leave a stroke under way, which isEdit confirms before
    // the layer changes.
    const qsizetype beforeUnfinished = undo.undoArray().size();
    const QPointF middle = QRectF(canvas()->rect()).center();
    mouse(canvas(), QEvent::MouseButtonPress, middle);
    mouse(canvas(), QEvent::MouseMove, middle + QPointF(40, 30));
    mouse(canvas(), QEvent::MouseMove, middle + QPointF(80, 60));
    ASSERT_TRUE(canvas()->isEdit());
    editor->setLayPosition(LayPositionForeground);
    // The unfinished stroke is stored as one more step when the layer changes.
    EXPECT_EQ(undo.undoArray().size(), beforeUnfinished + 1);
    // Layer 1 of page 1 is the middle ground the blue stroke and the unfinished one were drawn on.
    const QImage middleGround = read(layPath(1, 1));
    EXPECT_EQ(pixel(middleGround, 10, 10), 0xff0000ff);
    // The file differs from the lone blue patch only if the unfinished stroke reached it.
    EXPECT_NE(middleGround.convertToFormat(QImage::Format_ARGB32), patch(Qt::blue, {0, 0, 20, 20}))
        << "the unfinished stroke is in the file";
    EXPECT_EQ(pixel(canvas()->image(), 150, 150), 0xffff0000);
}

TEST_F(EditorStateTest, TheZoomToolZoomsAndPansTheCanvasWithinItsViewport)
{
    bind();
    // Zoom state 2 is the tool that shows the overlay, which starts on the canvas's frame.
    editor->setZoomState(2);
    PTZoomView* overlay = editor->zoomView();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->isHidden());
    EXPECT_EQ(overlay->frame(), canvas()->frame());

    // A click zooms around the point clicked: with the expected figures the point stays in place,
    // since 400 × 1.08 − 32 = 400 and 300 × 1.08 − 24 = 300.
    mouse(overlay, QEvent::MouseButtonPress, {400, 300});
    mouse(overlay, QEvent::MouseButtonRelease, {400, 300});
    const QRectF zoomed = canvas()->frame();
    EXPECT_EQ(zoomed.size(), QSizeF(864, 648));
    EXPECT_EQ(zoomed.topLeft(), QPointF(-32, -24));
    EXPECT_EQ(overlay->frame(), zoomed) << "the overlay moves with the canvas";

    // The pointer moves over the viewport; the overlay sees it in its own coordinates as it moves.
    const auto at = [&](QPointF inViewport) { return overlay->mapFrom(editor->outlets().drawRectView, inViewport); };
    mouse(overlay, QEvent::MouseButtonPress, at({400, 300}));
    mouse(overlay, QEvent::MouseMove, at({500, 300}));
    mouse(overlay, QEvent::MouseButtonRelease, at({500, 300}));
    // A 100-point drag to the right from x = −32 would reach 68, but the pan stops at 0.
    EXPECT_EQ(canvas()->frame().x(), 0) << "a pan stops where the canvas's left edge meets the viewport's";

    // Choosing tool 2 again sets the session's zoom state back to 0.
    editor->setZoomState(2);
    EXPECT_EQ(editor->session().zoomState(), 0);
    EXPECT_TRUE(overlay->isHidden()) << "choosing the active tool again switches zooming off";
}

TEST_F(EditorStateTest, ThePageSliderPreviewsAndChangesThePageAtTheRelease)
{
    growTo(5);
    bind();
    const ModelViewOutlets& o = editor->outlets();
    // A 20-point slider makes x = 0 fall on the first page and x = 5000 lie far past the end, so
    // the last page is chosen.
    o.slideBar->resize(20, 20);
    editor->gotoPage(3);
    // The second argument says whether this is the release: without it only the preview moves.
    editor->setPreSliderBarPosition(QPointF(0, 0), false);
    EXPECT_EQ(o.preView->page(), 1);
    EXPECT_FALSE(o.preView->isHidden());
    EXPECT_EQ(editor->cuPage(), 3) << "the page changes only at the release";
    editor->setPreSliderBarPosition(QPointF(5000, 0), true);
    EXPECT_EQ(o.preView->page(), 5);
    EXPECT_TRUE(o.preView->isHidden());
    EXPECT_EQ(editor->cuPage(), 5);
}

}  // namespace
