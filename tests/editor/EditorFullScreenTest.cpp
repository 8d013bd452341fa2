// Full screen: the desk follows its window's full-screen state, lays itself out on the full-screen panel and
// gives the window back its frame; the panel's arithmetic in the desk's y-up numbers.

#include "EditorFixture.h"

#include "canvas/DrawToolViewController.h"
#include "editor/DeskLayout.h"
#include "editor/DrawToolHost.h"
#include "editor/PageSlider.h"
#include "model/ExtenDataModel.h"
#include "panels/ColorTicketsSelectViewController.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "panels/MainWindowGeometry.h"
#include "canvas/SelectView.h"
#include "panels/RollView.h"
#include "panels/DrawToolsViewController.h"
#include "panels/PTColorSelectView.h"
#include "panels/PTColorSelectedViewController.h"
#include "panels/SideWindowLayout.h"
#include "panels/VerticalLabel.h"
#include "platform/NotificationNames.h"
#include "platform/SpecGeometry.h"

#include <QGuiApplication>
#include <QScreen>

#include <functional>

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
    // A desk too narrow and too low for the bar shortens it, 18 short of its right edge, and keeps its top on
    // the desk.
    EXPECT_EQ(DeskLayout::titleBarFrame(false, QSizeF(640, 375), QSizeF(900, 35)), QRectF(95, 340, 527, 35));
    EXPECT_EQ(DeskLayout::titleBarFrame(true, wide, QSizeF(900, 35)), QRectF(270, 830, 900, 35));
}

TEST(DeskLayoutTest, TheSideWindowsHandlesStandAtTheScreensBottomAndThePanelsLeftEdge)
{
    // The frame strip's handle is as wide as the strip: 200 short of the screen below 950 points high.
    const struct {
        QSizeF screen;
        double width;
    } bottom[] = {{{1440, 900}, 1240}, {{1280, 949}, 1080}, {{1280, 950}, 1280}, {{1680, 1050}, 1680}};
    for (const auto& c : bottom)
        EXPECT_EQ(DeskLayout::fullPicItemFrame(c.screen, 26), QRectF(0, 0, c.width, 26)) << c.screen.height();

    // The navigator's and the project strip's tabs stand one under the other from the player area's top,
    // in the panel's margin left of it.
    for (const QSizeF screen : {QSizeF(1440, 900), QSizeF(1280, 1024), QSizeF(1121, 759), QSizeF(2560, 1440)}) {
        SCOPED_TRACE(screen.width());
        const QRectF border = DeskLayout::fullBorderFrame(screen);
        const QRectF player = DeskLayout::fullPlayerArea(DeskLayout::fullScreenScale(screen)).translated(border.topLeft());
        const QRectF navigator = DeskLayout::fullNavigatorItemFrame(screen);
        const QRectF files = DeskLayout::fullFilesItemFrame(screen);
        EXPECT_NEAR(navigator.top() + navigator.height(), player.top() + player.height(), 1e-9);
        EXPECT_LT(files.top() + files.height(), navigator.top());
        EXPECT_GE(files.top(), player.top());
        for (const QRectF& tab : {navigator, files}) {
            EXPECT_EQ(tab.left(), border.left());
            EXPECT_LT(tab.right(), player.left());
            EXPECT_GT(tab.height(), 3 * tab.width()) << "room for a title running up it";
        }
    }
}

// A column in a margin of the board: centred clear of the side windows' tabs where the margin holds it so,
// else centred up to the board's edge (a view the side windows narrowed has no tabs in it), else against the
// page; never over it.
TEST(DeskLayoutTest, AColumnStandsInItsMarginAndNeverOnThePage)
{
    const struct {
        const char* what;
        DeskLayout::FullMargins margins;
        double tools, strip;
    } cases[] = {
        {"room clear of the tabs", {0, 25, 185, 985, 1125, 1150}, 45, 995},
        {"room up to the board's edge only", {0, 25, 130, 781, 887, 912}, 5, 786.5},
        {"too narrow for the column", {10, 25, 120, 800, 900, 910}, 0, 800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(DeskLayout::leftColumnX(c.margins, 120), c.tools);
        EXPECT_DOUBLE_EQ(DeskLayout::rightColumnX(c.margins, 120), c.strip);
    }
}

// The board is the panel scaled to the view where the panel's margins hold the columns; a view too narrow for
// that (a small screen, side windows out) gets a board of its own width, whose page gives the columns the room
// they need. Either way the page keeps the drawing's shape and its top margin, and the board holds the title
// bar, the columns and the page whole.
TEST(DeskLayoutTest, ABoardTooNarrowForItsColumnsGivesThemThePagesWidth)
{
    const struct {
        const char* what;
        QSizeF view;
        bool scaledPanel;
    } cases[] = {
        {"1366 x 768 under its menu bar, between the side windows' tabs", {1316, 744}, true},
        {"1440 x 900", {1390, 876}, true},
        {"1920 x 1080", {1870, 1056}, true},
        {"the panel's own size", {1121, 759}, true},
        {"1024 x 768", {974, 744}, false},
        {"1024 x 768, the navigator out", {756, 744}, false},
        {"1280 x 720", {1230, 696}, false},
        {"1280 x 720, the navigator and the layer panel out", {825, 696}, false},
        {"1366 x 768, the navigator and the layer panel out", {911, 744}, false},
    };
    const double column = DeskLayout::kColumnWidth;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DeskLayout::FullBoard board = DeskLayout::fullBoard(c.view);
        const double s = DeskLayout::fullScreenScale(c.view);
        if (c.scaledPanel) {
            EXPECT_NEAR(board.border.width(), 1121 * s, 1e-9);
            EXPECT_NEAR(board.border.x() * 2 + board.border.width(), c.view.width(), 1e-9) << "centred";
            EXPECT_EQ(board.page, DeskLayout::fullPlayerArea(s).translated(board.border.topLeft()));
        } else {
            EXPECT_EQ(board.border.x(), 0);
            EXPECT_EQ(board.border.width(), c.view.width());
            EXPECT_LT(board.page.width(), 800 * board.scale + 1e-9);
        }
        EXPECT_NEAR(board.page.width() / board.page.height(), 4.0 / 3.0, 1e-9);
        EXPECT_GE(board.page.width(), DeskLayout::kLeastPaperWidth);
        EXPECT_NEAR(board.border.y() + 729 * board.scale - (board.page.y() + board.page.height()), 64 * board.scale, 1e-9)
            << "the page keeps the panel's top margin";
        EXPECT_LE(board.border.y() + board.border.height(), c.view.height());
        EXPECT_TRUE(board.border.contains(board.page));
        EXPECT_TRUE(board.border.contains(DeskLayout::titleBarFrame(true, c.view, DeskLayout::kTitleBarSize)));
        const DeskLayout::FullMargins margins = DeskLayout::fullMargins(c.view);
        const double tools = DeskLayout::leftColumnX(margins, column);
        const double strip = DeskLayout::rightColumnX(margins, column);
        EXPECT_GE(tools, margins.leftClear);
        EXPECT_LE(tools + column, margins.pageLeft - 4);
        EXPECT_GE(strip, margins.pageRight + 4);
        EXPECT_LE(strip + column, margins.rightClear);
    }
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

// Out of full screen the window is as it was: at its frame, or maximised again (where Qt's own way back would
// leave it at the frame it had before it was maximised).
TEST_F(EditorFullScreenTest, FullScreenAndBackGivesTheWindowItsStateAndFrameExactly)
{
    bind();
    QWidget* window = editor->view()->window();
    // A frame well inside the screen, so that only the way back can move it.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = screen.adjusted(screen.width() / 8 + 3, screen.height() / 6, -screen.width() / 8, -screen.height() / 7);
    window->setGeometry(frame);
    window->show();
    ASSERT_TRUE(waitUntil([&] { return window->geometry() == frame; }));
    for (const bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "maximised" : "at its frame");
        if (maximised)
            window->showMaximized();
        ASSERT_TRUE(waitUntil([&] { return window->isMaximized() == maximised && (window->geometry() == frame) != maximised; }));
        const QRect before = window->geometry();

        editor->outlets().zoomMaxBtn->click();
        ASSERT_TRUE(waitUntil([&] { return editor->isFullScreen() && !editor->fullContentView()->isHidden(); }));
        EXPECT_TRUE(window->isFullScreen());
        EXPECT_EQ(editor->savedWindowFrame(), frame);
        EXPECT_TRUE(model.extenDataModel()->isFullScreen()) << "the views that read the preference see it";

        editor->zoomMax();
        ASSERT_TRUE(waitUntil([&] { return !editor->isFullScreen() && editor->fullContentView()->isHidden(); }));
        EXPECT_FALSE(window->isFullScreen());
        EXPECT_TRUE(waitUntil([&] { return window->isMaximized() == maximised && window->geometry() == before; }))
            << window->geometry().width() << " x " << window->geometry().height();
        EXPECT_FALSE(model.extenDataModel()->isFullScreen());
    }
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
    const PageSliderTrack track = PageSlider::track(true, player, screen);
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

TEST_F(EditorFullScreenTest, TheSideWindowsHandlesShowWhileTheirWindowsAreAwayAndCallThemIn)
{
    bind();
    editor->view()->resize(1440, 900);
    editor->changeToFullScreen(true, false);
    const ModelViewOutlets& o = editor->outlets();
    QWidget* desk = editor->view();
    EXPECT_EQ(yUp(o.fullPicItem), QRectF(0, 0, 1240, o.fullPicItem->height()));
    EXPECT_EQ(o.fullNavigatorItem->geometry(),
              SpecGeometry::toQt(DeskLayout::fullNavigatorItemFrame(QSizeF(1440, 900)), 900).toRect());
    EXPECT_EQ(o.fullFilesItem->geometry(),
              SpecGeometry::toQt(DeskLayout::fullFilesItemFrame(QSizeF(1440, 900)), 900).toRect());
    // In full screen the layer's handles stand in for the desk's own buttons of the managers.
    for (QWidget* item : {o.fullFilesItem, o.fullPicItem, o.fullNavigatorItem})
        EXPECT_TRUE(item->isVisibleTo(desk)) << item->objectName().toStdString();
    EXPECT_FALSE(editor->fileButton()->isVisibleTo(desk));
    EXPECT_FALSE(editor->picButton()->isVisibleTo(desk));
    EXPECT_EQ(o.fullFilesTF->text(), QStringLiteral("Projects"));
    EXPECT_EQ(o.fullNavigatorTF->text(), QStringLiteral("Navigator"));

    // A click on a handle asks the shell for its manager, or slides the navigator in and out.
    NoticeSpy files(kShowFileManagerNotification);
    NoticeSpy frames(kShowPicManagerNotification);
    o.fullFilesBtn->click();
    o.fullPicBtn->click();
    EXPECT_EQ(files.notices.size(), 1);
    EXPECT_EQ(frames.notices.size(), 1);
    const bool navigatorShown = editor->isNavigatorExpression();
    o.fullNavigatorBtn->click();
    EXPECT_EQ(editor->isNavigatorExpression(), !navigatorShown);
    o.fullNavigatorBtn->click();
    EXPECT_EQ(editor->isNavigatorExpression(), navigatorShown);

    // The strips' handles go while their strips are in, and come back when they go.
    const struct {
        QWidget* item;
        std::function<void(bool)> show;
    } strips[] = {{o.fullFilesItem, [&](bool shown) { editor->setIsFileViewExpression(shown); }},
                  {o.fullPicItem, [&](bool shown) { editor->setIsPicViewExpression(shown); }}};
    for (const auto& strip : strips) {
        strip.show(true);
        EXPECT_TRUE(strip.item->isHidden()) << strip.item->objectName().toStdString();
        strip.show(false);
        EXPECT_FALSE(strip.item->isHidden()) << strip.item->objectName().toStdString();
    }

    // Back on the desk the desk's buttons are the way to the managers again.
    editor->changeToFullScreen(false, false);
    EXPECT_TRUE(editor->fileButton()->isVisibleTo(desk));
    EXPECT_TRUE(editor->picButton()->isVisibleTo(desk));
    EXPECT_FALSE(o.fullFilesItem->isVisibleTo(desk));
}

// On every screen from 1024 x 768 up, every control of the full-screen board lies on the screen, none on
// another, none on the page and none under the tabs the tucked-away side windows keep at the screen's edges;
// the swatch bar, drawn smaller where the board's margin is narrow, keeps swatches a finger can hit.
TEST_F(EditorFullScreenTest, EveryControlOfTheBoardLiesOnTheScreenClearOfTheOthersAndOfTheSideTabs)
{
    bind();
    const ModelViewOutlets& o = editor->outlets();
    QWidget* desk = editor->view();
    // The desk lies under the window's menu bar, which full screen keeps.
    constexpr int kMenuBar = 20;
    const auto onScreen = [&](const QWidget* widget) {
        return QRect(widget->mapTo(desk, QPoint(0, kMenuBar)), widget->size());
    };
    const auto parts = [](const QWidget* parent) { return parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly); };
    const auto* strip = desk->findChild<QWidget*>(QStringLiteral("deskStrip"));
    const auto* column = desk->findChild<QWidget*>(QStringLiteral("deskToolColumn"));
    const QWidget* palette = o.fullToolsVC->view();
    ASSERT_TRUE(strip && column);
    // Shown, so that the columns' layouts place their parts.
    desk->show();
    for (const QSize screen : {QSize(1024, 768), QSize(1152, 864), QSize(1280, 800), QSize(1366, 768), QSize(1440, 900),
                               QSize(1600, 1000), QSize(1920, 1080)}) {
        SCOPED_TRACE(testing::Message() << screen.width() << " x " << screen.height());
        desk->resize(screen - QSize(0, kMenuBar));
        editor->changeToFullScreen(true, false);
        QApplication::processEvents();

        QList<std::pair<QString, QRect>> controls;
        const auto add = [&](const QWidget* widget) {
            if (widget->isVisibleTo(desk))
                controls.append({widget->objectName() + widget->accessibleName(), onScreen(widget)});
        };
        for (const QWidget* part : parts(strip) + parts(column) + parts(palette)) {
            if (part != palette)
                add(part);
        }
        for (const QWidget* widget : {editor->titleBar(), static_cast<QWidget*>(o.slideBar), static_cast<QWidget*>(o.fullRollView),
                                      editor->fColorSelectVC()->view(), static_cast<QWidget*>(editor->brushChooser()), o.fullNavigatorItem,
                                      o.fullFilesItem, o.fullPicItem, o.drawContentView})
            add(widget);
        // The tucked-away side windows' tabs: the navigator's and the project strip's at the left edge, the
        // layer panel's at the right.
        const QSizeF size(screen);
        const QRect whole(QPoint(0, 0), screen);
        for (const QRectF& tab : {SideWindowLayout::navigatorFrame(size, false), SideWindowLayout::projectStripFrame(size, false),
                                  SideWindowLayout::layerPanelFrame(size, false, true)})
            controls.append({QStringLiteral("side tab"), SpecGeometry::toQt(tab, size.height()).toRect() & whole});

        ASSERT_GT(controls.size(), 30);
        EXPECT_GE(editor->fColorSelectVC()->colorSelectView(0)->width(), 20);
        for (qsizetype i = 0; i < controls.size(); ++i) {
            const auto& [name, rect] = controls[i];
            EXPECT_TRUE(whole.contains(rect)) << name.toStdString() << " leaves the screen";
            for (qsizetype j = 0; j < i; ++j)
                EXPECT_FALSE(rect.intersects(controls[j].second))
                    << name.toStdString() << " lies on " << controls[j].first.toStdString();
        }
    }
}

}  // namespace
