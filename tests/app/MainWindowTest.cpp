#include "app/DeskBackdrop.h"
#include "app/PTMainWindow.h"
#include "canvas/Quartz2DDrawView.h"
#include "canvas/SelectView.h"
#include "editor/DesktopViewController.h"
#include "panels/DrawToolsViewController.h"
#include "panels/ImageView.h"
#include "panels/PTColorSelectedViewController.h"
#include "model/PTDataModel.h"
#include "model/PTUndoManager.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

void mouse(QWidget* widget, QEvent::Type type, QPointF position, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, position, widget->mapToGlobal(position), button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

QRect rectIn(const QWidget* widget, const QWidget* ancestor)
{
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

class MainWindowTest : public testing::Test {
protected:
    MainWindowTest() { window.show(); }

    // The window never goes below the size that holds the desk's controls whole, however they grow: a size
    // under it is asked for as the minimum.
    void resizeTo(QSize size)
    {
        size = size.expandedTo(window.minimumSize());
        window.resize(size);
        ASSERT_TRUE(waitUntil([&] { return window.size() == size; }));
        QApplication::processEvents();
    }

    // A history of the test's own, in its own folders (the shared one would keep the first test's).
    PTUndoManager undo;
    PTMainWindow window{PTDataModel::sharedModel(), undo};
};

TEST_F(MainWindowTest, CanvasLiesOnTheSheetWithTheEditorsStripsBesideItAtEverySize)
{
    for (const QSize size : {QSize(1280, 860), window.minimumSize(), QSize(1700, window.minimumHeight())}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        resizeTo(size);
        const DeskBackdrop* desk = window.desk();
        const QRect sheet = desk->sheetRect();
        EXPECT_EQ(rectIn(window.drawView(), desk), sheet);
        EXPECT_NEAR(sheet.width() * 3.0 / 4.0, sheet.height(), 1.0);
        for (const char* name : {"deskStrip", "deskToolColumn"}) {
            const auto* strip = desk->findChild<QWidget*>(QLatin1String(name));
            ASSERT_NE(strip, nullptr) << name;
            EXPECT_TRUE(desk->rect().contains(rectIn(strip, desk))) << name;
            EXPECT_GT(rectIn(strip, desk).left(), sheet.right()) << name;
        }
    }
}

// The window is never smaller than the desk with every control whole: at its minimum size no control of
// the strips is cut or lies on another, and none reaches the paper or the window's edge.
TEST_F(MainWindowTest, AtItsMinimumSizeEveryControlOfTheDeskIsWholeAndApart)
{
    window.resize(800, 500);
    QApplication::processEvents();
    EXPECT_GE(window.width(), window.minimumWidth());
    EXPECT_GE(window.height(), window.minimumHeight());
    resizeTo(window.minimumSize());
    const DeskBackdrop* desk = window.desk();
    QList<QRect> controls;
    for (const char* name : {"deskStrip", "deskToolColumn"}) {
        const auto* strip = desk->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(strip, nullptr) << name;
        for (const QWidget* control : strip->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!control->isVisibleTo(strip))
                continue;
            SCOPED_TRACE(control->objectName().toStdString());
            const QRect rect = rectIn(control, desk);
            EXPECT_GE(control->height(), std::max(control->minimumHeight(), control->minimumSizeHint().height()))
                << "cut";
            EXPECT_TRUE(rectIn(strip, desk).contains(rect)) << "outside its strip";
            EXPECT_GT(rect.left(), desk->sheetRect().right());
            for (const QRect& other : std::as_const(controls))
                EXPECT_FALSE(rect.intersects(other)) << "lies on another control";
            controls.append(rect);
        }
        EXPECT_TRUE(desk->rect().contains(rectIn(strip, desk))) << name;
    }
    EXPECT_GT(controls.size(), 20);
}

// A common laptop screen, less a desktop panel and the window's title bar, holds the whole desk.
TEST_F(MainWindowTest, TheWholeDeskFitsALaptopScreen)
{
    constexpr QSize kLaptopScreen(1366, 768);
    constexpr int kPanelAndTitleBar = 40 + 30;
    EXPECT_LE(window.minimumWidth(), kLaptopScreen.width());
    EXPECT_LE(window.minimumHeight(), kLaptopScreen.height() - kPanelAndTitleBar);
}

// On every screen from 1024 x 768 up, less a desktop panel and the window's title bar, the window fits at its
// smallest, and at its smallest and at the largest the screen holds every control of the desk lies on the desk,
// whole, off the paper and apart from every other.
TEST_F(MainWindowTest, OnEveryScreenTheWindowFitsAndEveryControlOfTheDeskLiesOnItApart)
{
    constexpr QSize kPanelTitleAndBorders(2, 40 + 30);
    DesktopViewController* editor = window.editor();
    const ModelViewOutlets& o = editor->outlets();
    const DeskBackdrop* desk = window.desk();
    const auto parts = [](const QWidget* parent) { return parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly); };
    const auto* strip = desk->findChild<QWidget*>(QStringLiteral("deskStrip"));
    const auto* column = desk->findChild<QWidget*>(QStringLiteral("deskToolColumn"));
    const QWidget* palette = o.fullToolsVC->view();
    ASSERT_TRUE(strip && column);
    for (const QSize screen : {QSize(1024, 768), QSize(1280, 800), QSize(1366, 768), QSize(1600, 1000)}) {
        const QSize usable = screen - kPanelTitleAndBorders;
        EXPECT_LE(window.minimumWidth(), usable.width()) << screen.width();
        EXPECT_LE(window.minimumHeight(), usable.height()) << screen.height();
        for (const QSize size : {window.minimumSize(), usable.expandedTo(window.minimumSize())}) {
            SCOPED_TRACE(testing::Message() << screen.width() << " x " << screen.height() << " screen, window "
                                            << size.width() << " x " << size.height());
            resizeTo(size);
            QList<std::pair<QString, QRect>> controls;
            for (const QWidget* part : parts(strip) + parts(column) + parts(palette)) {
                if (part != palette && part->isVisibleTo(desk))
                    controls.append({part->objectName() + part->accessibleName(), rectIn(part, desk)});
            }
            for (const QWidget* widget : {editor->titleBar(), static_cast<QWidget*>(o.slideBar), editor->colorSelectVC()->view(),
                                          static_cast<QWidget*>(editor->brushChooser()), static_cast<QWidget*>(editor->pageRollView())}) {
                if (widget->isVisibleTo(desk))
                    controls.append({widget->objectName(), rectIn(widget, desk)});
            }
            ASSERT_GT(controls.size(), 30);
            for (qsizetype i = 0; i < controls.size(); ++i) {
                const auto& [name, rect] = controls[i];
                EXPECT_TRUE(desk->rect().contains(rect)) << name.toStdString() << " leaves the desk";
                EXPECT_FALSE(rect.intersects(desk->sheetRect())) << name.toStdString() << " lies on the paper";
                for (qsizetype j = 0; j < i; ++j)
                    EXPECT_FALSE(rect.intersects(controls[j].second))
                        << name.toStdString() << " lies on " << controls[j].first.toStdString();
            }
        }
    }
}

// The paper keeps the drawing's shape and a tenth of the free height of wood above and below it; beside it the
// wood gives way to the paper on a desk too narrow for the whole frame, and the whole desk still has it.
TEST(DeskBackdropTest, TheWoodBesideThePaperGivesWayOnANarrowDesk)
{
    // Kept free as the window keeps them: the side tabs' room on the left, the editor's columns on the right.
    const QMargins reserved(36, 0, 502, 0);
    using Wood = DeskBackdrop::SideWood;
    const struct {
        const char* what;
        QSize desk;
        QRect givesWay;
        QRect full;
    } cases[] = {
        {"a window filling a 1024 x 768 screen", {1022, 651}, {60, 162, 436, 327}, {101, 193, 353, 265}},
        {"a 1366 x 768 screen's", {1364, 675}, {89, 67, 720, 540}, {103, 78, 691, 518}},
        {"a desk wide enough for the whole frame", {1700, 700}, {244, 70, 746, 560}, {244, 70, 746, 560}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DeskBackdrop::sheetRectFor(c.desk, reserved), c.givesWay);
        EXPECT_EQ(DeskBackdrop::sheetRectFor(c.desk, reserved, Wood::Full), c.full);
        EXPECT_GE(c.givesWay.left() - reserved.left(), DeskBackdrop::kNarrowestWood);
    }
}

// On a 1024 x 768 screen the window gives the paper the most of its width it can: the wood beside it is
// narrow, the page roller still stands in it, clear of the side tabs along the screen's left edge.
TEST_F(MainWindowTest, OnASmallScreenThePaperTakesTheWoodBesideIt)
{
    resizeTo(QSize(1022, 698));
    const DeskBackdrop* desk = window.desk();
    const QRect sheet = desk->sheetRect();
    EXPECT_GE(sheet.width(), 430);
    const QRect roller = rectIn(window.editor()->pageRollView(), desk);
    EXPECT_LT(roller.right(), sheet.left());
    EXPECT_GT(roller.left(), 25) << "under the tucked side windows' tabs";
}

// In full screen the editor's board holds the paper; the desk's own sheet, wider than the board on a wide
// screen, would show beside it.
TEST_F(MainWindowTest, TheDesksPaperGivesWayToTheBoardInFullScreen)
{
    DeskBackdrop* desk = window.desk();
    const auto paperAtCentre = [&] {
        QImage drawn(desk->size(), QImage::Format_ARGB32_Premultiplied);
        desk->render(&drawn, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        const QColor centre = drawn.pixelColor(desk->sheetRect().center());
        return centre.red() > 240 && centre.green() > 235 && centre.blue() > 225;
    };
    ASSERT_TRUE(paperAtCentre());
    window.showFullScreen();
    ASSERT_TRUE(waitUntil([&] { return window.isFullScreen(); }));
    EXPECT_FALSE(paperAtCentre());
    window.showNormal();
    ASSERT_TRUE(waitUntil([&] { return !window.isFullScreen(); }));
    EXPECT_TRUE(paperAtCentre());
}

TEST_F(MainWindowTest, StrokeLandsUnderThePointerWithTheBundledPen)
{
    resizeTo(QSize(1280, 860));
    Quartz2DDrawView* view = window.drawView();
    // A stroke along the view's upper part, in Qt's y-down terms.
    const QPointF from(view->width() * 0.25, view->height() * 0.2);
    const QPointF to(view->width() * 0.5, view->height() * 0.2);
    mouse(view, QEvent::MouseButtonPress, from);
    for (int i = 1; i <= 20; ++i)
        mouse(view, QEvent::MouseMove, from + (to - from) * i / 20.0);
    mouse(view, QEvent::MouseButtonRelease, to);

    const QImage& layer = view->canvas().layer();
    const auto layerPixel = [&](QPointF viewPoint) {
        return QPoint(static_cast<int>(viewPoint.x() * layer.width() / view->width()),
                      static_cast<int>(viewPoint.y() * layer.height() / view->height()));
    };
    const QPoint under = layerPixel((from + to) / 2);
    EXPECT_GT(qAlpha(layer.pixel(under)), 240);
    EXPECT_EQ(qAlpha(layer.pixel(under.x(), layer.height() - 1 - under.y())), 0);
}

TEST_F(MainWindowTest, HoldClicksZoomTheCanvasOverTheSheetUpToTwiceItsSize)
{
    resizeTo(QSize(1280, 860));
    Quartz2DDrawView* view = window.drawView();
    const QSizeF sheet = window.desk()->sheetRect().size();
    QKeyEvent hold(QEvent::KeyPress, Qt::Key_Space, Qt::ShiftModifier, QStringLiteral(" "));
    QApplication::sendEvent(view, &hold);
    ASSERT_TRUE(view->holdSpace());
    for (int click = 0; click < 30; ++click) {
        const QPointF point(view->width() * 0.3, view->height() * 0.6);
        mouse(view, QEvent::MouseButtonPress, point, Qt::ControlModifier);
        mouse(view, QEvent::MouseButtonRelease, point, Qt::ControlModifier);
    }
    const QRectF frame = view->frame();
    EXPECT_GT(frame.width(), sheet.width() * 1.9);
    EXPECT_LE(frame.width(), sheet.width() * 2.01);  // whole-pixel frames round each step
    EXPECT_TRUE(frame.contains(QRectF(QPointF(0, 0), sheet)));
    EXPECT_EQ(qAlpha(view->canvas().layer().pixel(640, 480)), 0);
}

}  // namespace
