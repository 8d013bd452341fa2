#include "canvas/BrushMaskCache.h"
#include "canvas/CanvasGeometry.h"
#include "canvas/CanvasTestEvents.h"
#include "canvas/LayerCanvas.h"
#include "canvas/LocalCanvasPreferences.h"
#include "canvas/OpenGLDrawView.h"
#include "canvas/OpenGLDrawViewDelegate.h"
#include "model/MyTools.h"
#include "support/TestBrushMasks.h"
#include "support/WaitUntil.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace CanvasTestEvents;

// The view is half the layer's size: a view point (x, y) from the top is canvas pixel (2x, 960 - 2y).
constexpr int kViewWidth = 640;
constexpr int kViewHeight = 480;

QPointF canvasOf(QPointF viewPosition)
{
    return {2 * viewPosition.x(), 960 - 2 * viewPosition.y()};
}

class RecordingDelegate : public OpenGLDrawViewDelegate {
public:
    QSizeF zoomViewShouldMove(QWidget*, QSizeF delta) override { return delta; }
    void zoomViewDidMove(QWidget*, QSizeF) override {}
    double zoomViewShouldZoom(QWidget*, double step) override { return step; }
    void zoomViewDidZoom(QWidget*, const QRectF& frame) override { zoomedTo = frame; }
    bool drawViewShouldSetFrameTo(const QRectF&) override { return true; }
    void drawViewDidSetFrameTo(const QRectF& frame) override { framesSet.push_back(frame); }
    void drawViewDidSetFrameOrigin(QPointF) override {}
    void drawViewFinishChanging(const FinishedChange& change) override { changes.push_back(change); }

    std::vector<FinishedChange> changes;
    std::vector<QRectF> framesSet;
    QRectF zoomedTo;
};

// The largest difference of any channel of any pixel: the raster engine and the GPU round their blends a
// little differently, which adds up over many overlapping dabs (measured: 6 levels at most).
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int row = 0; row < a.height(); ++row) {
        const auto* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(row));
        const auto* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(row));
        for (int x = 0; x < a.width(); ++x) {
            largest = std::max({largest, std::abs(qRed(lineA[x]) - qRed(lineB[x])),
                                std::abs(qGreen(lineA[x]) - qGreen(lineB[x])), std::abs(qBlue(lineA[x]) - qBlue(lineB[x])),
                                std::abs(qAlpha(lineA[x]) - qAlpha(lineB[x]))});
        }
    }
    return largest;
}

constexpr int kTolerance = 8;

int countPainted(const QImage& layer)
{
    int painted = 0;
    for (int row = 0; row < layer.height(); ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(layer.constScanLine(row));
        for (int x = 0; x < layer.width(); ++x)
            painted += qAlpha(line[x]) > 0 ? 1 : 0;
    }
    return painted;
}

class OpenGLDrawViewTest : public testing::Test {
protected:
    OpenGLDrawViewTest()
        : preferences(std::make_shared<LocalCanvasPreferences>())
        , view(preferences, nullptr, TestBrushMasks::hardLoader)
    {
        view.setDelegate(&delegate);
        view.resize(kViewWidth, kViewHeight);
        view.setBrushSize(24);
    }

    void SetUp() override
    {
        view.show();
        ASSERT_TRUE(waitUntil([&] { return view.isReady() || !view.errorString().isEmpty(); }, 30000));
        ASSERT_TRUE(view.isReady()) << view.errorString().toStdString();
    }

    // A zig-zag stroke across the view, in view positions (y down).
    static std::vector<QPointF> zigZag()
    {
        std::vector<QPointF> points;
        for (int i = 0; i <= 40; ++i)
            points.emplace_back(100 + 10 * i, 200 + (i % 2 ? 30 : -30) + i);
        return points;
    }

    // The stroke through the view's mouse handling.
    void mouseStroke(const std::vector<QPointF>& points)
    {
        press(&view, points.front());
        for (size_t i = 1; i < points.size(); ++i)
            drag(&view, points[i]);
        release(&view, points.back());
    }

    // The same stroke on a layer canvas with the same brush.
    static void layerStroke(LayerCanvas& canvas, const std::vector<QPointF>& points, float pressure)
    {
        canvas.beginStroke(canvasOf(points.front()), pressure);
        for (size_t i = 1; i < points.size(); ++i)
            canvas.continueStroke(canvasOf(points[i]), pressure);
        canvas.endStroke(canvasOf(points.back()));
    }

    std::shared_ptr<LocalCanvasPreferences> preferences;
    RecordingDelegate delegate;
    OpenGLDrawView view;
};

// A half-transparent red picture to draw and erase on.
QImage redPicture()
{
    QImage picture(CanvasGeometry::kDrawingSize, MyTools::kLayerFormat);
    picture.fill(QColor(255, 0, 0, 200));
    return picture;
}

TEST_F(OpenGLDrawViewTest, StrokesMatchTheLayerCanvasPixelForPixel)
{
    struct Row {
        BrushType type;
        bool onPicture;
    };
    // Brushes that do not turn their dabs at random, so that both canvases place the same dabs.
    for (const Row& row : {Row{BrushTypeBrush4, false}, Row{BrushTypeEraser, true}}) {
        SCOPED_TRACE(row.type);
        LayerCanvas reference(preferences, TestBrushMasks::hardLoader);
        view.setBrushType(row.type);
        view.setBrushColor(QColor(20, 90, 200));
        view.setBrushAlpha(0.8f);
        reference.setBrushType(row.type);
        reference.setBrushColor(QColor(20, 90, 200));
        reference.setBrushAlpha(0.8f);
        reference.setBrushSize(24);
        const QImage start = row.onPicture ? redPicture() : MyTools::createContext(QSizeF(CanvasGeometry::kDrawingSize));
        view.setImage(start);
        reference.setImage(start);

        mouseStroke(zigZag());
        layerStroke(reference, zigZag(), 1.0f);
        ASSERT_FALSE(delegate.changes.empty());
        const QImage drawn = delegate.changes.back().image;
        EXPECT_NE(drawn, start);
        EXPECT_NE(reference.image(), start);
        EXPECT_LE(largestDifference(drawn, reference.image()), kTolerance);
    }
}

TEST_F(OpenGLDrawViewTest, TurnedDabsAreDrawnAsTheLayerCanvasDrawsThem)
{
    view.setBrushType(BrushTypePen);
    view.setBrushColor(QColor(0, 0, 0));
    BrushEngine engine(TestBrushMasks::hardLoader);
    engine.setBrushType(BrushTypePen);
    engine.setBrushColor(QColor(0, 0, 0));
    QImage reference = MyTools::createContext(QSizeF(CanvasGeometry::kDrawingSize));
    const std::vector<QPointF> points = zigZag();
    press(&view, points.front());
    for (size_t i = 1; i < points.size(); ++i) {
        drag(&view, points[i]);
        engine.masks().drawDabs(reference, view.lastDabs());
    }
    release(&view, points.back());
    engine.masks().drawDabs(reference, view.lastDabs());
    ASSERT_GT(countPainted(reference), 10000);
    EXPECT_LE(largestDifference(view.image(), reference), kTolerance);
}

TEST_F(OpenGLDrawViewTest, TheEraserLeavesFullyErasedPixelsTransparent)
{
    view.setImage(redPicture());
    view.setBrushType(BrushTypeEraser);
    view.setBrushSize(40);
    // Back and forth over one spot until nothing is left there.
    std::vector<QPointF> points;
    for (int i = 0; i < 30; ++i)
        points.emplace_back(300 + (i % 2) * 4, 240);
    mouseStroke(points);
    const QImage layer = view.image();
    EXPECT_EQ(layer.pixel(604, 480), qRgba(0, 0, 0, 0));
    EXPECT_EQ(qAlpha(layer.pixel(100, 100)), 200) << "far from the stroke";
    ASSERT_FALSE(delegate.changes.empty());
    EXPECT_TRUE(delegate.changes.back().isEdit);
}

TEST_F(OpenGLDrawViewTest, PressureIsReadAsTheLayerCanvasReadsIt)
{
    preferences->setSizeEnablePressure(true);
    view.setBrushType(BrushTypeBrush4);
    LayerCanvas reference(preferences, TestBrushMasks::hardLoader);
    reference.setBrushType(BrushTypeBrush4);
    reference.setBrushSize(24);
    const std::vector<QPointF> points = zigZag();
    for (const float pressure : {1.0f, 0.5f}) {
        SCOPED_TRACE(pressure);
        tablet(&view, QEvent::TabletPress, points[0], pressure);
        reference.beginStroke(canvasOf(points[0]), pressure);
        for (size_t i = 1; i < 6; ++i) {
            tablet(&view, QEvent::TabletMove, points[i], pressure);
            reference.continueStroke(canvasOf(points[i]), pressure);
        }
        ASSERT_FALSE(view.lastDabs().empty());
        EXPECT_EQ(view.lastDabs(), reference.lastDabs());
        tablet(&view, QEvent::TabletRelease, points[6], 0);
        reference.endStroke(canvasOf(points[6]));
    }
    // A mouse presses fully.
    press(&view, points[0]);
    for (size_t i = 1; i < 6; ++i)
        drag(&view, points[i]);
    reference.beginStroke(canvasOf(points[0]), 1.0f);
    for (size_t i = 1; i < 6; ++i)
        reference.continueStroke(canvasOf(points[i]), 1.0f);
    EXPECT_EQ(view.lastDabs(), reference.lastDabs());
    release(&view, points[6]);
}

TEST_F(OpenGLDrawViewTest, AResizeKeepsTheDrawing)
{
    mouseStroke(zigZag());
    const QImage before = view.image().copy();
    ASSERT_GT(countPainted(before), 1000);
    const size_t notices = delegate.changes.size();

    for (const QRectF& frame : {QRectF(0, 0, 320, 240), QRectF(0, 0, 1000, 750), QRectF(10, 20, 640, 480)}) {
        SCOPED_TRACE(frame.width());
        view.setFrame(frame);
        ASSERT_TRUE(waitUntil([&] { return view.size() == frame.size().toSize(); }));
        EXPECT_EQ(view.image(), before);
        EXPECT_EQ(delegate.framesSet.back(), frame);
    }
    EXPECT_EQ(delegate.changes.size(), notices) << "a resize is no change";
    EXPECT_TRUE(view.isEdit());

    // Strokes after a resize map through the new size: the view's centre is the layer's centre.
    view.setFrame(QRectF(0, 0, 320, 240));
    press(&view, QPointF(160, 120));
    release(&view, QPointF(160, 120));
    const QImage after = view.image();
    EXPECT_GT(qAlpha(after.pixel(640, 480)), 0);
    EXPECT_EQ(after.pixel(100, 100), before.pixel(100, 100));
}

TEST_F(OpenGLDrawViewTest, OwnerOperationsEndOneChangeEach)
{
    const QImage picture = redPicture();
    view.setImage(picture);
    ASSERT_EQ(delegate.changes.size(), 1u);
    EXPECT_FALSE(delegate.changes[0].isEdit);
    EXPECT_EQ(delegate.changes[0].image, picture);
    EXPECT_EQ(delegate.changes[0].image.size(), CanvasGeometry::kDrawingSize);

    // A picture into the lower-left quarter (canvas pixels, y up) replaces the whole layer.
    view.setImage(picture, QRectF(0, 0, 640, 480));
    ASSERT_EQ(delegate.changes.size(), 2u);
    EXPECT_TRUE(delegate.changes[1].isEdit);
    EXPECT_EQ(delegate.changes[1].changeNumber, 2u);
    const QImage layer = view.image();
    EXPECT_EQ(qAlpha(layer.pixel(10, 950)), 200);
    EXPECT_EQ(qAlpha(layer.pixel(10, 10)), 0);
    EXPECT_TRUE(view.imageWithRect(QRectF(0, 0, 100, 100)).isNull());

    view.updateImage(picture);
    ASSERT_EQ(delegate.changes.size(), 3u);
    EXPECT_TRUE(delegate.changes[2].isEdit);
    EXPECT_EQ(delegate.changes[2].image, picture);
}

TEST(OpenGLDrawViewStartTest, ChangesBeforeTheFirstShowAreDrawnWhenOpenGLComesUp)
{
    auto preferences = std::make_shared<LocalCanvasPreferences>();
    RecordingDelegate delegate;
    OpenGLDrawView view(preferences, nullptr, TestBrushMasks::hardLoader);
    view.setDelegate(&delegate);
    view.resize(kViewWidth, kViewHeight);
    view.setImage(redPicture());
    view.setBrushType(BrushTypeEraser);
    view.setBrushSize(40);
    press(&view, QPointF(320, 240));
    release(&view, QPointF(320, 240));
    EXPECT_TRUE(delegate.changes.empty());

    view.show();
    ASSERT_TRUE(waitUntil([&] { return delegate.changes.size() == 2; }, 30000)) << view.errorString().toStdString();
    EXPECT_FALSE(delegate.changes[0].isEdit);
    EXPECT_EQ(qAlpha(delegate.changes[0].image.pixel(640, 480)), 200);
    EXPECT_TRUE(delegate.changes[1].isEdit);
    EXPECT_LT(qAlpha(delegate.changes[1].image.pixel(640, 480)), 200);
}

}  // namespace
