// The page rollers and the background tags: each mode shows its own, in its place; the rollers turn pages
// through the editor and follow every page change; the tags follow the mode, the project's background and
// its switch.

#include "EditorFixture.h"

#include "editor/DeskLayout.h"
#include "editor/PageSlider.h"
#include "panels/BackgroundManagerVC.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "panels/LayType.h"
#include "panels/RollView.h"
#include "platform/NotificationNames.h"
#include "platform/Resources.h"

#include <functional>
#include <tuple>

namespace {

// The board cuts off what its children reach over its edge, so the roller stands whole on it wherever it goes.
TEST(DeskLayoutTest, TheFullScreenRollerStandsWholeOnThePanelAtThePageSlidersEnd)
{
    const QSizeF roller(RollView::kWidth, RollView::kHeight);
    const struct {
        QSizeF view;
        bool marginHoldsIt;
    } cases[] = {
        {{1024, 768}, true},
        {{1121, 759}, true},
        {{1280, 800}, true},
        {{1440, 900}, true},
        {{1920, 1080}, true},
        {{2560, 1440}, true},
        // 1366 x 768 under its menu bar, then with the navigator and the layer panel out.
        {{1366, 744}, false},
        {{911, 744}, false},
        // 1600 x 1000 and 1920 x 1080 with both out.
        {{1145, 976}, true},
        {{1465, 1056}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.view.width() << " x " << c.view.height());
        const DeskLayout::FullBoard board = DeskLayout::fullBoard(c.view);
        const QRectF& border = board.border;
        const QRectF& player = board.page;
        const PageSliderTrack track = PageSlider::track(true, player, c.view);
        const QRectF frame = DeskLayout::fullRollerFrame(c.view, roller);
        EXPECT_EQ(frame.size(), roller);
        EXPECT_GE(frame.left(), track.x0 + track.length);
        EXPECT_TRUE(border.contains(frame));
        EXPECT_FALSE(frame.intersects(player)) << "on the page";
        // y-up: a rectangle's "bottom" is its top edge. The margin above the page holds the roller where it is
        // high enough; lower, the roller hangs from the panel's top edge beside the page.
        EXPECT_EQ(border.bottom() - player.bottom() >= roller.height(), c.marginHoldsIt);
        if (c.marginHoldsIt)
            EXPECT_GE(frame.top(), player.bottom());
        else
            EXPECT_DOUBLE_EQ(frame.bottom(), border.bottom());
        // The strip beside the page gives way under the roller only where the roller reaches down over it.
        const double width = DesktopViewController::kColumnWidth;
        const QRectF strip = DeskLayout::fullStripFrame(
            player, DeskLayout::rightColumnX(DeskLayout::fullMargins(c.view), width), width, frame, border.y());
        EXPECT_FALSE(strip.intersects(frame));
        EXPECT_DOUBLE_EQ(strip.top(), border.y());
        if (c.marginHoldsIt)
            EXPECT_DOUBLE_EQ(strip.bottom(), player.bottom());
        else
            EXPECT_DOUBLE_EQ(strip.bottom(), frame.top());
    }
}

// A strip beside the page reaches from its foot up to the page's top unless the roller reaches down over it.
TEST(DeskLayoutTest, TheStripGivesWayOnlyToARollerOverItsColumn)
{
    const QRectF page(100, 50, 800, 600);
    const struct {
        const char* what;
        QRectF roller;
        double top;
    } cases[] = {
        {"above the page", {950, 660, 60, 64}, 650},
        {"reaching down over the column", {950, 620, 60, 64}, 620},
        {"reaching down beside the column", {1100, 620, 60, 64}, 650},
        {"touching the column's edge", {1020, 620, 60, 64}, 650},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DeskLayout::fullStripFrame(page, 900, 120, c.roller, 20), QRectF(900, 20, 120, c.top - 20));
    }
}

class EditorRollersTest : public EditorFixture {
protected:
    QRect onDesk(const QWidget* widget) const
    {
        return {widget->mapTo(editor->view(), QPoint(0, 0)), widget->size()};
    }
    // A library background in the project, announced as the background manager announces it.
    void chooseLibraryBackground()
    {
        ASSERT_TRUE(project->setCurBackgroundName(model.backgroundLibrary().createEmptyBackground(false)));
        project->setBackgroundOpen(true);
        NotificationCenter::defaultCenter().postNotification(kFileManagerBackgroundUpdateNotification);
    }
};

TEST_F(EditorRollersTest, EachModeShowsItsOwnRollerWhichTurnsPagesAndBothFollowThePage)
{
    growTo(5);
    bind();
    editor->view()->resize(1440, 900);
    editor->gotoPage(2);
    const ModelViewOutlets& o = editor->outlets();
    QWidget* desk = editor->view();
    const QWidget* woodRoller = desk->findChild<QWidget*>(QStringLiteral("pageRollView"));
    ASSERT_TRUE(woodRoller);
    for (const auto& [full, roller, other] : {std::tuple(true, o.fullRollView, o.rollView),
                                              std::tuple(false, o.rollView, o.fullRollView)}) {
        SCOPED_TRACE(full ? "full screen" : "desk");
        editor->changeToFullScreen(full, false);
        EXPECT_TRUE(roller->isVisibleTo(desk));
        EXPECT_FALSE(other->isVisibleTo(desk));
        EXPECT_EQ(woodRoller->isVisibleTo(desk), !full) << "the roller painted on the desk's wood";
        const qint64 page = editor->cuPage();
        roller->rollForwardBtn()->click();
        EXPECT_EQ(editor->cuPage(), page + 1);
        roller->rollBackBtn()->click();
        roller->rollBackBtn()->click();
        EXPECT_EQ(editor->cuPage(), page - 1);
        editor->buttonPressed(o.lastFrameBtn);
        for (const RollView* each : {roller, other})
            EXPECT_EQ(each->labelText(), QStringLiteral("005/005"));
        editor->gotoPage(2);
    }
    // The board's roller stands whole on it, clear of the page, the title bar and the strip's buttons, on a board
    // whose margin above the page holds it and on one the side windows have narrowed (1366 x 768 with the
    // navigator and the layer panel out), where the strip gives way under it and still holds its buttons.
    editor->changeToFullScreen(true, false);
    const QWidget* strip = desk->findChild<QWidget*>(QStringLiteral("deskStrip"));
    ASSERT_NE(strip, nullptr);
    for (const QSize view : {QSize(1440, 900), QSize(911, 744)}) {
        SCOPED_TRACE(view.width());
        desk->resize(view);
        editor->updateContentView();
        const QRect roller = onDesk(o.fullRollView);
        EXPECT_TRUE(o.fullBorderView->geometry().contains(roller));
        for (const QWidget* control : {static_cast<QWidget*>(o.drawContentView), editor->titleBar(),
                                       static_cast<QWidget*>(o.pageMark), static_cast<QWidget*>(o.playBtn)})
            EXPECT_FALSE(roller.intersects(onDesk(control))) << control->objectName().toStdString();
        EXPECT_GE(strip->height(), strip->minimumSizeHint().height());
    }
}

TEST_F(EditorRollersTest, TheRollersTakeATurnExactlyWhereTheStepButtonsTakeAPress)
{
    growTo(3);
    bind();
    editor->gotoPage(2);
    const ModelViewOutlets& o = editor->outlets();
    const struct {
        const char* what;
        std::function<void()> step;
        bool enabled;
    } modes[] = {
        {"editing", [] {}, true},
        {"playing", [&] { editor->setState(EditorStatePlaying); }, true},
        {"editing a background",
         [&] {
             editor->setState(EditorStateEditing);
             beginBackgroundEditing();
         },
         false},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.what);
        m.step();
        ASSERT_EQ(o.stepForward->isEnabled(), m.enabled);
        for (RollView* roller : {o.rollView, o.fullRollView})
            EXPECT_EQ(roller->isEnabled(), m.enabled);
    }
}

TEST_F(EditorRollersTest, TheBackgroundTagsFollowTheModeTheProjectsBackgroundAndItsSwitch)
{
    growTo(2);
    bind();
    const ModelViewOutlets& o = editor->outlets();
    const QImage library = Resources::image(QStringLiteral("background_tag01.png"));
    const QImage editing = Resources::image(QStringLiteral("background_tag02.png"));
    ASSERT_FALSE(library.isNull());
    ASSERT_NE(library, editing);
    const struct {
        const char* what;
        std::function<void()> step;
        bool shown;
        const QImage* image;
    } steps[] = {
        {"a project without a background", [] {}, false, nullptr},
        {"a colour background is no library background",
         [&] {
             ASSERT_TRUE(project->setCurBackgroundColor(QColor(Qt::green)));
             project->setBackgroundOpen(true);
             NotificationCenter::defaultCenter().postNotification(kFileManagerBackgroundUpdateNotification);
         },
         false, nullptr},
        {"switched off and on again, a colour background still has no tag",
         [&] {
             o.openBackgroundBtn->click();
             o.openBackgroundBtn->click();
         },
         false, nullptr},
        {"a library background", [&] { chooseLibraryBackground(); }, true, &library},
        {"switched off", [&] { o.openBackgroundBtn->click(); }, false, &library},
        {"switched on again", [&] { o.openBackgroundBtn->click(); }, true, &library},
        {"playing leaves the tags as they were", [&] { editor->setState(EditorStatePlaying); }, true, &library},
        {"editing a background",
         [&] {
             editor->setState(EditorStateEditing);
             beginBackgroundEditing();
         },
         true, &editing},
        // The canvas stands for the background being edited, so the project's switch, which the layer
        // panel's eyes report, does not take the tag away.
        {"the layer panel's eye while editing",
         [&] { editor->layerViewControllerDidUpdateVisableStatus(o.fullLayerVC, false, LayTypeBackground); }, true,
         &editing},
    };
    QWidget* desk = editor->view();
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.step();
        for (const bool full : {true, false}) {
            SCOPED_TRACE(full ? "full screen" : "desk");
            editor->changeToFullScreen(full, false);
            ImageView* tag = full ? o.fullBGStateMark : o.bgStateMark;
            ImageView* other = full ? o.bgStateMark : o.fullBGStateMark;
            EXPECT_EQ(tag->isVisibleTo(desk), s.shown);
            EXPECT_FALSE(other->isVisibleTo(desk));
            if (s.image) {
                EXPECT_EQ(tag->image(), *s.image);
            }
        }
    }
}

TEST_F(EditorRollersTest, EachTagHangsBesideTheBackgroundsButtonsClearOfThePage)
{
    bind();
    chooseLibraryBackground();
    const ModelViewOutlets& o = editor->outlets();
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full screen" : "desk");
        editor->changeToFullScreen(full, false);
        const QRect tag = onDesk(full ? o.fullBGStateMark : o.bgStateMark);
        const QRect button = onDesk(o.backgroundBtn);
        const QRect paper = onDesk(o.drawContentView);
        EXPECT_GT(tag.left(), paper.right());
        EXPECT_LT(tag.right(), button.left());
        EXPECT_TRUE(tag.contains(QPoint(tag.center().x(), button.center().y()))) << "level with the button";
        // It only tells: a press there is the desk's, which closes the pop-ups as a press on the desk does.
        ImageView* mark = full ? o.fullBGStateMark : o.bgStateMark;
        EXPECT_EQ(editor->view()->childAt(tag.center()), mark) << "the pointer finds it, for its tool tip";
        EXPECT_FALSE(mark->toolTip().isEmpty());
        NoticeSpy touched(kDesktopBaseViewDidTouchNotification);
        sendMouse(mark, QEvent::MouseButtonPress, QPointF(5, 20));
        sendMouse(mark, QEvent::MouseButtonRelease, QPointF(5, 20));
        EXPECT_EQ(touched.notices.size(), 1);
    }
}

}  // namespace
