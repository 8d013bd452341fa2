#include "canvas/ClipBoxGeometry.h"
#include "canvas/ClipBoxPainter.h"
#include "canvas/ClipContent.h"
#include "canvas/DrawToolView.h"
#include "canvas/DrawToolViewController.h"
#include "canvas/DrawToolViewControllerDataSource.h"
#include "canvas/DrawToolViewControllerDelegate.h"
#include "canvas/GesturePace.h"
#include "canvas/LocalCanvasPreferences.h"
#include "canvas/PTCursor.h"
#include "model/CustomPhotoGalleryDataModel.h"
#include "platform/SpecGeometry.h"
#include "support/StuckFifo.h"
#include "support/TestBrushMasks.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>

namespace {

// The desk's side: a canvas shown at `canvasFrame`, whose layer takes stamps and cuts as the desk's canvas
// does (a stamp composited over the layer, a cut replacing it).
class FakeDesk : public DrawToolViewControllerDataSource, public DrawToolViewControllerDelegate {
public:
    QRectF drawToolViewControllerRequestDrawViewFrame(DrawToolViewController*) override { return canvasFrame; }
    QImage drawToolViewControllerRequestOriginImage(DrawToolViewController*) override { return layer; }
    QRectF drawToolViewControllerRequestBaseFrame(DrawToolViewController*) override { return baseFrame; }
    QTransform drawToolViewControllerRequestCanvasTurnBack(DrawToolViewController*) override { return turnBack; }
    std::optional<QColor> drawToolViewControllerRequestSelectColor(DrawToolViewController*) override { return color; }
    std::optional<float> drawToolViewControllerRequestSelectAlpha(DrawToolViewController*) override { return alpha; }

    void drawToolViewControllerStamp(DrawToolViewController*, const QImage& image) override
    {
        ++stamps;
        lastStamp = image;
        QPainter painter(&layer);
        painter.drawImage(0, 0, image);
    }
    void drawToolViewControllerCut(DrawToolViewController*, const QImage& image) override
    {
        ++cuts;
        layer = image;
    }
    std::optional<QRectF> drawToolViewControllerShouldMoveFromRect(DrawToolViewController*, const QRectF& from,
                                                                   const QRectF& to) override
    {
        return stopMoves ? from : to;
    }
    void drawToolViewControllerDidMoveFromRect(DrawToolViewController*, const QRectF&, const QRectF&) override
    {
        ++didMoves;
    }
    std::optional<float> drawToolViewControllerRequestBrushAlphaForRubbing(DrawToolViewController*) override
    {
        return rubbingAlpha;
    }
    std::optional<float> drawToolViewControllerRequestBrushSizeForRubbing(DrawToolViewController*) override
    {
        return 40.9f;
    }
    void drawToolViewControllerDidClose(DrawToolViewController*) override { ++closes; }
    void drawToolViewControllerDidFail(DrawToolViewController*, const QString& message) override
    {
        failures.append(message);
    }

    QRectF canvasFrame{0, 0, 1280, 960};
    QRectF baseFrame{650, 350, 300, 300};
    QTransform turnBack;
    QImage layer;
    QImage lastStamp;
    std::optional<QColor> color;
    std::optional<float> alpha;
    float rubbingAlpha = 1;
    int stamps = 0;
    int cuts = 0;
    int didMoves = 0;
    int closes = 0;
    QStringList failures;
    bool stopMoves = false;
};

// Opaque, different at every pixel, so that a pixel in the wrong place shows.
QImage patternLayer()
{
    QImage layer(DrawToolViewController::kLayerSize, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < layer.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = 0; x < layer.width(); ++x)
            row[x] = qRgba(x % 256, y % 256, (x / 256 + 5 * (y / 256)) * 9, 255);
    }
    return layer;
}

int countDifferences(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    }
    return count;
}

class DrawToolViewControllerTest : public testing::Test {
protected:
    DrawToolViewControllerTest()
        : preferences(std::make_shared<LocalCanvasPreferences>())
        , gallery(galleryFolder.path())
        , tool(preferences, &gallery, &host, TestBrushMasks::hardLoader)
    {
        host.resize(1600, 1000);
        gallery.initData();
        desk.layer = patternLayer();
        tool.setDataSource(&desk);
        tool.setDelegate(&desk);
        tool.setFrame({100, 100, 300, 300});
        tool.updateMarkPoint();
    }

    // A press, drags through the points, and a release at the last one.
    void drag(const QList<QPointF>& points)
    {
        tool.mouseDown(points.front());
        for (qsizetype i = 1; i < points.size(); ++i)
            tool.mouseDragged(points[i]);
        tool.mouseUp(points.back());
    }

    // A window point at a content-area point of the box (y-up from the content area's lower-left corner).
    QPointF windowAtContent(QPointF contentPoint) const
    {
        return ClipBoxGeometry::boxToWindow(tool.frame(), tool.frameCenterRotation())
            .map(contentPoint + tool.contentRect().topLeft());
    }

    // What a delegate-free stamp of the box's picture would lay on a clear layer.
    QImage stampOnClearLayer()
    {
        QImage saved = desk.layer;
        desk.layer = QImage(DrawToolViewController::kLayerSize, QImage::Format_ARGB32_Premultiplied);
        desk.layer.fill(Qt::transparent);
        tool.stampWithMask();
        std::swap(saved, desk.layer);
        return saved;
    }

    QWidget host;
    std::shared_ptr<LocalCanvasPreferences> preferences;
    QTemporaryDir galleryFolder;
    CustomPhotoGalleryDataModel gallery;
    FakeDesk desk;
    DrawToolViewController tool;
};

TEST_F(DrawToolViewControllerTest, EachStateShowsEnablesAndFadesItsControls)
{
    using C = DrawToolViewController;
    struct Row {
        DrawToolState state;
        bool operatorItems, editItems, moveView, drawView, stampArea, clipView;
        qreal pictureOpacity;
        bool operatorsEnabled;
        qreal operatorsOpacity;
        bool lassoEnabled;
        qreal lassoOpacity;
        bool shapeEnabled;
        qreal shapeOpacity;
        bool stampEnabled;
        qreal stampOpacity;
        bool shapeActive, lassoActive, rubbingActive;
    };
    const Row rows[] = {
        {DrawToolStateEmpty, true, false, true, false, false, false, 1.0, true, 1.0, true, 1.0, true, 1.0, false, 0.5,
         false, false, false},
        {DrawToolStateHolding, false, true, true, false, false, false, 1.0, false, 0.5, true, 1.0, false, 0.5, true,
         1.0, false, false, false},
        {DrawToolStateLasso, true, false, false, false, false, true, 1.0, true, 1.0, true, 1.0, false, 0.5, false, 0.5,
         false, true, false},
        {DrawToolStateRubbing, false, true, false, true, false, false, 0.6, false, 0.5, true, 1.0, false, 0.5, false,
         0.5, false, false, true},
        {DrawToolStateStamps, true, false, false, false, true, false, 1.0, false, 0.5, false, 0.5, true, 1.0, false,
         0.5, true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        // A finished outline is dropped by every state change, also to the same state.
        tool.setDrawToolState(DrawToolStateLasso);
        drag({windowAtContent({20, 20}), windowAtContent({120, 30}), windowAtContent({60, 140})});
        ASSERT_TRUE(tool.clipView().enableClipImage());
        EXPECT_TRUE(tool.setDrawToolState(row.state));
        EXPECT_FALSE(tool.clipView().enableClipImage());
        EXPECT_TRUE(tool.clipView().points().isEmpty());
        EXPECT_FALSE(tool.clipView().dashesRunning());

        EXPECT_EQ(tool.state(), row.state);
        for (C::Control c : {C::DupControl, C::CutControl, C::AlbumControl, C::ShapeControl, C::LassoControl})
            EXPECT_EQ(tool.control(c).shown, row.operatorItems) << c;
        for (C::Control c : {C::StampControl, C::ClearControl, C::RubbingControl}) {
            EXPECT_EQ(tool.control(c).shown, row.editItems) << c;
            if (c != C::StampControl) {
                EXPECT_TRUE(tool.control(c).enabled) << c;
            }
        }
        EXPECT_EQ(tool.moveViewShown(), row.moveView);
        EXPECT_EQ(tool.drawViewShown(), row.drawView);
        EXPECT_EQ(tool.stampContentShown(), row.stampArea);
        EXPECT_EQ(tool.clipViewShown(), row.clipView);
        EXPECT_DOUBLE_EQ(tool.pictureOpacity(), row.pictureOpacity);
        for (C::Control c : {C::DupControl, C::CutControl, C::AlbumControl}) {
            EXPECT_EQ(tool.control(c).enabled, row.operatorsEnabled) << c;
            EXPECT_DOUBLE_EQ(tool.control(c).opacity, row.operatorsOpacity) << c;
        }
        EXPECT_EQ(tool.control(C::LassoControl).enabled, row.lassoEnabled);
        EXPECT_DOUBLE_EQ(tool.control(C::LassoControl).opacity, row.lassoOpacity);
        EXPECT_EQ(tool.control(C::ShapeControl).enabled, row.shapeEnabled);
        EXPECT_DOUBLE_EQ(tool.control(C::ShapeControl).opacity, row.shapeOpacity);
        EXPECT_EQ(tool.control(C::StampControl).enabled, row.stampEnabled);
        EXPECT_DOUBLE_EQ(tool.control(C::StampControl).opacity, row.stampOpacity);
        EXPECT_EQ(tool.control(C::ShapeControl).active, row.shapeActive);
        EXPECT_EQ(tool.control(C::LassoControl).active, row.lassoActive);
        EXPECT_EQ(tool.control(C::RubbingControl).active, row.rubbingActive);
    }
}

TEST_F(DrawToolViewControllerTest, ControlsActOnReleaseOverTheSameEnabledControl)
{
    const auto centreOf = [this](DrawToolViewController::Control c) {
        return ClipBoxGeometry::boxToWindow(tool.frame(), tool.frameCenterRotation())
            .map(tool.controlFrame(c).center());
    };
    tool.setFrameCenterRotation(30);  // the controls turn with the box
    drag({centreOf(DrawToolViewController::LassoControl)});
    EXPECT_EQ(tool.state(), DrawToolStateLasso);
    // Released elsewhere: nothing.
    drag({centreOf(DrawToolViewController::LassoControl), centreOf(DrawToolViewController::DupControl)});
    EXPECT_EQ(tool.state(), DrawToolStateLasso);
    EXPECT_EQ(tool.frame(), QRectF(100, 100, 300, 300));
    // Disabled: nothing.
    drag({centreOf(DrawToolViewController::ShapeControl)});
    EXPECT_EQ(tool.state(), DrawToolStateLasso);
}

TEST_F(DrawToolViewControllerTest, MovingFollowsWhatTheDelegateAllows)
{
    drag({{250, 250}, {260, 270}, {300, 240}});
    EXPECT_EQ(tool.frame(), QRectF(150, 90, 300, 300));
    EXPECT_EQ(tool.centerPoint(), QPointF(300, 240));
    EXPECT_EQ(tool.leftBottomPoint(), QPointF(150, 90));
    EXPECT_EQ(desk.didMoves, 2);
    EXPECT_FALSE(tool.started());

    // A refused step sends no notice and keeps the gesture's origin, so later steps measure from it.
    desk.stopMoves = true;
    tool.beginMoveWithPoint({300, 300});
    tool.moveToPoint({310, 300});
    EXPECT_EQ(desk.didMoves, 2);
    desk.stopMoves = false;
    tool.moveToPoint({320, 300});
    EXPECT_EQ(tool.frame().topLeft(), QPointF(170, 90));
    tool.endMoveWithPoint({320, 300});

    // A drag without a press on the box begins a move where it arrives.
    tool.mouseDragged({200, 200});
    tool.mouseDragged({210, 200});
    tool.mouseUp({210, 200});
    EXPECT_EQ(tool.frame().topLeft(), QPointF(180, 90));
}

TEST_F(DrawToolViewControllerTest, ScalingKeepsTheCentreAMinimumAndCreepsTheRightEdgeOut)
{
    const QPointF centre = tool.centerPoint();  // (250, 250)
    const QPointF handle = ClipBoxGeometry::boxToWindow(tool.frame(), 0).map(tool.scaleHandleFrame().center());
    tool.mouseDown(handle);
    ASSERT_TRUE(tool.isScale());
    // Above the centre and less than 280 right of the left edge: the minimum.
    tool.mouseDragged({200, 300});
    EXPECT_EQ(tool.frame().size(), QSizeF(300, 300));
    EXPECT_EQ(tool.frame().center(), centre);
    // Every point down adds two of height at once; the bottom edge lies 10 below the pointer.
    tool.mouseDragged({200, 50});
    EXPECT_DOUBLE_EQ(tool.frame().height(), 420);
    EXPECT_DOUBLE_EQ(tool.frame().y(), 40);
    // The width grows by the pointer's move at once and creeps until the right edge is 20 beyond it.
    tool.mouseDragged({500, 50});
    EXPECT_DOUBLE_EQ(tool.frame().width(), 420);
    for (int i = 0; i < 40; ++i)
        tool.mouseDragged({500, 50});
    EXPECT_NEAR(tool.frame().x() + tool.frame().width(), 520, 1e-6);
    EXPECT_EQ(tool.frame().center(), centre);
    EXPECT_EQ(tool.centerPoint(), centre);
    tool.mouseUp({500, 50});
    EXPECT_FALSE(tool.isScale());
    EXPECT_FALSE(tool.started());

    // Turned a quarter, the box is scaled along its own axes: the pointer's distance below the centre in
    // the box's axes is its distance to the right on screen.
    tool.setFrame({100, 100, 300, 300});
    tool.updateMarkPoint();
    tool.setFrameCenterRotation(90);
    tool.beginScaleWithPoint({400, 250});
    tool.scaleWithPoint({250 + 200, 250});
    EXPECT_DOUBLE_EQ(tool.frame().height(), 420);
    EXPECT_DOUBLE_EQ(tool.frameCenterRotation(), 90);
    tool.endScaleWithPoint({});
}

TEST_F(DrawToolViewControllerTest, RotationFollowsThePointerAroundTheCentre)
{
    const QPointF corner = ClipBoxGeometry::boxToWindow(tool.frame(), 0).map(tool.rotateHandleFrame().center());
    tool.mouseDown(corner);
    ASSERT_TRUE(tool.isRotated());
    tool.mouseDragged({150, 150});  // towards the unrotated lower-left corner
    EXPECT_NEAR(tool.frameCenterRotation(), 0, 1e-9);
    tool.mouseDragged({350, 350});  // the opposite direction
    EXPECT_NEAR(std::abs(tool.frameCenterRotation()), 180, 1e-9);
    tool.mouseDragged({350, 150});  // the lower-right direction: a quarter turn counterclockwise
    EXPECT_NEAR(tool.frameCenterRotation(), 90, 1e-9);
    tool.mouseUp({350, 150});
    EXPECT_FALSE(tool.isRotated());
    EXPECT_EQ(tool.frame(), QRectF(100, 100, 300, 300));

    // The handle turned with the box is found where it is shown, and the old place is no handle.
    const QPointF turnedCorner = ClipBoxGeometry::boxToWindow(tool.frame(), 90).map(tool.rotateHandleFrame().center());
    EXPECT_TRUE(tool.isRotateWithPoint(turnedCorner));
    EXPECT_FALSE(tool.isRotateWithPoint(corner));
    // With the stamp area shown a press on a handle moves the box.
    tool.setDrawToolState(DrawToolStateStamps);
    EXPECT_FALSE(tool.isRotateWithPoint(turnedCorner));
    drag({turnedCorner, turnedCorner + QPointF(5, 0)});
    EXPECT_EQ(tool.frame().topLeft(), QPointF(105, 100));
}

TEST_F(DrawToolViewControllerTest, DuplicateThenStampInPlaceLeavesTheLayerUnchanged)
{
    const QImage before = desk.layer;
    tool.dupContext();
    EXPECT_EQ(tool.state(), DrawToolStateHolding);
    ASSERT_EQ(tool.picture().size(), QSize(230, 230));
    // The content area (135, 135) to (365, 365) y-up is layer rows 960 - 365 to 960 - 135.
    EXPECT_EQ(tool.picture(), before.copy(135, 960 - 365, 230, 230));
    EXPECT_EQ(gallery.photosCount(), 1);
    tool.stampWithMask();
    EXPECT_EQ(desk.stamps, 1);
    EXPECT_EQ(desk.layer, before);
    // The stamp is the layer's own pixels at full resolution, also when the canvas is shown smaller.
    desk.canvasFrame = QRectF(0, 0, 640, 480);
    const QImage stamp = stampOnClearLayer();
    EXPECT_EQ(stamp.size(), DrawToolViewController::kLayerSize);
    EXPECT_EQ(stamp.copy(270, 960 - 730, 460, 460).size(), QSize(460, 460));
}

TEST_F(DrawToolViewControllerTest, AStampWhileZoomedOutLandsOnTheLayerPixelsUnderTheBox)
{
    // The canvas is shown at half size, 40 x 20 points from the window's corner: a window point (x, y) is
    // layer pixel (2 (x - 40), 960 - 2 (y - 20)), so the content area (135, 135) to (365, 365) covers layer
    // columns 190 to 650 and rows 960 - 690 to 960 - 230.
    desk.canvasFrame = QRectF(40, 20, 640, 480);
    const QImage under = desk.layer.copy(190, 960 - 690, 460, 460);
    tool.dupContext();
    ASSERT_EQ(tool.picture().size(), QSize(460, 460)) << "taken at the layer's resolution";
    EXPECT_EQ(countDifferences(tool.picture(), under), 0);

    // Moved by (50, -30) points, it lands 100 pixels right and 60 rows down, each pixel as taken.
    drag({{250, 250}, {280, 240}, {300, 220}});
    ASSERT_EQ(tool.frame().topLeft(), QPointF(150, 70));
    const QImage stamp = stampOnClearLayer();
    EXPECT_EQ(countDifferences(stamp.copy(290, 960 - 630, 460, 460), under), 0);
    QImage outside = stamp;
    {
        QPainter painter(&outside);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(290, 960 - 630, 460, 460, Qt::transparent);
    }
    EXPECT_TRUE(ClipContent::isBlank(outside));
}

TEST_F(DrawToolViewControllerTest, DuplicateAtAQuarterTurnStraightensAndStampsBack)
{
    tool.setFrameCenterRotation(90);
    tool.dupContext();
    // The picture is the layer under the box turned a quarter clockwise (straightened into the box's axes).
    const QImage under = desk.layer.copy(135, 960 - 365, 230, 230);
    QImage expected = under.transformed(QTransform().rotate(90));
    EXPECT_EQ(countDifferences(tool.picture(), expected), 0);
    // Stamped back at the same turn onto a clear layer, it lands where it was taken.
    const QImage stamp = stampOnClearLayer();
    EXPECT_EQ(countDifferences(stamp.copy(135, 960 - 365, 230, 230), under), 0);
    QImage outside = stamp;
    {
        QPainter painter(&outside);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(135, 960 - 365, 230, 230, Qt::transparent);
    }
    EXPECT_TRUE(ClipContent::isBlank(outside));
}

TEST_F(DrawToolViewControllerTest, OnACanvasTurnedAQuarterTheUprightBoxTakesWhatItShowsAndStampsItBack)
{
    // The canvas turned a quarter anticlockwise about the box's centre (250, 250): under the upright box
    // the user sees the layer's square turned that way.
    desk.turnBack = QTransform::fromTranslate(-250, -250) * QTransform().rotate(-90) * QTransform::fromTranslate(250, 250);
    tool.dupContext();
    const QImage under = desk.layer.copy(135, 960 - 365, 230, 230);
    EXPECT_EQ(countDifferences(tool.picture(), under.transformed(QTransform().rotate(-90))), 0);
    // Stamped where it was taken, it lands on the pixels it came from, as they were.
    const QImage stamp = stampOnClearLayer();
    EXPECT_EQ(countDifferences(stamp.copy(135, 960 - 365, 230, 230), under), 0);
}

TEST_F(DrawToolViewControllerTest, RectangleCutAtFortyFiveDegreesClearsExactlyTheTurnedRectangle)
{
    const QImage before = desk.layer;
    tool.setFrameCenterRotation(45);
    tool.cutContext();
    ASSERT_EQ(desk.cuts, 1);
    EXPECT_EQ(tool.state(), DrawToolStateHolding);
    const QPolygonF region = ClipBoxGeometry::windowToLayer(desk.canvasFrame, DrawToolViewController::kLayerSize)
                                 .map(ClipBoxGeometry::boxToWindow(tool.frame(), 45).map(QPolygonF(tool.contentRect())));
    int cleared = 0;
    for (int y = 0; y < 960; ++y) {
        for (int x = 0; x < 1280; ++x) {
            const QPointF centre(x + 0.5, y + 0.5);
            const bool inside = region.containsPoint(centre, Qt::WindingFill);
            const bool onEdge = [&] {
                for (int i = 0; i < 4; ++i) {
                    const QLineF edge(region[i], region[(i + 1) % 4]);
                    const QPointF d = edge.p2() - edge.p1();
                    const qreal cross = d.x() * (centre.y() - edge.p1().y()) - d.y() * (centre.x() - edge.p1().x());
                    if (std::abs(cross) / edge.length() < 0.01)
                        return true;
                }
                return false;
            }();
            if (onEdge)
                continue;
            const QRgb pixel = desk.layer.pixel(x, y);
            if (inside) {
                ++cleared;
                ASSERT_EQ(qAlpha(pixel), 0) << x << "," << y;
            } else {
                ASSERT_EQ(pixel, before.pixel(x, y)) << x << "," << y;
            }
        }
    }
    EXPECT_NEAR(cleared, 230 * 230, 230 * 4);
}

TEST_F(DrawToolViewControllerTest, LassoCutOnASelfCrossingOutlineRemovesExactlyWhatTheBoxHolds)
{
    const QImage before = desk.layer;
    tool.changeLasso();
    // A five-pointed star drawn in one stroke: its centre is inside by the non-zero rule, outside by even-odd.
    QList<QPointF> star;
    for (int i = 0; i <= 5; ++i) {
        const double angle = (90 + 144.0 * i) * M_PI / 180;
        star << windowAtContent({115 + 100 * std::cos(angle), 115 + 100 * std::sin(angle)});
    }
    drag(star);
    ASSERT_TRUE(tool.clipView().enableClipImage());
    EXPECT_EQ(tool.state(), DrawToolStateLasso);  // an empty box keeps the outline
    tool.cutContext();
    ASSERT_EQ(desk.cuts, 1);
    EXPECT_EQ(tool.state(), DrawToolStateHolding);
    EXPECT_EQ(gallery.photosCount(), 1);

    // What left the layer is what the box stamps back; the two add up to the layer.
    QImage removed = before;
    {
        QPainter painter(&removed);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        painter.drawImage(0, 0, desk.layer);
    }
    const QImage stamp = stampOnClearLayer();
    EXPECT_EQ(countDifferences(stamp, removed), 0);
    // The centre of the star went; a point between two tips stayed.
    EXPECT_EQ(qAlpha(desk.layer.pixel(250, 960 - 250)), 0);
    EXPECT_EQ(desk.layer.pixel(135 + 5, 960 - 135 - 5), before.pixel(140, 960 - 140));
    for (int y = 0; y < 960; ++y) {
        for (int x = 0; x < 1280; ++x) {
            const QRgb left = desk.layer.pixel(x, y);
            ASSERT_TRUE(qAlpha(left) == 0 ? stamp.pixel(x, y) == before.pixel(x, y) : left == before.pixel(x, y));
        }
    }
}

TEST_F(DrawToolViewControllerTest, NothingTakenAddsNoLibraryEntryAndNoCut)
{
    // Duplicate in lasso mode before an outline: the rectangle shows, the mode stays, nothing is kept.
    tool.changeLasso();
    tool.dupContext();
    EXPECT_EQ(tool.state(), DrawToolStateLasso);
    EXPECT_TRUE(tool.holdsPicture());
    EXPECT_EQ(gallery.photosCount(), 0);

    // A click-only outline over the held copy cuts out nothing.
    drag({windowAtContent({50, 50})});
    EXPECT_EQ(tool.state(), DrawToolStateHolding);
    EXPECT_TRUE(ClipContent::isBlank(tool.picture()));
    EXPECT_EQ(gallery.photosCount(), 0);

    // A click-only outline on an empty box, then cut: the layer is left alone.
    tool.clear();
    tool.changeLasso();
    drag({windowAtContent({50, 50})});
    tool.cutContext();
    EXPECT_EQ(desk.cuts, 0);
    EXPECT_EQ(gallery.photosCount(), 0);

    // Without a data source nothing is taken.
    tool.clear();
    tool.setDataSource(nullptr);
    tool.dupContext();
    EXPECT_FALSE(tool.holdsPicture());
}

TEST_F(DrawToolViewControllerTest, RubbingStampsThroughAHalfTransparentStroke)
{
    tool.dupContext();
    desk.rubbingAlpha = 0.5f;
    tool.changeRubbing();
    ASSERT_EQ(tool.state(), DrawToolStateRubbing);
    EXPECT_EQ(tool.drawView().brushSize(), 40);
    // A slow stroke across the middle of the content area (a fast pen stroke thins out).
    QList<QPointF> stroke;
    for (int x = 20; x <= 210; ++x)
        stroke << windowAtContent({qreal(x), 115});
    drag(stroke);
    EXPECT_FALSE(preferences->drawTool());
    EXPECT_EQ(desk.stamps, 0);  // the stamp waits for the stroke to settle
    const int strokeAlpha = qAlpha(tool.drawView().layer().pixel(640, 480));
    ASSERT_GT(strokeAlpha, 0);
    desk.layer.fill(Qt::transparent);
    ASSERT_TRUE(waitUntil([this] { return desk.stamps == 1; }));
    EXPECT_EQ(tool.state(), DrawToolStateRubbing);
    EXPECT_TRUE(ClipContent::isBlank(tool.drawView().layer()));  // the stroke is wiped

    // Along the stroke the picture is stamped with the stroke's coverage; away from it, nothing. The
    // content area's centre (layer pixel 250, 710) lies under the canvas's centre (640, 480).
    EXPECT_NEAR(qAlpha(desk.layer.pixel(250, 710)), strokeAlpha, 8);
    EXPECT_EQ(qAlpha(desk.layer.pixel(250, 960 - 150)), 0);

    // A half-transparent stroke stamps the picture half transparent.
    QImage halfStroke(DrawToolViewController::kLayerSize, QImage::Format_ARGB32_Premultiplied);
    halfStroke.fill(QColor(0, 0, 0, 128));
    desk.layer.fill(Qt::transparent);
    tool.stampWithMask(halfStroke);
    const QRgb source = patternLayer().pixel(250, 710);
    const QRgb stamped = desk.layer.pixel(250, 710);
    EXPECT_NEAR(qAlpha(stamped), 128, 1);
    EXPECT_NEAR(qRed(stamped), qRed(source) / 2, 2);
    EXPECT_NEAR(qGreen(stamped), qGreen(source) / 2, 2);

    // A stroke that ends after the mode was left is wiped without a stamp.
    drag({windowAtContent({20, 20}), windowAtContent({100, 20})});
    tool.changeRubbing();
    tool.drawViewTouchesEnd();
    EXPECT_EQ(desk.stamps, 2);
}

TEST_F(DrawToolViewControllerTest, PictureFilesAreReadWithinQtsAllocationLimit)
{
    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("small.png"));
    const QString large = dir.filePath(QStringLiteral("large.png"));
    const QString text = dir.filePath(QStringLiteral("text.png"));
    QImage picture(400, 300, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(small));
    ASSERT_TRUE(QImage(1024, 1024, QImage::Format_ARGB32).save(large));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();

    QString chosen;
    tool.setPictureChooser([&] { return chosen; });
    tool.album();  // cancelled
    EXPECT_EQ(tool.state(), DrawToolStateEmpty);

    chosen = small;
    tool.album();
    EXPECT_EQ(tool.state(), DrawToolStateHolding);
    EXPECT_EQ(tool.picture().size(), QSize(400, 300));
    EXPECT_EQ(gallery.photosCount(), 1);
    tool.clear();

    // 4 MiB of pixels against a limit of 1 MiB, and a file that is no picture: refused with a reason.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1);
    chosen = large;
    tool.album();
    QImageReader::setAllocationLimit(limit);
    chosen = text;
    tool.album();
    // A FIFO is refused at once, never waited for until someone writes to it.
    const StuckFifo fifo(dir.filePath(QStringLiteral("pipe.png")));
    ASSERT_TRUE(fifo.isMade());
    chosen = fifo.path();
    tool.album();
    EXPECT_FALSE(fifo.releasedAReader());
    EXPECT_EQ(desk.failures.size(), 3);
    EXPECT_FALSE(tool.holdsPicture());
    EXPECT_EQ(tool.state(), DrawToolStateEmpty);
    EXPECT_EQ(gallery.photosCount(), 1);
}

TEST_F(DrawToolViewControllerTest, StampAreaBringsTheBoxHomeUnturned)
{
    tool.setFrameCenterRotation(30);
    tool.selectShape();
    EXPECT_EQ(tool.state(), DrawToolStateStamps);
    EXPECT_EQ(tool.frame(), desk.baseFrame);
    EXPECT_EQ(tool.frameCenterRotation(), 0);
    EXPECT_EQ(tool.centerPoint(), desk.baseFrame.center());
    tool.selectShape();
    EXPECT_EQ(tool.state(), DrawToolStateEmpty);
}

TEST_F(DrawToolViewControllerTest, TheViewTakesThePointerOnlyInsideTheTurnedBox)
{
    host.show();
    tool.view()->show();
    tool.setFrameCenterRotation(45);
    DrawToolView* view = tool.view();
    // Window (250, 250) is the centre: host Qt (250, 750).
    const QPointF centreInView = view->mapFromParent(QPointF(250, 750));
    EXPECT_EQ(view->windowPoint(centreInView), QPointF(250, 250));
    EXPECT_TRUE(view->mask().contains(centreInView.toPoint()));
    // The bounding rectangle's corner lies outside the turned box.
    EXPECT_FALSE(view->mask().contains(QPoint(3, 3)));
    EXPECT_EQ(view->boxToWidget().map(QPointF(150, 150)), centreInView);
}

TEST_F(DrawToolViewControllerTest, APointerOverTheBoxKeepsTheArrowFiveSecondsAndATenthNearItsEdge)
{
    PTCursor& cursor = PTCursor::sharedCursor();
    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
    cursor.setClock([&now] { return now; });
    // The shared cursor goes back to the system's clock and unlocked however the test ends.
    const auto restore = qScopeGuard([&cursor] {
        cursor.setClock({});
        cursor.resetClear();
    });
    const auto advance = [&now](double seconds) {
        now += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    };
    host.show();
    DrawToolView* view = tool.view();
    view->show();
    // A hidden stamp area over the box, as the desk gives it one; its lists are widgets of their own.
    auto* stamps = new QWidget;
    auto* row = new QWidget(stamps);
    row->setGeometry(0, 0, 200, 40);
    tool.setStampContentView(stamps);
    const auto moveTo = [](QWidget* receiver, QPointF at) {
        QMouseEvent move(QEvent::MouseMove, at, receiver->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(receiver, &move);
    };

    // Box points (y-down from the box's corner): well inside, and within 10 of its edges.
    const struct {
        QPointF inBox;
        double lock;
    } rows[] = {{{150, 150}, 5}, {{11, 150}, 5}, {{5, 150}, 0.1}, {{150, 295}, 0.1}, {{295, 5}, 0.1}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.inBox.x() << ", " << r.inBox.y());
        cursor.resetClear();
        cursor.clearCursor();
        ASSERT_TRUE(cursor.isEmptyCursor());
        moveTo(view, view->boxToWidget().map(r.inBox));
        EXPECT_FALSE(cursor.isEmptyCursor()) << "the arrow is back";
        advance(r.lock * 0.99);
        EXPECT_FALSE(cursor.canClear());
        advance(r.lock * 0.01);
        EXPECT_TRUE(cursor.canClear());
    }

    // Over the stamp library, while it shows.
    tool.selectShape();
    ASSERT_TRUE(stamps->isVisible());
    cursor.resetClear();
    cursor.clearCursor();
    moveTo(row, QPointF(100, 20));
    EXPECT_FALSE(cursor.isEmptyCursor());
    advance(4.9);
    EXPECT_FALSE(cursor.canClear()) << "well inside the box";
    advance(0.1);
    EXPECT_TRUE(cursor.canClear());
    // Hidden, the stamp area locks nothing.
    tool.selectShape();
    ASSERT_FALSE(stamps->isVisible());
    moveTo(row, QPointF(100, 20));
    EXPECT_TRUE(cursor.canClear());
}

// The box's view shown, its frames counted on a clock the test drives, and the pointer sent to it.
class DrawToolViewPointerTest : public DrawToolViewControllerTest {
protected:
    DrawToolViewPointerTest()
    {
        host.show();
        view->setClock([this] { return now; });
        view->show();
    }
    ~DrawToolViewPointerTest() override { view->setClock({}); }

    void send(QEvent::Type type, QPointF window, Qt::MouseButtons buttons)
    {
        const QPointF at = SpecGeometry::toQt(window, host.height()) - QPointF(view->pos());
        QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }

    // A window point 200 points from the box's centre, `degrees` on from the way to its rotation handle.
    QPointF around(double degrees) const
    {
        const double angle = (225 + degrees) * M_PI / 180;  // the lower-left corner, where the handle is
        return centre + 200 * QPointF(std::cos(angle), std::sin(angle));
    }

    DrawToolView* view = tool.view();
    const QPointF centre = tool.centerPoint();
    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
};

TEST_F(DrawToolViewPointerTest, WhileTurnedOrScaledTheViewFollowsOnceAFrameAndAtTheRelease)
{
    // The box's outline in the host, as the controller has it now.
    const auto outline = [&] {
        return view->boxToHost().map(QPolygonF(QRectF(QPointF(0, 0), tool.frame().size())));
    };

    send(QEvent::MouseButtonPress, around(0), Qt::LeftButton);
    ASSERT_TRUE(tool.isRotated());
    send(QEvent::MouseMove, around(10), Qt::LeftButton);
    EXPECT_FALSE(view->followPending()) << "the gesture's first change is shown at once";
    const QRect place = view->geometry();
    // Within the frame: the controller turns on, the view waits for the frame's end.
    for (const double degrees : {20.0, 30.0}) {
        const qreal before = tool.frameCenterRotation();
        send(QEvent::MouseMove, around(degrees), Qt::LeftButton);
        EXPECT_NEAR(std::abs(tool.frameCenterRotation() - before), 10, 1e-6);
        EXPECT_TRUE(view->followPending());
    }
    ASSERT_TRUE(waitUntil([&] { return !view->followPending(); }));
    // A frame on, a change is shown at once again.
    now += std::chrono::milliseconds(GesturePace::frameMs(view->screen()->refreshRate()));
    send(QEvent::MouseMove, around(40), Qt::LeftButton);
    EXPECT_FALSE(view->followPending());
    // While it turns, the view stays where every turn of the box fits.
    EXPECT_EQ(view->geometry(), place);
    EXPECT_TRUE(place.contains(outline().boundingRect().toRect()));
    send(QEvent::MouseMove, around(50), Qt::LeftButton);
    ASSERT_TRUE(view->followPending());

    // The release is shown a frame after the last change, in a step of its own; then the view takes the
    // pointer only over the box again.
    send(QEvent::MouseButtonRelease, around(50), Qt::NoButton);
    EXPECT_FALSE(tool.isRotated());
    ASSERT_TRUE(waitUntil([&] { return !view->followPending(); }));
    const QPolygonF released = outline();
    EXPECT_EQ(view->geometry(), released.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1));
    EXPECT_TRUE(view->mask().contains(view->mapFromParent(released.boundingRect().center().toPoint())));
    EXPECT_FALSE(view->mask().contains(QPoint(3, 3)));

    // Out of a gesture every change is shown at once.
    for (const qreal degrees : {5.0, 6.0, 7.0}) {
        tool.setFrameCenterRotation(degrees);
        EXPECT_FALSE(view->followPending());
    }

    // Scaling is paced alike, its end too.
    tool.beginScaleWithPoint(centre + QPointF(150, -150));
    tool.scaleWithPoint(centre + QPointF(170, -170));
    EXPECT_FALSE(view->followPending());
    tool.scaleWithPoint(centre + QPointF(190, -190));
    EXPECT_TRUE(view->followPending());
    tool.endScaleWithPoint({});
    ASSERT_TRUE(waitUntil([&] { return !view->followPending(); }));
    EXPECT_EQ(view->geometry(), outline().boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1));
}

TEST_F(DrawToolViewPointerTest, WhileTheBoxTurnsTheScreenShowsWhatAWholeRepaintShows)
{
    tool.dupContext();
    // What reached the screen against the whole window painted afresh.
    const auto stale = [&] {
        QApplication::processEvents();
        const QImage shown = host.screen()->grabWindow(host.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage fresh = host.grab().toImage().convertToFormat(QImage::Format_RGB32);
        return shown.size() == fresh.size() ? countDifferences(shown, fresh) : -1;
    };
    // Once the box rests, the view lays the turned box it keeps, which rounds a few edge pixels otherwise than
    // laying the box straight through the turn; a part left out of date would differ in thousands.
    constexpr int kRoundedPixels = 16;
    ASSERT_EQ(stale(), 0);
    send(QEvent::MouseButtonPress, around(0), Qt::LeftButton);
    for (const double degrees : {10.0, 25.0, 40.0, 60.0, 35.0, -20.0}) {
        SCOPED_TRACE(degrees);
        now += std::chrono::seconds(1);
        send(QEvent::MouseMove, around(degrees), Qt::LeftButton);
        EXPECT_EQ(stale(), 0);
    }
    send(QEvent::MouseButtonRelease, around(-20), Qt::NoButton);
    ASSERT_TRUE(waitUntil([&] { return !view->followPending(); }));
    EXPECT_LE(stale(), kRoundedPixels);
}

// What the box's view shows, and what a painter that has kept nothing paints for the same box, inside the
// view's mask.
struct Shown {
    QImage view;
    QImage fresh;
};

Shown shownAndFresh(DrawToolViewController& tool)
{
    DrawToolView* view = tool.view();
    Shown shown{QImage(view->size(), QImage::Format_ARGB32_Premultiplied),
                QImage(view->size(), QImage::Format_ARGB32_Premultiplied)};
    shown.view.fill(Qt::transparent);
    shown.fresh.fill(Qt::transparent);
    // The view's image starts at its mask's corner.
    view->render(&shown.view, view->mask().boundingRect().topLeft(), QRegion(), QWidget::DrawChildren);
    {
        QPainter painter(&shown.fresh);
        ClipBoxPainter(&tool).paint(painter, view->boxToWidget(), view->size(), 1.0);
    }
    const QRegion mask = view->mask();
    for (int y = 0; y < view->height(); ++y) {
        for (int x = 0; x < view->width(); ++x) {
            if (!mask.contains(QPoint(x, y))) {
                shown.view.setPixel(x, y, 0);
                shown.fresh.setPixel(x, y, 0);
            }
        }
    }
    return shown;
}

TEST_F(DrawToolViewControllerTest, TheViewShowsEveryChangeOfTheBoxAlthoughItKeepsWhatItDrew)
{
    struct Change {
        const char* what;
        std::function<void()> make;
        bool looksTheSame;  // in the view, which moves with the box
        bool exact;  // shown as a fresh painter shows it (not while the picture is stretched)
    };
    // Laying the box through a turn rounds a few edge pixels differently by where it goes on the way (the
    // view's kept image, or straight onto the view, at another offset). What is left out of date differs
    // in thousands.
    constexpr int kRoundedPixels = 16;
    const Change changes[] = {
        {"nothing yet", [] {}, false, true},
        {"a picture", [&] { tool.dupContext(); }, false, true},
        {"a turn", [&] { tool.setFrameCenterRotation(30); }, false, true},
        {"a move by whole points", [&] { drag({{250, 250}, {257, 253}}); }, true, true},
        {"the rubbing state", [&] { tool.changeRubbing(); }, false, true},
        {"back to holding", [&] { tool.changeRubbing(); }, false, true},
        {"another picture alone",
         [&] { tool.customPhotosPickerViewControllerDidSelectedImage(patternLayer().mirrored(), false); }, false, true},
        {"a scaling",
         [&] {
             tool.beginScaleWithPoint(tool.centerPoint() + QPointF(150, -150));
             tool.scaleWithPoint(tool.centerPoint() + QPointF(190, -170));
         },
         false, false},
        // The gesture's end leaves the draft on screen: the exact box is not made in the release's step.
        {"its end", [&] { tool.endScaleWithPoint({}); }, true, false},
        {"the pointer at rest",
         [&] {
             ASSERT_TRUE(waitUntil([&] {
                 const Shown shown = shownAndFresh(tool);
                 return countDifferences(shown.view, shown.fresh) <= kRoundedPixels;
             }));
         },
         false, true},
        {"a move by a fraction", [&] { drag({{250, 250}, {250.5, 250.25}}); }, false, true},
    };
    QImage before = QImage(tool.view()->size(), QImage::Format_ARGB32_Premultiplied);
    before.fill(Qt::transparent);
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        const Shown shown = shownAndFresh(tool);
        if (shown.view.size() == before.size()) {
            EXPECT_EQ(countDifferences(shown.view, before) <= kRoundedPixels, change.looksTheSame);
        }
        if (change.exact) {
            EXPECT_LE(countDifferences(shown.view, shown.fresh), kRoundedPixels);
        }
        before = shown.view;
    }
}

TEST_F(DrawToolViewControllerTest, ClosingShrinksTowardsTheTargetThenTellsTheDelegate)
{
    host.show();
    tool.view()->show();
    EXPECT_TRUE(tool.hiddenTool());
    EXPECT_TRUE(tool.isClosing());
    ASSERT_TRUE(waitUntil([this] { return desk.closes == 1; }));
    EXPECT_FALSE(tool.view()->isVisible());
    // Presses on a closing box are ignored.
    tool.mouseDown({250, 250});
    EXPECT_FALSE(tool.started());
}

}  // namespace
