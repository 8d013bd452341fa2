// Full screen: the desk follows its window's full-screen state, lays itself out on the full-screen panel and
// gives the window back its frame; the panel's arithmetic in the desk's y-up numbers.

#include "EditorFixture.h"

#include "canvas/DrawToolViewController.h"
#include "editor/DeskLayout.h"
#include "editor/DrawToolHost.h"
#include "editor/PageSlider.h"
#include "media/PTPreView.h"
#include "model/ExtenDataModel.h"
#include "panels/ColorTicketsSelectViewController.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "panels/MainWindowGeometry.h"
#include "panels/PTColorSelectedViewController.h"
#include "platform/NotificationNames.h"
#include "platform/SpecGeometry.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

namespace {

TEST(DeskLayoutTest, TheFullScreenPanelFillsTheScreensWidthOrHeightCentred)
{
    const QSizeF wide(1440, 900);
    const double s = DeskLayout::fullScreenScale(wide);
    EXPECT_DOUBLE_EQ(s, 870.0 / 729.0) << "the height less the top band decides";
    const QRectF border = DeskLayout::fullBorderFrame(wide);
    EXPECT_NEAR(border.width(), 1337.8, 0.05);
    EXPECT_NEAR(border.x() + border.width() / 2, 720, 1e-9) << "centred";
    EXPECT_NEAR(border.y(), 900 - 729 * s - 33 + 6 * s, 1e-9);
    EXPECT_DOUBLE_EQ(DeskLayout::fullScreenScale(QSizeF(1121, 2000)), 1.0) << "a tall screen: the width decides";
    // The player area keeps the drawing's 4:3 shape at every scale.
    const QRectF player = DeskLayout::fullPlayerArea(s);
    EXPECT_NEAR(player.width() / player.height(), 4.0 / 3.0, 1e-12);
    EXPECT_EQ(DeskLayout::fullPlayerArea(1), QRectF(160, 65, 800, 600));

    EXPECT_EQ(DeskLayout::titleBarFrame(false, QSizeF(1280, 750), QSizeF(900, 35)), QRectF(190, 708, 900, 35));
    EXPECT_EQ(DeskLayout::titleBarFrame(false, QSizeF(640, 375), QSizeF(900, 35)), QRectF(95, 354, 900, 35));
    EXPECT_EQ(DeskLayout::titleBarFrame(true, wide, QSizeF(900, 35)), QRectF(270, 830, 900, 35));
}

TEST(DeskLayoutTest, ARestoredWindowIsKeptOnTheScreenWithItsFrame)
{
    const QRect screen(0, 0, 1600, 1000);
    const QMargins frame(4, 28, 4, 4);
    EXPECT_EQ(MainWindowGeometry::keptOnScreen(QRect(100, 100, 1280, 750), screen, frame), QRect(100, 100, 1280, 750))
        << "a frame that fits is given back exactly";
    EXPECT_EQ(MainWindowGeometry::keptOnScreen(QRect(500, -10, 1280, 750), screen, frame), QRect(316, 28, 1280, 750));
    // Larger than the screen: its top-left corner, with the title bar, stays on it.
    EXPECT_EQ(MainWindowGeometry::keptOnScreen(QRect(-50, 10, 2000, 1200), screen, frame), QRect(4, 28, 2000, 1200));
}

class EditorFullScreenTest : public EditorFixture {
protected:
    QRectF yUp(const QWidget* widget) const
    {
        return SpecGeometry::fromQt(QRectF(widget->mapTo(editor->view(), QPoint(0, 0)), QSizeF(widget->size())),
                                    editor->view()->height());
    }
};

TEST_F(EditorFullScreenTest, FullScreenAndBackGivesTheWindowItsFrameExactly)
{
    bind();
    QWidget* window = editor->view()->window();
    // A frame well inside the screen, so that only the way back can move it.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = screen.adjusted(screen.width() / 8 + 3, screen.height() / 6, -screen.width() / 8, -screen.height() / 7);
    window->setGeometry(frame);
    window->show();
    ASSERT_TRUE(waitUntil([&] { return window->geometry() == frame; }));

    editor->outlets().zoomMaxBtn->click();
    ASSERT_TRUE(waitUntil([&] { return editor->isFullScreen() && !editor->fullContentView()->isHidden(); }));
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_EQ(editor->savedWindowFrame(), frame);
    EXPECT_TRUE(model.extenDataModel()->isFullScreen()) << "the views that read the preference see it";

    editor->zoomMax();
    ASSERT_TRUE(waitUntil([&] { return !editor->isFullScreen() && editor->fullContentView()->isHidden(); }));
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_TRUE(waitUntil([&] { return window->geometry() == frame; }));
    EXPECT_FALSE(model.extenDataModel()->isFullScreen());
    window->hide();
}

TEST_F(EditorFullScreenTest, EnteringFullScreenClosesTheClipToolThePaletteListAndPopUps)
{
    bind();
    editor->drawToolButton()->click();
    ASSERT_NE(editor->drawToolHost()->drawTool(), nullptr);
    editor->colorSelectVC()->swatchesStateChange();
    ColorTicketsSelectViewController& list = ColorTicketsSelectViewController::sharedColorTicketsViewController();
    ASSERT_TRUE(list.isShown());
    NoticeSpy touched(kDesktopBaseViewDidTouchNotification);

    editor->changeToFullScreen(true, false);
    EXPECT_EQ(touched.notices.size(), 1);
    EXPECT_FALSE(list.isShown());
    EXPECT_TRUE(waitUntil([&] { return editor->drawToolHost()->drawTool() == nullptr; }));
    // The full-screen layer is up, its swatch bar in place of the desk's.
    EXPECT_FALSE(editor->fullContentView()->isHidden());
    EXPECT_TRUE(editor->colorSelectVC()->view()->isHidden());
    EXPECT_FALSE(editor->fColorSelectVC()->view()->isHidden());
    EXPECT_TRUE(editor->fColorSelectVC()->isFullScreen());

    editor->changeToFullScreen(false, false);
    EXPECT_EQ(touched.notices.size(), 2);
    EXPECT_TRUE(editor->fullContentView()->isHidden());
    EXPECT_FALSE(editor->colorSelectVC()->view()->isHidden());
    EXPECT_TRUE(editor->fColorSelectVC()->view()->isHidden());
}

TEST_F(EditorFullScreenTest, TheCanvasAndThePageKnobTakeTheirPlacesOnTheFullScreenPanel)
{
    growTo(11);
    bind();
    editor->view()->resize(1440, 900);
    editor->changeToFullScreen(true, false);
    const ModelViewOutlets& o = editor->outlets();
    const QSizeF screen(1440, 900);
    const QRectF border = DeskLayout::fullBorderFrame(screen);
    EXPECT_EQ(o.fullBorderView->geometry(), SpecGeometry::toQt(border, 900).toRect());
    const QRectF player = DeskLayout::fullPlayerArea(DeskLayout::fullScreenScale(screen)).translated(border.topLeft());
    EXPECT_EQ(o.drawContentView->geometry(), SpecGeometry::toQt(player, 900).toRect());
    EXPECT_EQ(o.drawView->frame(), QRectF(QPointF(0, 0), QSizeF(o.drawContentView->size())));
    const QRectF title = yUp(editor->titleBar());
    EXPECT_EQ(title.y() + title.height(), 900 - 35) << "35 below the screen's top";
    EXPECT_EQ(title.x() + title.width() / 2, 720);

    // The knob: at the track's start on page 1, its right edge at the track's end on the last page.
    const PageSliderTrack track = PageSlider::track(true, border, screen);
    editor->gotoPage(1);
    editor->updateContentView();
    EXPECT_NEAR(yUp(o.slideBar).left(), track.x0, 1);
    EXPECT_NEAR(yUp(o.slideBar).bottom() - o.slideBar->height(), track.y, 1);
    editor->gotoPage(11);
    editor->updateContentView();
    EXPECT_NEAR(yUp(o.slideBar).left() + o.slideBar->width(), track.x0 + track.length, 1);

    // Back on the desk the canvas lies on the sheet again.
    editor->changeToFullScreen(false, false);
    EXPECT_EQ(o.drawContentView->geometry(), QRect(100, 100, 800, 600));
}

TEST_F(EditorFullScreenTest, ThePageKnobDraggedToTheTracksEndGoesToTheLastPageAtTheRelease)
{
    growTo(5);
    bind();
    editor->gotoPage(1);
    ImageView* knob = editor->outlets().slideBar;
    ASSERT_TRUE(knob->isVisibleTo(editor->view()));
    const QPointF grip(knob->width() / 2.0, knob->height() / 2.0);
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, knob->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(knob, &event);
    };
    send(QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, grip + QPointF(2000, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(editor->cuPage(), 1) << "the page changes only at the release";
    EXPECT_FALSE(editor->outlets().preView->isHidden()) << "the preview shows the page under the knob";
    send(QEvent::MouseButtonRelease, QPointF(knob->width() / 2.0, grip.y()), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(editor->cuPage(), 5);
    EXPECT_FALSE(editor->preSliderBarMove());
}

}  // namespace
