/*
 * Drives an OpenGL drawing view through its mouse, tablet, key and frame handling and checks what
 * it draws, which dabs it lists and what it reports to its delegate. The fixture shows one 640 x
 * 480 view with a recording delegate and waits for OpenGL to come up before each test, since every
 * check needs the GPU layer. Drawn results are read back as layer images and compared with dabs
 * replayed through QPainter, with counts of painted pixels, or with worked opacity sums. The
 * delegate's vectors keep every notice, so tests assert on their sizes and on their last entries.
 */
#include "canvas/CanvasGeometry.h"
#include "canvas/CanvasTestEvents.h"
#include "canvas/LocalCanvasPreferences.h"
#include "canvas/OpenGLBrush.h"
#include "canvas/OpenGLDrawView.h"
#include "canvas/OpenGLDrawViewDelegate.h"
#include "canvas/PTCursor.h"
#include "canvas/EventSpy.h"
#include "model/MyTools.h"
#include "platform/Resources.h"
#include "support/TestBrushMasks.h"
#include "support/WaitUntil.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace CanvasTestEvents;

// The view is half the layer's size: a view point (x, y) from the top is canvas pixel (2x, 960 - 2y).
constexpr int kViewWidth = 640;
// With a 640 x 480 view and pixel (2x, 960 - 2y), the view's centre (320, 240) lands on canvas
// pixel (640, 480), the pixel most tests read back.
constexpr int kViewHeight = 480;

// Every callback records its argument or returns a value the test sets. It agrees to pan moves
// unchanged, scales zoom steps by stepFactor and allows or refuses frames by allowFrames.
class RecordingDelegate : public OpenGLDrawViewDelegate {
public:
    QSizeF zoomViewShouldMove(QWidget*, QSizeF delta) override { return delta; }
    void zoomViewDidMove(QWidget*, QSizeF delta) override { moves.push_back(delta); }
    // With stepFactor 3, a click step of 0.1 comes back as 0.3, which the zoom test checks through
    // the frame's growth.
    double zoomViewShouldZoom(QWidget*, double step) override { return step * stepFactor; }
    void zoomViewDidZoom(QWidget*, const QRectF& frame) override { zooms.push_back(frame); }
    bool drawViewShouldSetFrameTo(const QRectF&) override { return allowFrames; }
    void drawViewDidSetFrameTo(const QRectF& frame) override { framesSet.push_back(frame); }
    // Only counted: the frame test expects a move of the origin to come through
    // drawViewDidSetFrameTo, so this stays 0.
    void drawViewDidSetFrameOrigin(QPointF) override { ++originsSet; }
    void drawViewFinishChanging(const FinishedChange& change) override { changes.push_back(change); }

    std::vector<FinishedChange> changes;
    std::vector<QRectF> framesSet;
    std::vector<QSizeF> moves;
    std::vector<QRectF> zooms;
    double stepFactor = 1;
    bool allowFrames = true;
    int originsSet = 0;
};

// A tip that covers only the left half of a disc: a dab turned the wrong way lands elsewhere.
QImage halfDisc(const QString& name)
{
    // An empty name gives a null image, so the loader hands back nothing for a tip with no name;
    // any other name gets the same half disc.
    if (name.isEmpty())
        return {};
    QImage mask = TestBrushMasks::hardMask();
    for (int row = 0; row < mask.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(mask.scanLine(row));
        // Clearing columns from the middle to the right edge leaves only the left half, so a dab
        // turned by any angle other than a whole turn covers different pixels.
        for (int x = mask.width() / 2; x < mask.width(); ++x)
            line[x] = qRgba(0, 0, 0, 0);
    }
    return mask;
}

// The dabs drawn the way the canvas's rules say, with the raster engine: the white texture tinted, turned
// about the dab's centre (anticlockwise, y up) and laid source-over at the dab's coverage.
void drawReference(QImage& layer, const std::vector<TexturedDab>& dabs, const QImage& picture, const QColor& color)
{
    // SourceIn keeps the mask's coverage and replaces its colour, so the fill tints the white
    // texture without adding paint where the mask is clear.
    QImage tinted = OpenGLBrush::whiteMask(picture);
    {
        QPainter tint(&tinted);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(tinted.rect(), color);
    }
    QPainter painter(&layer);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const TexturedDab& dab : dabs) {
        painter.save();
        // Dab centres are y-up and the image is y-down, so y flips against the layer height; for
        // the same reason an anticlockwise angle becomes a negative QPainter rotation.
        painter.translate(dab.centre.x(), layer.height() - dab.centre.y());
        painter.rotate(-dab.angle);
        painter.setOpacity(dab.alpha);
        const qreal h = dab.halfSize;
        // The texture is stretched over a square of side 2 * halfSize centred on the dab, so
        // halfSize 20 draws a 40 x 40 tile.
        painter.drawImage(QRectF(-h, -h, 2 * h, 2 * h), tinted);
        painter.restore();
    }
}

// The share of pixels whose coverage differs by more than a few levels: the GPU and the raster engine
// sample a turned texture's edges a little differently, the same dabs elsewhere.
double shareOfDifferentPixels(const QImage& a, const QImage& b)
{
    // Both images are read row by row with a's width and height, so b must be at least as large as
    // a.
    qint64 differing = 0;
    qint64 painted = 0;
    for (int row = 0; row < a.height(); ++row) {
        const auto* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(row));
        const auto* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(row));
        for (int x = 0; x < a.width(); ++x) {
            // Pixels empty in both images are skipped, so the share is measured over painted
            // pixels only and not diluted by the empty rest of the layer.
            if (qAlpha(lineA[x]) == 0 && qAlpha(lineB[x]) == 0)
                continue;
            ++painted;
            // A gap of more than 48 alpha levels counts as a real difference; smaller gaps are
            // edge sampling. Alphas 200 and 160 differ by 40 and count as the same.
            differing += std::abs(qAlpha(lineA[x]) - qAlpha(lineB[x])) > 48 ? 1 : 0;
        }
    }
    // With nothing painted in either image the share is 0, so callers first check that the
    // reference holds enough paint.
    return painted ? static_cast<double>(differing) / static_cast<double>(painted) : 0.0;
}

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
    // A brush size of 24 gives dabs a half size of 12 at full pressure, which the pressure test
    // expects.
    OpenGLDrawViewTest()
        : preferences(std::make_shared<LocalCanvasPreferences>())
        , view(preferences, nullptr, TestBrushMasks::hardLoader)
    {
        view.setDelegate(&delegate);
        view.resize(kViewWidth, kViewHeight);
        view.setBrushSize(24);
    }
    // The cursor is shared by every view, so it is reset after each test to keep a custom cursor
    // from leaking into the next one.
    ~OpenGLDrawViewTest() override { PTCursor::sharedCursor().resetCursor(); }

    void SetUp() override
    {
        view.show();
        // OpenGL comes up asynchronously; the wait ends on readiness or on an error string, within
        // 30 seconds, and the next assertion prints the error if there is one.
        ASSERT_TRUE(waitUntil([&] { return view.isReady() || !view.errorString().isEmpty(); }, 30000));
        ASSERT_TRUE(view.isReady()) << view.errorString().toStdString();
    }

    // A zig-zag stroke across the view, in view positions (y down).
    static std::vector<QPointF> zigZag()
    {
        std::vector<QPointF> points;
        // 41 points, x from 100 to 500 in steps of 10, y swinging 30 up and down around a line
        // that drifts down one point per step: i = 0 gives (100, 170), i = 1 gives (110, 231).
        for (int i = 0; i <= 40; ++i)
            points.emplace_back(100 + 10 * i, 200 + (i % 2 ? 30 : -30) + i);
        return points;
    }

    // The stroke through the view's mouse handling.
    void mouseStroke(const std::vector<QPointF>& points)
    {
        // Press at the first point, drag through the others and release at the last, so a stroke
        // of n points makes n - 1 drags.
        press(&view, points.front());
        for (size_t i = 1; i < points.size(); ++i)
            drag(&view, points[i]);
        release(&view, points.back());
    }

    std::shared_ptr<LocalCanvasPreferences> preferences;
    RecordingDelegate delegate;
    OpenGLDrawView view;
};

// A half-transparent red picture to draw and erase on.
QImage redPicture()
{
    QImage picture(CanvasGeometry::kDrawingSize, MyTools::kLayerFormat);
    // Alpha 200 rather than 255 lets a test tell an untouched pixel (200) from one erased (lower)
    // or painted over (different).
    picture.fill(QColor(255, 0, 0, 200));
    return picture;
}

TEST_F(OpenGLDrawViewTest, EachDabIsTheToolsTextureTurnedAndTintedAsListed)
{
    // Brush 1 turns its dabs; brush 4 does not.
    for (const BrushType type : {BrushTypeBrush1, BrushTypeBrush4}) {
        SCOPED_TRACE(type);
        // A canvas of its own, loading tips through halfDisc, so each dab's turn shows in the
        // drawn pixels; the fixture's view uses the hard round tip.
        OpenGLDrawView canvas(preferences, nullptr, halfDisc, 7);
        canvas.resize(kViewWidth, kViewHeight);
        canvas.show();
        ASSERT_TRUE(waitUntil([&] { return canvas.isReady(); }, 30000)) << canvas.errorString().toStdString();
        canvas.setBrushType(type);
        canvas.setBrushSize(40);
        canvas.setBrushColor(QColor(20, 90, 200));
        canvas.setBrushAlpha(1.0f);
        QImage reference = MyTools::createContext(QSizeF(CanvasGeometry::kDrawingSize));
        const std::vector<QPointF> points = zigZag();
        bool turned = false;
        press(&canvas, points.front());
        for (size_t i = 1; i < points.size(); ++i) {
            drag(&canvas, points[i]);
            // lastDabs holds the dabs of the latest event only, so the reference is drawn after
            // every drag and once more after the release to replay the whole stroke.
            drawReference(reference, canvas.lastDabs(), halfDisc(QStringLiteral("x")), QColor(20, 90, 200));
            for (const TexturedDab& dab : canvas.lastDabs())
                turned = turned || dab.angle != 0;
        }
        release(&canvas, points.back());
        drawReference(reference, canvas.lastDabs(), halfDisc(QStringLiteral("x")), QColor(20, 90, 200));
        // A brush that never turns would still pass the pixel comparison, so the angles are
        // checked directly as well.
        EXPECT_EQ(turned, type == BrushTypeBrush1);
        const QImage drawn = canvas.image();
        // More than 10000 painted reference pixels keep the share below from being a meaningless 0
        // out of nothing.
        ASSERT_GT(countPainted(reference), 10000);
        // Fewer than 2% of the painted pixels may differ, leaving room for the GPU's sampling of
        // turned edges.
        EXPECT_LT(shareOfDifferentPixels(drawn, reference), 0.02);
    }
}

TEST_F(OpenGLDrawViewTest, TheToolsOpacityDivisorAndTheBrushColourGoIntoEveryDab)
{
    // A dot: every dab covers the middle at the opacity over the tool's divisor, in the brush colour.
    const struct {
        BrushType type;
        float divisor;
    } rows[] = {{BrushTypePen, 2}, {BrushTypeBrush2, 3}, {BrushTypeBrush4, 5}, {BrushTypeEraser, 8}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        // The eraser starts on opaque red so there is paint to take away; the other tools start on
        // an empty layer.
        const bool erases = row.type == BrushTypeEraser;
        QImage start = MyTools::createContext(QSizeF(CanvasGeometry::kDrawingSize));
        if (erases)
            start.fill(QColor(255, 0, 0));
        view.setImage(start);
        view.setBrushType(row.type);
        view.setBrushColor(QColor(255, 0, 0));
        view.setBrushAlpha(0.9f);
        press(&view, QPointF(320, 240));
        release(&view, QPointF(320, 240));
        const std::vector<TexturedDab> dabs = view.lastDabs();
        ASSERT_FALSE(dabs.empty());
        for (const TexturedDab& dab : dabs)
            EXPECT_FLOAT_EQ(dab.alpha, 0.9f / row.divisor);
        // n dabs over one spot leave 1 - (1 - a)^n of paint (or of the paint erased).
        const double left = std::pow(1 - 0.9 / row.divisor, static_cast<double>(dabs.size()));
        // A pen dot of three dabs leaves (1 - 0.45)^3 = 0.166 unpainted, so the middle's alpha
        // should be about 255 * 0.834 = 213, within 3 levels.
        const QColor middle = view.image().pixelColor(640, 480);
        EXPECT_NEAR(middle.alpha(), 255 * (erases ? left : 1 - left), 3);
        // Red stays 255 both where red is laid and where red is left after erasing, so the channel
        // shows the brush colour is used.
        EXPECT_EQ(middle.red(), 255);
        EXPECT_EQ(middle.green(), 0);
    }
}

TEST_F(OpenGLDrawViewTest, TheEraserLeavesFullyErasedPixelsTransparent)
{
    view.setImage(redPicture());
    view.setBrushType(BrushTypeEraser);
    view.setBrushSize(40);
    // Back and forth over one spot until nothing is left there: each dab takes an eighth of what is left.
    std::vector<QPointF> points;
    // Alternating between x 300 and 304 keeps every dab over canvas pixel (604, 480), halfway
    // between their canvas centres 600 and 608. 200 dabs each leaving seven eighths leave
    // (7/8)^200 of the alpha, far below one level.
    for (int i = 0; i < 200; ++i)
        points.emplace_back(300 + (i % 2) * 4, 240);
    mouseStroke(points);
    const QImage layer = view.image();
    // The fully erased pixel must be 0 in every channel, not transparent with colour left in it.
    EXPECT_EQ(layer.pixel(604, 480), qRgba(0, 0, 0, 0));
    EXPECT_EQ(qAlpha(layer.pixel(100, 100)), 200) << "far from the stroke";
    ASSERT_FALSE(delegate.changes.empty());
    EXPECT_TRUE(delegate.changes.back().isEdit);
}

TEST_F(OpenGLDrawViewTest, ASizePressureStrokeUsesTheBrushSizeAtFullPressureAndHalfAtHalf)
{
    // With size pressure on, the dab size follows pressure: the brush size of 24 gives half size
    // 12 at pressure 1 and 6 at 0.5.
    preferences->setSizeEnablePressure(true);
    view.setBrushType(BrushTypePen);
    const std::vector<QPointF> points = zigZag();
    for (const auto& [pressure, half] : {std::pair{1.0f, 12.0f}, std::pair{0.5f, 6.0f}}) {
        SCOPED_TRACE(pressure);
        tablet(&view, QEvent::TabletPress, points[0], pressure);
        for (size_t i = 1; i < 6; ++i)
            tablet(&view, QEvent::TabletMove, points[i], pressure);
        ASSERT_FALSE(view.lastDabs().empty());
        for (const TexturedDab& dab : view.lastDabs())
            EXPECT_FLOAT_EQ(dab.halfSize, half);
        // Pressure 0 on release ends the stroke before the next pressure is tried, so the two
        // strokes' dabs do not mix.
        tablet(&view, QEvent::TabletRelease, points[6], 0);
    }
    // A mouse presses fully.
    press(&view, points[0]);
    for (size_t i = 1; i < 6; ++i)
        drag(&view, points[i]);
    ASSERT_FALSE(view.lastDabs().empty());
    EXPECT_FLOAT_EQ(view.lastDabs().front().halfSize, 12.0f);
    release(&view, points[6]);
}

TEST_F(OpenGLDrawViewTest, AResizeKeepsTheDrawing)
{
    mouseStroke(zigZag());
    // A deep copy, so the comparisons below hold against the layer as it was before any resize.
    const QImage before = view.image().copy();
    ASSERT_GT(countPainted(before), 1000);
    const size_t notices = delegate.changes.size();

    for (const QRectF& frame : {QRectF(0, 0, 320, 240), QRectF(0, 0, 1000, 750), QRectF(10, 20, 640, 480)}) {
        SCOPED_TRACE(frame.width());
        view.setFrame(frame);
        // The new size reaches the widget after setFrame returns, so the loop waits for it before
        // reading the layer.
        ASSERT_TRUE(waitUntil([&] { return view.size() == frame.size().toSize(); }));
        EXPECT_EQ(view.image(), before);
        EXPECT_EQ(delegate.framesSet.back(), frame);
    }
    // Resizing only changes how the layer is shown, so it must send no change notice and leave the
    // edit flag from the stroke.
    EXPECT_EQ(delegate.changes.size(), notices) << "a resize is no change";
    EXPECT_TRUE(view.isEdit());

    // Strokes after a resize map through the new size: the view's centre is the layer's centre.
    view.setFrame(QRectF(0, 0, 320, 240));
    // At 320 x 240, the view's centre (160, 120) maps to canvas pixel (640, 480), the layer's
    // centre, by the new scale of 4.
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
    // The first setImage is one change that is not an edit and carries the picture at the full
    // drawing size.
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
    // Row 950 of the y-down image is near the layer's bottom, inside the quarter, so it holds the
    // picture's alpha of 200; row 10 is near the top, outside it.
    EXPECT_EQ(qAlpha(layer.pixel(10, 950)), 200);
    // The top row was painted by the first setImage; finding it empty shows the quarter replaces
    // the whole layer rather than drawing over it.
    EXPECT_EQ(qAlpha(layer.pixel(10, 10)), 0);
    EXPECT_TRUE(view.imageWithRect(QRectF(0, 0, 100, 100)).isNull());

    view.updateImage(picture);
    ASSERT_EQ(delegate.changes.size(), 3u);
    EXPECT_TRUE(delegate.changes[2].isEdit);
    EXPECT_EQ(delegate.changes[2].image, picture);
}

TEST_F(OpenGLDrawViewTest, FrameChangesGoThroughTheDelegate)
{
    view.setFrame(QRectF(0, 0, 320, 240));
    ASSERT_EQ(delegate.framesSet.size(), 1u);
    delegate.allowFrames = false;
    // With allowFrames false the delegate refuses, so the size stays 320 x 240 and no new frame is
    // recorded.
    view.setFrame(QRectF(0, 0, 1000, 750));
    EXPECT_EQ(view.size(), QSize(320, 240)) << "refused";
    EXPECT_EQ(delegate.framesSet.size(), 1u);

    // A move reports the whole frame, never the origin alone.
    view.setFrameOrigin(QPointF(40, 30));
    // Only the origin moves: the size of 320 x 240 set earlier is kept.
    EXPECT_EQ(view.frame(), QRectF(40, 30, 320, 240));
    ASSERT_EQ(delegate.framesSet.size(), 2u);
    EXPECT_EQ(delegate.framesSet[1], QRectF(40, 30, 320, 240));
    EXPECT_EQ(delegate.originsSet, 0);
}

TEST_F(OpenGLDrawViewTest, AClickZoomKeepsTheClickedPointInPlace)
{
    const struct {
        QPointF viewPoint;  // y-up
        double step;
        double stepFactor;  // the delegate's change of the step
        float zoomDegree;
    } rows[] = {
        {{320, 240}, 0.1, 1, 1.0f},
        {{0, 0}, 0.1, 1, 1.0f},
        {{600, 50}, -0.1, 1, 1.0f},
        {{100, 400}, 0.1, 3, 1.0f},
        {{100, 400}, 0.1, 1, 2.5f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.viewPoint.x() + row.stepFactor + row.zoomDegree);
        delegate.stepFactor = row.stepFactor;
        preferences->setZoomDegree(row.zoomDegree);
        const QRectF frame = view.frame();
        // zoomWithPoint reports the new frame to the delegate; it does not set it on the view.
        EXPECT_TRUE(view.zoomWithPoint(row.viewPoint, row.step));
        ASSERT_FALSE(delegate.zooms.empty());
        const QRectF zoomed = delegate.zooms.back();
        // With a frame 640 wide, step 0.1, factor 3 and degree 1, the width grows by 192 to 832.
        const double growth = 640 * row.step * row.stepFactor * row.zoomDegree;
        EXPECT_NEAR(zoomed.width(), frame.width() + growth, 1e-9);
        // The height follows the width at 3:4, the view's own shape, so 832 wide is 624 high.
        EXPECT_NEAR(zoomed.height(), zoomed.width() * 0.75, 1e-9);
        // The clicked point, as a share of the frame, is where it was in the container.
        const double scale = zoomed.width() / frame.width();
        // The clicked point's place in the container is the same before and after: zoomed origin
        // plus point times scale equals frame origin plus point.
        EXPECT_NEAR(zoomed.x() + row.viewPoint.x() * scale, frame.x() + row.viewPoint.x(), 1e-3);
        EXPECT_NEAR(zoomed.y() + row.viewPoint.y() * scale, frame.y() + row.viewPoint.y(), 1e-3);
        EXPECT_EQ(view.frame(), frame) << "the delegate applies the frame";
    }
}

TEST_F(OpenGLDrawViewTest, HoldingSpacePansAndClickZoomsWithoutDrawing)
{
    // Counting key presses that reach the view shows the space press is passed on rather than
    // swallowed.
    EventSpy keys(&view, QEvent::KeyPress);
    key(&view, QEvent::KeyPress, Qt::NoModifier);
    ASSERT_TRUE(view.holdSpace()) << "space alone holds";
    EXPECT_EQ(keys.count(), 1) << "the key goes on";
    const QRectF frame = view.frame();

    // Ctrl alone zooms in, Alt alone out, both nothing; the point is y-up.
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::AltModifier),
          Qt::ControlModifier | Qt::AltModifier}) {
        // Each pair of press and release at the same place is a click, which zooms while space is
        // held.
        press(&view, {320, 120}, modifiers);
        release(&view, {320, 120}, modifiers);
    }
    ASSERT_EQ(delegate.zooms.size(), 2u);
    // The click is at y 120 from the top, so the y-up point handed to the zoom is 480 - 120 = 360.
    EXPECT_EQ(delegate.zooms[0], CanvasGeometry::overlayZoomFrame(frame, {320, 360}, 0.1, 1.0f));
    EXPECT_EQ(delegate.zooms[1], CanvasGeometry::overlayZoomFrame(frame, {320, 360}, -0.1, 1.0f));

    // A drag with Ctrl does not pan, and its release does not zoom.
    press(&view, {100, 100}, Qt::ControlModifier);
    // The drag moves 20 and 10 points with Ctrl held; the checks below expect it to neither pan
    // nor zoom on release.
    drag(&view, {120, 110}, Qt::ControlModifier);
    release(&view, {120, 110}, Qt::ControlModifier);
    EXPECT_TRUE(delegate.moves.empty());
    EXPECT_EQ(delegate.zooms.size(), 2u);

    // A plain drag pans by the pointer's motion, y-up; Shift does not stop it; the release takes a last step.
    press(&view, {100, 100});
    drag(&view, {130, 90}, Qt::ShiftModifier);
    ASSERT_EQ(delegate.moves.size(), 1u);
    // The pointer moved 30 right and 10 up (y down from 100 to 90), so the y-up move is (30, 10).
    EXPECT_EQ(delegate.moves[0], QSizeF(30, 10));
    release(&view, {130, 90});
    // The release takes a last step: two moves in all for the one drag.
    EXPECT_EQ(delegate.moves.size(), 2u);

    // Nothing drawn while panning or zooming: no change notice and no painted pixel.
    EXPECT_TRUE(delegate.changes.empty());
    EXPECT_EQ(countPainted(view.image()), 0);

    // Once the space is up, a drag draws.
    key(&view, QEvent::KeyRelease, Qt::NoModifier);
    // The hold ends after the key release is handled, so the test waits for it before drawing.
    ASSERT_TRUE(waitUntil([this] { return !view.holdSpace(); }));
    mouseStroke(zigZag());
    // The stroke is one change and paints more than 1000 pixels, so drawing is back.
    EXPECT_EQ(delegate.changes.size(), 1u);
    EXPECT_GT(countPainted(view.image()), 1000);
}

TEST_F(OpenGLDrawViewTest, TheZoomCursorFollowsTheKeysWhileSpaceIsHeld)
{
    PTCursor& cursor = PTCursor::sharedCursor();
    hover(&view, {10, 10}, Qt::ControlModifier);
    // Ctrl alone, without space held, leaves the cursor as it is.
    EXPECT_FALSE(cursor.isCustomCursor()) << "no cursor without the hold";
    key(&view, QEvent::KeyPress, Qt::NoModifier);
    ASSERT_TRUE(view.holdSpace());

    const QImage zoomIn = Resources::image(QStringLiteral("zoom_in01.png"));
    const QImage zoomOut = Resources::image(QStringLiteral("zoom_out01.png"));
    ASSERT_NE(zoomIn, zoomOut);
    hover(&view, {10, 10}, Qt::ControlModifier);
    ASSERT_TRUE(cursor.isCustomCursor());
    // The override cursor is converted to the resource's format so the comparison is pixel by
    // pixel.
    EXPECT_EQ(QGuiApplication::overrideCursor()->pixmap().toImage().convertToFormat(zoomIn.format()), zoomIn);
    hover(&view, {10, 10}, Qt::AltModifier);
    EXPECT_EQ(QGuiApplication::overrideCursor()->pixmap().toImage().convertToFormat(zoomOut.format()), zoomOut);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&view, &leave);
    // A leave event drops the custom cursor even though space is still held.
    EXPECT_FALSE(cursor.isCustomCursor());
    // Leaving forgot the cursor: the next move with Alt shows it again.
    hover(&view, {10, 10}, Qt::AltModifier);
    EXPECT_TRUE(cursor.isCustomCursor());

    key(&view, QEvent::KeyRelease, Qt::NoModifier);
    // After the hold ends, a plain move must bring back the arrow.
    ASSERT_TRUE(waitUntil([this] { return !view.holdSpace(); }));
    hover(&view, {10, 10});
    EXPECT_FALSE(cursor.isCustomCursor()) << "a move without the hold brings the arrow back";
}

TEST_F(OpenGLDrawViewTest, TheViewIsMultisampledAndShowsTheLayerScaled)
{
    // The framebuffer the view paints into (Mesa offers 2 samples or more).
    view.makeCurrent();
    GLint samples = 0;
    view.context()->functions()->glGetIntegerv(GL_SAMPLES, &samples);
    view.doneCurrent();
    EXPECT_GE(samples, 2);
    // The lower-left quarter of the layer (canvas pixels, y up) shows in the view's lower-left quarter.
    QImage quarter(CanvasGeometry::kDrawingSize, MyTools::kLayerFormat);
    quarter.fill(QColor(255, 0, 0));
    view.setImage(quarter, QRectF(0, 0, 640, 480));
    const QImage shown = view.grabFramebuffer();
    // The grab is in device pixels; the pixel checks below assume a ratio of 1.
    ASSERT_EQ(shown.size(), view.size() * view.devicePixelRatio());
    // (100, 400) from the top is inside the view's lower-left quarter, where the picture's
    // lower-left quarter shows; (500, 100) is outside it and clear.
    EXPECT_EQ(shown.pixelColor(100, 400), QColor(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(500, 100).alpha(), 0);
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
    // Before the view is shown there is no OpenGL, so the new picture and the stroke are kept and
    // no change is reported yet.
    EXPECT_TRUE(delegate.changes.empty());

    view.show();
    // Once OpenGL is up, the picture and then the stroke are applied in order, giving two notices.
    ASSERT_TRUE(waitUntil([&] { return delegate.changes.size() == 2; }, 30000)) << view.errorString().toStdString();
    EXPECT_FALSE(delegate.changes[0].isEdit);
    EXPECT_EQ(qAlpha(delegate.changes[0].image.pixel(640, 480)), 200);
    EXPECT_TRUE(delegate.changes[1].isEdit);
    // The second notice is the erase, so the centre's alpha is below the picture's 200.
    EXPECT_LT(qAlpha(delegate.changes[1].image.pixel(640, 480)), 200);
}

}  // namespace
