// The mouse on the desk: which painted control a press lands on, the page roller, the knobs, the pop-ups
// closed by a touch, and the empty desk that moves the window.

#include "EditorFixture.h"

#include "editor/BrushKnobPanel.h"
#include "editor/DeskHitTest.h"
#include "editor/DeskLayout.h"
#include "editor/PageSlider.h"
#include "media/PTPreView.h"
#include "model/ExtenDataModel.h"
#include "panels/ImageView.h"
#include "panels/Slider.h"
#include "platform/NotificationNames.h"
#include "platform/Resources.h"
#include "platform/SpecGeometry.h"

#include <QMouseEvent>
#include <QWindow>

namespace {

TEST(DeskHitTestTest, PressesLandOnTheShownControlTheirRectanglesHold)
{
    // A desk 640 points wide: the size bar is (555, 195, 14, 100), the opacity bar (533, 195, 14, 100), the
    // page slider (100, 340, 442, 14); in full screen the slider follows the page on the board (1600 wide:
    // u = 2).
    const QRectF page(420, 180, 1600, 1200);
    const DeskControlsShown all{QRectF(10, 10, 24, 47), true, true};
    const DeskControlsShown none{};
    const struct {
        QPointF point;
        bool fullScreen;
        DeskControlsShown shown;
        DeskControl expected;
    } rows[] = {
        {{555, 195}, false, all, DeskControl::SizeBar},  // the left and bottom edges hold
        {{568.9, 294.9}, false, all, DeskControl::SizeBar},
        {{569, 250}, false, all, DeskControl::None},  // the right edge does not
        {{560, 295}, false, all, DeskControl::None},  // nor the top
        {{554.9, 250}, false, all, DeskControl::None},
        {{533, 195}, false, all, DeskControl::OpacityBar},
        {{546.9, 294.9}, false, all, DeskControl::OpacityBar},
        {{100, 340}, false, all, DeskControl::PageSlider},
        {{541.9, 353.9}, false, all, DeskControl::PageSlider},
        {{542, 345}, false, all, DeskControl::None},
        {{10, 10}, false, all, DeskControl::Roller},
        {{33.9, 56.9}, false, all, DeskControl::Roller},
        {{34, 30}, false, all, DeskControl::None},
        // Controls the desk does not show take no press.
        {{560, 250}, false, none, DeskControl::None},
        {{300, 345}, false, none, DeskControl::None},
        {{20, 20}, false, none, DeskControl::None},
        // In full screen the slider stands at (100 + 236, 50 + 1336, 1768, 56) whatever the desk's width.
        {{336, 1386}, true, all, DeskControl::PageSlider},
        {{2103.9, 1441.9}, true, all, DeskControl::PageSlider},
        {{2104, 1400}, true, all, DeskControl::None},
        {{300, 345}, true, all, DeskControl::None},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.point.x() << ", " << row.point.y() << (row.fullScreen ? " full" : ""));
        EXPECT_EQ(DeskHitTest::controlAt(row.point, QSizeF(640, 375), row.fullScreen, page, row.shown), row.expected);
    }
    EXPECT_EQ(DeskHitTest::sizeBarRect(640), QRectF(555, 195, 14, 100));
}

TEST(DeskHitTestTest, TheRollerTurnsAPageOnlyPastTenPoints)
{
    const QPointF start(20, 100);
    const struct {
        double dy;  // y-up: positive is upwards
        std::optional<bool> forward;
    } rows[] = {{11, false}, {10, std::nullopt}, {0, std::nullopt}, {-10, std::nullopt}, {-11, true}, {-300, true}};
    for (const auto& row : rows)
        EXPECT_EQ(DeskHitTest::rollerPagesForward(start, start + QPointF(5, row.dy)), row.forward) << row.dy;
}

// The desk with the window system's move recorded.
class MovingDesk : public DesktopViewController {
public:
    using DesktopViewController::DesktopViewController;
    int windowMoves = 0;

protected:
    bool startWindowMove() override
    {
        ++windowMoves;
        return true;
    }
};

class EditorDeskMouseTest : public EditorFixture {
protected:
    void bindMovingDesk()
    {
        auto made = std::make_unique<MovingDesk>(model, undo);
        desk = made.get();
        editor = std::move(made);
        editor->view()->resize(1280, 750);
        editor->layOutDesk(QRect(100, 100, 800, 600));
        editor->currentDataModelUpdataNotification();
    }

    // A mouse event at a y-up desk point, sent to the desk view as a press there would reach it.
    void mouse(QEvent::Type type, QPointF deskPoint)
    {
        QWidget* view = editor->view();
        const QPointF at = SpecGeometry::toQt(deskPoint, view->height());
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }
    void drag(QPointF from, QPointF to)
    {
        mouse(QEvent::MouseButtonPress, from);
        mouse(QEvent::MouseMove, (from + to) / 2);
        mouse(QEvent::MouseMove, to);
        mouse(QEvent::MouseButtonRelease, to);
    }
    QPointF rollerCentre() const
    {
        const QWidget* roller = editor->pageRollView();
        return SpecGeometry::fromQt(QRectF(roller->geometry()), editor->view()->height()).center();
    }

    MovingDesk* desk = nullptr;
};

TEST_F(EditorDeskMouseTest, TheRollerTurnsOnePageByADragUpOrDownAndStandsAgain)
{
    growTo(3);
    bindMovingDesk();
    ASSERT_TRUE(editor->pageRollView()->isVisibleTo(editor->view()));
    const QImage standing = Resources::image(QStringLiteral("desktop_Roller01.png"));
    ASSERT_EQ(editor->pageRollView()->image(), standing);
    ASSERT_EQ(editor->cuPage(), 3);
    const QPointF c = rollerCentre();

    // Upwards by 11: the wheel shows it turning back while held, and one page back at the release.
    mouse(QEvent::MouseButtonPress, c);
    mouse(QEvent::MouseMove, c + QPointF(0, 11));
    EXPECT_EQ(editor->pageRollView()->image(), Resources::image(QStringLiteral("desktop_Roller02.png")));
    mouse(QEvent::MouseButtonRelease, c + QPointF(0, 11));
    EXPECT_EQ(editor->cuPage(), 2);
    EXPECT_EQ(editor->pageRollView()->image(), standing);

    drag(c, c - QPointF(0, 11));
    EXPECT_EQ(editor->cuPage(), 3) << "downwards: one page on";
    drag(c, c - QPointF(0, 10));
    EXPECT_EQ(editor->cuPage(), 3) << "10 points turn nothing";
    EXPECT_EQ(editor->pageRollView()->image(), standing);
    EXPECT_EQ(desk->windowMoves, 0) << "a drag on the roller never moves the window";
}

TEST_F(EditorDeskMouseTest, APressOnTheDeskClosesPopUpsAndADragOnTheEmptyDeskMovesTheWindow)
{
    bindMovingDesk();
    NoticeSpy touches(kDesktopBaseViewDidTouchNotification);
    const QPointF empty(30, 30);  // bare wood in the bottom-left corner

    // A click moves nothing; a drag hands the window to the window system once.
    mouse(QEvent::MouseButtonPress, empty);
    EXPECT_EQ(touches.notices.size(), 1);
    EXPECT_TRUE(editor->isMove());
    mouse(QEvent::MouseButtonRelease, empty);
    EXPECT_FALSE(editor->isMove());
    EXPECT_EQ(desk->windowMoves, 0);
    drag(empty, empty + QPointF(40, 40));
    EXPECT_EQ(desk->windowMoves, 1);
    EXPECT_FALSE(editor->isMove()) << "the window system has the gesture and its release";
    EXPECT_EQ(touches.notices.size(), 2);

    // While the clip tool draws, a press on the desk starts nothing and its release clears the flag.
    editor->brushKnobs()->show();
    const qint64 size = editor->outlets().drawView->brushSize();
    model.extenDataModel()->setDrawTool(true);
    drag(empty, empty + QPointF(40, 40));
    EXPECT_EQ(desk->windowMoves, 1);
    EXPECT_EQ(touches.notices.size(), 2);
    EXPECT_FALSE(model.extenDataModel()->drawTool());
    // Likewise while the speed bar is being dragged: the release ends that drag.
    editor->outlets().fpsSliderBar->setIsChanging(true);
    drag(QPointF(1124, 400), QPointF(1124, 580));
    EXPECT_FALSE(editor->outlets().fpsSliderBar->isChanging());
    EXPECT_EQ(editor->outlets().drawView->brushSize(), size);
}

TEST_F(EditorDeskMouseTest, TheKnobsFollowADragOnTheirBarsOnlyWhileTheDeskShowsThem)
{
    bindMovingDesk();
    Quartz2DDrawView* canvas = editor->outlets().drawView;
    const qint64 size = canvas->brushSize();
    // Hidden (the palette's sliders stand for them on today's desk): a press there is bare wood.
    drag(QPointF(1124, 400), QPointF(1124, 580));
    EXPECT_EQ(canvas->brushSize(), size);
    EXPECT_EQ(desk->windowMoves, 1);

    editor->brushKnobs()->show();
    drag(QPointF(1124, 400), QPointF(1124, 620));
    EXPECT_EQ(canvas->brushSize(), 128) << "dragged past the top: the largest size";
    EXPECT_FALSE(editor->sizeBarMove());
    drag(QPointF(1080, 580), QPointF(1080, 300));
    EXPECT_FLOAT_EQ(static_cast<float>(canvas->brushAlpha()), 0.1f) << "dragged past the bottom: the faintest";
    EXPECT_FALSE(editor->opacityBarMove());
    EXPECT_EQ(desk->windowMoves, 1);
}

TEST_F(EditorDeskMouseTest, TheKnobDraggedAndTheTrackPressedGoToTheSamePageInBothModes)
{
    growTo(9);
    bindMovingDesk();
    QWidget* view = editor->view();
    const ModelViewOutlets& o = editor->outlets();
    // Sent to the window, a press finds the widget under it as the window system's press does: the knob
    // and the board let it through to the desk.
    view->show();
    ASSERT_TRUE(view->windowHandle());
    const auto send = [&](QEvent::Type type, QPointF deskPoint) {
        const QPointF at = SpecGeometry::toQt(deskPoint, view->height());
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view->windowHandle(), &event);
    };
    const struct {
        bool fullScreen;
        double share;  // where the drag ends along the track
        qint64 page;
    } rows[] = {{false, 1.0, 9}, {false, 0.55, 5}, {false, 0.0, 1}, {true, 1.0, 9}, {true, 0.55, 5}, {true, 0.0, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << (row.fullScreen ? "full screen " : "desk ") << row.share);
        if (row.fullScreen != editor->isFullScreen()) {
            view->resize(row.fullScreen ? QSize(1440, 900) : QSize(1280, 750));
            editor->changeToFullScreen(row.fullScreen, false);
        }
        const QSizeF area(view->size());
        const PageSliderTrack track = PageSlider::track(row.fullScreen, DeskLayout::fullBoard(area).page, area);
        // The track's right edge itself is not the track's.
        const QPointF end(track.x0 + row.share * (track.length - 1), track.y + 5);
        for (const bool byKnob : {true, false}) {
            SCOPED_TRACE(byKnob ? "the knob dragged" : "the track pressed");
            editor->gotoPage(3);
            editor->updateContentView();
            const QPointF knob = SpecGeometry::fromQt(QRectF(o.slideBar->geometry()), view->height()).center();
            send(QEvent::MouseButtonPress, byKnob ? knob : end);
            EXPECT_TRUE(editor->preSliderBarMove());
            send(QEvent::MouseMove, end);
            EXPECT_EQ(editor->cuPage(), 3) << "the page changes only at the release";
            EXPECT_FALSE(o.preView->isHidden()) << "the preview shows the page under the knob";
            send(QEvent::MouseButtonRelease, end);
            EXPECT_EQ(editor->cuPage(), row.page);
            EXPECT_FALSE(editor->preSliderBarMove());
            EXPECT_TRUE(o.preView->isHidden());
        }
    }
    EXPECT_EQ(desk->windowMoves, 0);
}

}  // namespace
