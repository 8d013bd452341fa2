// The zoom navigator: its arithmetic in the layout's y-up numbers with its clamps, the mark and slider
// drags as reports, the zoom-mode keys and clicks, and the notices it follows.

#include "OwnLibrary.h"

#include "model/EditorSession.h"
#include "model/PTDataModel.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/UserDefaults.h"
#include "panels/ImageButton.h"
#include "panels/NavigatorGeometry.h"
#include "panels/NavigatorViewController.h"
#include "panels/NavigatorViewControllerDelegate.h"
#include "panels/WindowIndex.h"
#include "panels/WindowManager.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace NavigatorGeometry;

TEST(NavigatorGeometryTest, ScalesDegreesAndTheKnob)
{
    const struct {
        float scale, clamped;
        float knob;  // on a 128-wide box with a 20-wide knob
    } cases[] = {{0.5f, 1, 0}, {1, 1, 0}, {1.5f, 1.5f, 54}, {2, 2, 108}, {3, 2, 108}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        EXPECT_FLOAT_EQ(clampedScale(c.scale), c.clamped);
        EXPECT_FLOAT_EQ(knobX(c.scale, 128, 20), c.knob);
    }
    // The slider's point: the knob's centre travels from half a knob to the box's end less half a knob.
    EXPECT_FLOAT_EQ(*scaleAtSliderPoint(10, 128, 20), 1);
    EXPECT_FLOAT_EQ(*scaleAtSliderPoint(-50, 128, 20), 1);
    EXPECT_FLOAT_EQ(*scaleAtSliderPoint(64, 128, 20), 1.5f);
    EXPECT_FLOAT_EQ(*scaleAtSliderPoint(500, 128, 20), 2);
    EXPECT_FALSE(scaleAtSliderPoint(10, 20, 20)) << "a knob that fills the box has no travel";

    // The zoom buttons step a tenth of a degree and stop at the ends.
    EXPECT_FALSE(zoomInScale(1.0f));
    EXPECT_FLOAT_EQ(*zoomInScale(1.05f) * *zoomInScale(1.05f), 1.0f);
    EXPECT_FLOAT_EQ(*zoomInScale(2.0f) * *zoomInScale(2.0f), 1.9f);
    EXPECT_FALSE(zoomOutScale(4.0f));
    EXPECT_FLOAT_EQ(*zoomOutScale(3.95f) * *zoomOutScale(3.95f), 4.0f);
}

TEST(NavigatorGeometryTest, MarksFollowTheCanvasAndStayInside)
{
    const QSizeF area(168, 126);
    // A canvas twice the viewport at the viewport's origin: half the page from its bottom-left, 400 %.
    const std::optional<MarkAndScale> twice = markForCanvas(QRectF(0, 0, 1600, 1200), QRectF(0, 0, 800, 600), area);
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->mark, QRectF(0, 0, 84, 63));
    EXPECT_FLOAT_EQ(twice->scale, 2);
    // Panned to its top-right.
    EXPECT_EQ(markForCanvas(QRectF(-800, -600, 1600, 1200), QRectF(0, 0, 800, 600), area)->mark, QRectF(84, 63, 84, 63));
    EXPECT_FALSE(markForCanvas(QRectF(0, 0, 0, 600), QRectF(0, 0, 800, 600), area)) << "a zero-sized canvas";
    EXPECT_FALSE(markForCanvas(QRectF(0, 0, 800, 600), QRectF(0, 0, 800, 0), area)) << "a zero-sized viewport";

    // A zoom keeps the mark's centre where the area allows it.
    EXPECT_EQ(*zoomedMark(QRectF(0, 0, 168, 126), 2, area), QRectF(42, 31.5, 84, 63));
    EXPECT_EQ(*zoomedMark(QRectF(0, 0, 84, 63), 1, area), QRectF(0, 0, 168, 126));
    EXPECT_EQ(*zoomedMark(QRectF(120, 90, 42, 31.5), 2, area), QRectF(84, 63, 84, 63));
    EXPECT_FALSE(zoomedMark(QRectF(0, 0, 84, 63), 0, area));

    // A drag centres the mark on the pointer, but never past an edge.
    const QRectF mark(0, 0, 84, 63);
    EXPECT_EQ(movedMark(mark, QPointF(84, 63), area), QRectF(42, 31.5, 84, 63));
    EXPECT_EQ(movedMark(mark, QPointF(-100, 500), area), QRectF(0, 63, 84, 63));
    EXPECT_EQ(movedMark(mark, QPointF(500, -100), area), QRectF(84, 0, 84, 63));
}

TEST(NavigatorGeometryTest, TheMarkedPartFillsTheViewport)
{
    const QSizeF viewport(800, 600);
    const QRectF page(0, 0, 168, 126);
    EXPECT_EQ(*canvasOriginForMark(QRectF(84, 63, 84, 63), viewport), QPointF(-800, -600));
    EXPECT_EQ(*canvasFrameForMark(QRectF(42, 31.5, 84, 63), page, viewport), QRectF(-400, -300, 1600, 1200));
    EXPECT_EQ(*canvasFrameForMark(page, page, viewport), QRectF(0, 0, 800, 600));
    EXPECT_FALSE(canvasOriginForMark(QRectF(10, 10, 0, 63), viewport));
    EXPECT_FALSE(canvasFrameForMark(QRectF(10, 10, 84, 63), QRectF(0, 0, 168, 0), viewport));
}

TEST(NavigatorGeometryTest, ThePanelMovesWithinItsWindowAndBelowTheScreensTopBand)
{
    // A 243 x 182 panel in a window 400 wide, on a screen 900 high: it may rise until its top is 52 below
    // the screen's top (900 - 182 - 52 = 666 above where it stands at y 0).
    const QSizeF window(400, 300);
    const struct {
        QRectF panel;
        QPointF offset;
        QPointF origin;
    } rows[] = {
        {{0, 0, 243, 182}, {50, 40}, {50, 40}},
        {{100, 0, 243, 182}, {100, 0}, {157, 0}},    // the right edge stops at the window's
        {{10, 0, 243, 182}, {-30, 0}, {0, 0}},       // the left edge at its left
        {{0, 0, 243, 182}, {0, 1000}, {0, 666}},     // no higher than the top band allows
        {{0, 100, 243, 182}, {0, 1000}, {0, 666}},   // from higher up, the same top
        {{0, 20, 243, 182}, {0, -50}, {0, 0}},       // never below 0
        {{0, 0, 500, 182}, {30, 0}, {0, 0}},         // wider than its window: held at the left
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.offset.x() << ", " << row.offset.y());
        EXPECT_EQ(movedPanelOrigin(row.panel, window, 900, row.offset), row.origin);
    }
}

struct Report {
    char kind;  // 'm' mark moved, 'z' zoom ended, 's' zoom state, 'c' close
    QRectF mark;
    int state = 0;
};

class Spy : public NavigatorViewControllerDelegate {
public:
    void navigatorViewControllerDidFinishLaunching(NavigatorViewController*) override { ++launches; }
    void navigatorViewControllerDidChangeZoomState(NavigatorViewController*, int state) override
    {
        reports.push_back({'s', {}, state});
        session->setZoomState(state == session->zoomState() ? 0 : state);
    }
    void navigatorViewControllerDidChangeWithMarkRect(NavigatorViewController*, const QRectF& mark, const QRectF&) override
    {
        reports.push_back({'m', mark});
    }
    void navigatorViewControllerDidZoomWithMarkRect(NavigatorViewController*, const QRectF& mark, const QRectF&) override
    {
        reports.push_back({'z', mark});
    }
    void navigatorViewControllerDidReceiveCloseAction(NavigatorViewController*) override { reports.push_back({'c', {}}); }

    EditorSession* session = nullptr;
    std::vector<Report> reports;
    int launches = 0;
};

class NavigatorTest : public testing::Test {
protected:
    NavigatorTest()
        : library(root.filePath(QStringLiteral("Library")))
        , defaults(root.filePath(QStringLiteral("Defaults.plist")))
        , model(defaults)
    {
        // The built-in libraries are in place before the test begins, as they soon are after a launch.
        model.waitForLibraries();
        spy.session = &session;
        navigator.setDelegate(&spy);
        navigator.view();
    }

    // A panel point of the thumbnail area given y-up inside it.
    QPointF inThumbnail(QPointF yUp) const
    {
        const QWidget* area = navigator.contextView();
        return QPointF(area->x() + yUp.x(), area->y() + area->height() - yUp.y());
    }
    QPointF inSlider(qreal x) const
    {
        const QWidget* box = navigator.slideBox();
        return QPointF(box->x() + x, box->y() + box->height() / 2.0);
    }
    void press(QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::LeftButton)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, navigator.view()->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button,
                          held, Qt::NoModifier);
        QApplication::sendEvent(navigator.view(), &event);
    }

    QTemporaryDir root;
    OwnLibrary library;
    UserDefaults defaults;
    PTDataModel model;
    EditorSession session;
    Spy spy;
    NavigatorViewController navigator{session, model};
};

TEST_F(NavigatorTest, DraggingTheMarkReportsEveryStepInsideTheThumbnail)
{
    EXPECT_EQ(spy.launches, 1);
    EXPECT_EQ(WindowManager::sharedWindowManager().windowAtIndex(WindowIndexNavigator), navigator.naviWindow());
    EXPECT_EQ(navigator.percentText(), QStringLiteral("100%"));
    navigator.setDrawViewRect(QRectF(0, 0, 1600, 1200), QRectF(0, 0, 800, 600));
    EXPECT_EQ(navigator.markRect(), QRectF(0, 0, 84, 63));
    EXPECT_EQ(navigator.percentText(), QStringLiteral("400%"));
    EXPECT_EQ(navigator.knobX(), 108) << "the knob at the right end";
    EXPECT_TRUE(spy.reports.empty()) << "following the canvas reports nothing";
    navigator.setDrawViewRect(QRectF(0, 0, 0, 0), QRectF(0, 0, 800, 600));
    EXPECT_EQ(navigator.markRect(), QRectF(0, 0, 84, 63)) << "a zero-sized canvas changes nothing";

    press(QEvent::MouseButtonPress, inThumbnail(QPointF(84, 63)));
    press(QEvent::MouseMove, inThumbnail(QPointF(300, 300)));
    press(QEvent::MouseButtonRelease, inThumbnail(QPointF(-50, 10)));
    ASSERT_EQ(spy.reports.size(), 3u);
    EXPECT_EQ(spy.reports[0].mark, QRectF(42, 31.5, 84, 63));
    EXPECT_EQ(spy.reports[1].mark, QRectF(84, 63, 84, 63));
    EXPECT_EQ(spy.reports[2].mark, QRectF(0, 0, 84, 63));
    for (const Report& r : spy.reports)
        EXPECT_EQ(r.kind, 'm');

    // A drag that starts outside the thumbnail and the slider does nothing, also across them.
    spy.reports.clear();
    press(QEvent::MouseButtonPress, QPointF(200, 170));
    press(QEvent::MouseMove, inThumbnail(QPointF(50, 50)));
    press(QEvent::MouseMove, inSlider(60));
    press(QEvent::MouseButtonRelease, inSlider(60));
    EXPECT_TRUE(spy.reports.empty());
}

TEST_F(NavigatorTest, TheSliderReportsItsZoomOnceOnRelease)
{
    press(QEvent::MouseButtonPress, inSlider(10));
    press(QEvent::MouseMove, inSlider(64));
    EXPECT_EQ(navigator.percentText(), QStringLiteral("225%"));
    EXPECT_TRUE(spy.reports.empty());
    press(QEvent::MouseButtonRelease, inSlider(500));
    ASSERT_EQ(spy.reports.size(), 1u);
    EXPECT_EQ(spy.reports[0].kind, 'z');
    EXPECT_EQ(spy.reports[0].mark, QRectF(42, 31.5, 84, 63)) << "about the centre of the whole page";
    EXPECT_EQ(navigator.percentText(), QStringLiteral("400%"));

    // The buttons step a tenth of a degree each and report at once.
    spy.reports.clear();
    navigator.zoomOut();
    EXPECT_TRUE(spy.reports.empty()) << "already at 400 %";
    navigator.zoomIn();
    EXPECT_EQ(navigator.percentText(), QStringLiteral("390%"));
    ASSERT_EQ(spy.reports.size(), 1u);
    EXPECT_EQ(spy.reports[0].kind, 'z');
    navigator.needUpdateSelected();
    EXPECT_EQ(spy.reports.size(), 2u);
}

TEST_F(NavigatorTest, ZTogglesTheZoomModeUnlessTypedIntoAFieldAndARightClickEndsIt)
{
    QWidget desk;
    auto* field = new QLineEdit(&desk);
    WindowManager::sharedWindowManager().setWindow(&desk, WindowIndexMain);
    const auto key = [](QWidget* to, Qt::KeyboardModifiers modifiers, const QString& text = QStringLiteral("z")) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Z, modifiers, text);
        return QApplication::sendEvent(to, &event);
    };

    EXPECT_TRUE(key(&desk, Qt::NoModifier)) << "taken";
    EXPECT_EQ(session.zoomState(), 2);
    EXPECT_TRUE(navigator.zoomBtn()->isChecked());
    key(&desk, Qt::NoModifier, QStringLiteral("Z"));
    EXPECT_EQ(session.zoomState(), 0);
    for (Qt::KeyboardModifier held : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier})
        key(&desk, held);
    EXPECT_EQ(session.zoomState(), 0) << "with a modifier the key is the application's";
    key(field, Qt::NoModifier);
    EXPECT_EQ(field->text(), QStringLiteral("z"));
    EXPECT_EQ(session.zoomState(), 0);
    QWidget elsewhere;
    key(&elsewhere, Qt::NoModifier);
    EXPECT_EQ(session.zoomState(), 0) << "another window's keys are its own";

    // A disabled toggle takes the key and changes nothing.
    navigator.zoomBtn()->setEnabled(false);
    EXPECT_TRUE(key(&desk, Qt::NoModifier));
    EXPECT_EQ(session.zoomState(), 0);
    navigator.zoomBtn()->setEnabled(true);

    const auto rightClick = [&] {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5), desk.mapToGlobal(QPointF(5, 5)), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        return QApplication::sendEvent(&desk, &event);
    };
    spy.reports.clear();
    rightClick();
    EXPECT_TRUE(spy.reports.empty()) << "off already";
    key(&desk, Qt::NoModifier);
    rightClick();
    EXPECT_EQ(session.zoomState(), 0);
    WindowManager::sharedWindowManager().setWindow(nullptr, WindowIndexMain);
}

TEST_F(NavigatorTest, PageNoticesOfAnotherProjectOrWithoutAPageAreIgnored)
{
    const QString shown = QStringLiteral("Shown");
    model.createProject(shown, std::nullopt);
    ASSERT_EQ(model.currentProjectName(), shown);
    navigator.setPage(1);
    const auto post = [](const QVariantMap& info) {
        NotificationCenter::defaultCenter().postNotification(kProjectDataModelDidChangeNotification, nullptr, info);
    };
    post({{QStringLiteral("ProjectName"), QStringLiteral("Other")}, {QStringLiteral("Page"), 3},
          {QStringLiteral("Type"), QStringLiteral("PageEdit")}});
    EXPECT_EQ(navigator.page(), 1);
    post({{QStringLiteral("ProjectName"), shown}, {QStringLiteral("Type"), QStringLiteral("ModelEdit")}});
    EXPECT_EQ(navigator.page(), 1);
    post({{QStringLiteral("ProjectName"), shown}, {QStringLiteral("Page"), 2},
          {QStringLiteral("Type"), QStringLiteral("ModelEdit")}});
    EXPECT_EQ(navigator.page(), 2);
    post({{QStringLiteral("ProjectName"), shown}, {QStringLiteral("Type"), QStringLiteral("PageEdit")}});
    EXPECT_EQ(navigator.page(), 0);
}

TEST_F(NavigatorTest, ThePanelMovesInsideItsWindowByAnOffset)
{
    QWidget* panel = navigator.view();
    ASSERT_EQ(panel->parentWidget(), navigator.naviWindow());
    const QRect before = panel->geometry();
    // The window is as wide as the panel: across it stays; upwards (y-up) it rises by the offset.
    navigator.moveNavigatorWithOffset(QPointF(30, 20));
    EXPECT_EQ(panel->geometry(), before.translated(0, -20));
    navigator.moveNavigatorWithOffset(QPointF(0, -100));
    EXPECT_EQ(panel->geometry(), before) << "never below the window's bottom";
}

}  // namespace
