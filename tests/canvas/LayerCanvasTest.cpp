/*
 * Drives a LayerCanvas built with local preferences and the hard test brush masks, and records
 * every FinishedChange it reports through the finish handler. Tests run strokes, fills and image
 * operations, then check the layer's pixels, the dabs of the last stroke, and the count, change
 * number and edit flag of the notices. Canvas y counts up from the bottom while the layer's rows
 * count down, so a canvas point at y is read from row 959 - y.
 */
#include "canvas/BrushType.h"
#include "canvas/LayerCanvas.h"
#include "canvas/LocalCanvasPreferences.h"
#include "support/TestBrushMasks.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class LayerCanvasTest : public testing::Test {
protected:
    // Every test starts from brush size 16 unless it sets its own.
    LayerCanvasTest()
        : preferences(std::make_shared<LocalCanvasPreferences>())
        , canvas(preferences, TestBrushMasks::hardLoader)
    {
        canvas.setFinishHandler([this](const FinishedChange& change) {
            // The image handed over is the layer itself at this moment, shared rather than copied.
            EXPECT_EQ(change.image.constBits(), canvas.layer().constBits());
            // currentImage must hand out that same shared data too, not a separate copy.
            EXPECT_EQ(canvas.currentImage().constBits(), change.image.constBits());
            // Notices are kept in order, so a test counts them through changes.size() and reads
            // the latest through back().
            changes.push_back(change);
        });
        canvas.setBrushSize(16);
    }

    // Flips canvas y to a layer row, so canvas y 10 is row 949.
    int alphaAt(int x, int canvasY) const { return qAlpha(canvas.layer().pixel(x, 959 - canvasY)); }

    std::shared_ptr<LocalCanvasPreferences> preferences;
    LayerCanvas canvas;
    std::vector<FinishedChange> changes;
};

TEST_F(LayerCanvasTest, EveryStrokeEndsInExactlyOneNoticeInOrder)
{
    // The fixed seed makes the random strokes the same on every run.
    QRandomGenerator random(7);
    QImage previous = canvas.layer().copy();
    for (int stroke = 1; stroke <= 20; ++stroke) {
        // Odd strokes use the pen and even ones BrushTypeBrush5, so both tools must send their
        // notices.
        canvas.setBrushType(stroke % 2 ? BrushTypePen : BrushTypeBrush5);
        QPointF point(200 + random.bounded(800), 200 + random.bounded(500));
        canvas.beginStroke(point, 1.0f);
        for (int drag = 0; drag < 50; ++drag) {
            point += QPointF(random.bounded(21) - 10, random.bounded(21) - 10);
            canvas.continueStroke(point, 1.0f);
        }
        // Until the release, the count still equals the number of finished strokes before this
        // one.
        EXPECT_EQ(changes.size(), static_cast<size_t>(stroke - 1)) << "no notice before the release";
        canvas.endStroke(point);
        ASSERT_EQ(changes.size(), static_cast<size_t>(stroke));
        // Change numbers start at 1 and rise by one per stroke, so stroke 5 ends as change 5.
        EXPECT_EQ(changes.back().changeNumber, static_cast<quint64>(stroke));
        EXPECT_TRUE(changes.back().isEdit);
        EXPECT_NE(changes.back().image, previous);
        // A deep copy, so the next stroke is compared against this stroke's pixels rather than
        // against data it later shares with the layer.
        previous = changes.back().image.copy();
    }
    // Each notice kept the image of its own change, untouched by the strokes after it.
    EXPECT_NE(changes.front().image, changes.back().image);
}

TEST_F(LayerCanvasTest, OwnerOperationsEachEndOneChange)
{
    QImage picture(640, 480, QImage::Format_ARGB32);
    picture.fill(QColor(0, 255, 0));
    const struct {
        const char* what;
        std::function<void()> run;
        bool isEdit;
        // How many notices the operation sends; setImage with a rectangle and a false third
        // argument sends none.
        size_t notices;
    } cases[] = {
        {"setImage", [&] { canvas.setImage(picture); }, false, 1},
        {"setImage with a rectangle", [&] { canvas.setImage(picture, QRectF(0, 0, 100, 100), true); }, true, 1},
        {"setImage while the frame changes", [&] { canvas.setImage(picture, QRectF(0, 0, 100, 100), false); }, true, 0},
        {"pasteImage", [&] { canvas.pasteImage(picture); }, true, 1},
        {"pasteImage with a rectangle", [&] { canvas.pasteImage(picture, QRectF(10, 10, 50, 50)); }, true, 1},
        {"clear", [&] { canvas.clear(); }, true, 1},
        {"setImage of nothing", [&] { canvas.setImage(QImage()); }, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from the opposite flag shows that each operation sets isEdit itself.
        canvas.setIsEdit(!c.isEdit);
        // Cleared so each case counts only its own notices.
        changes.clear();
        c.run();
        EXPECT_EQ(canvas.isEdit(), c.isEdit);
        ASSERT_EQ(changes.size(), c.notices);
        if (c.notices) {
            EXPECT_EQ(changes.front().isEdit, c.isEdit);
        }
    }
}

TEST_F(LayerCanvasTest, ImagesAreDrawnUprightIntoYUpRectangles)
{
    QImage picture(2, 2, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    // Only the picture's top-left pixel is opaque, so where red lands shows the picture's
    // orientation.
    picture.setPixel(0, 0, qRgba(255, 0, 0, 255));  // top-left
    // The canvas rectangle (0, 0, 100, 100) is the layer's bottom-left corner.
    canvas.setImage(picture, QRectF(0, 0, 100, 100), true);
    // The rectangle covers layer rows 860 to 959, and the picture's red top-left quarter takes x 0
    // to 49 and rows 860 to 909. Row 870 is therefore red, (90, 950) falls in the transparent
    // lower-right quarter, and row 10 lies outside the rectangle.
    EXPECT_EQ(qRed(canvas.layer().pixel(10, 870)), 255);
    EXPECT_EQ(qAlpha(canvas.layer().pixel(90, 950)), 0);
    EXPECT_EQ(qAlpha(canvas.layer().pixel(10, 10)), 0);
}

TEST_F(LayerCanvasTest, ClicksDrawOneDabExceptWithTheFountainPen)
{
    canvas.beginStroke({300, 10}, 1.0f);
    canvas.endStroke({300, 10});
    ASSERT_EQ(canvas.lastDabs().size(), 1u);
    // A click gives one dab centred on the pressed point.
    EXPECT_EQ(canvas.lastDabs()[0].centre, QPointF(300, 10));
    // Canvas y = 10 is layer row 949; the pen's opacity divisor is 2.
    EXPECT_EQ(alphaAt(300, 10), 127);
    // Row 10 without the flip is canvas y 949, far from the dab.
    EXPECT_EQ(qAlpha(canvas.layer().pixel(300, 10)), 0);
    EXPECT_EQ(changes.size(), 1u);

    // With BrushTypeBrush5 a click leaves the layer unchanged, yet it still marks an edit and
    // sends one notice.
    canvas.setBrushType(BrushTypeBrush5);
    canvas.setIsEdit(false);
    const QImage before = canvas.layer().copy();
    canvas.beginStroke({600, 600}, 1.0f);
    canvas.endStroke({600, 600});
    EXPECT_EQ(canvas.layer(), before);
    EXPECT_TRUE(canvas.isEdit());
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(LayerCanvasTest, FillRightAfterAClosingStrokeFillsOnlyTheInside)
{
    // A dab of the full size on every sample: a closed line.
    preferences->setSizeEnablePressure(false);
    canvas.setBrushType(BrushTypeBrush3);
    canvas.setBrushSize(8);
    const QPointF centre(640, 480);
    // Once round and a little further: a stroke begins at the midpoint of its first two points.
    const auto onCircle = [centre](int degrees) {
        const double angle = degrees * M_PI / 180.0;
        return centre + 150 * QPointF(std::cos(angle), std::sin(angle));
    };
    canvas.beginStroke(onCircle(0), 1.0f);
    // Neighbouring points lie about 13 pixels apart (2 × 150 × sin 2.5°), and going past 360
    // degrees makes the line overlap its own start.
    for (int degrees = 5; degrees <= 380; degrees += 5)
        canvas.continueStroke(onCircle(degrees), 1.0f);
    canvas.endStroke(onCircle(385));
    canvas.setBrushType(BrushTypeFill);
    canvas.setBrushColor(QColor(255, 0, 0));
    canvas.fillAt(centre);
    // Row 479 is canvas y 480, the centre the fill started from.
    EXPECT_EQ(canvas.layer().pixel(640, 479), qRgba(255, 0, 0, 255));
    // x 890 is 250 pixels from the centre, outside the ring of radius 150.
    EXPECT_EQ(qAlpha(canvas.layer().pixel(640 + 250, 479)), 0) << "the fill leaked out of the closed line";
    EXPECT_EQ(changes.size(), 2u);
    // The fill's notice carries the filled pixels, so the fill itself ended the change.
    EXPECT_EQ(changes.back().image.pixel(640, 479), qRgba(255, 0, 0, 255));
}

TEST_F(LayerCanvasTest, FillOnAnEdgeStillEndsAChange)
{
    canvas.setBrushType(BrushTypeFill);
    canvas.setIsEdit(false);
    // x 1280 is one past column 1279, which is checked below and stays empty; even so, the fill
    // marks an edit and sends its notice.
    canvas.fillAt({1280, 300});
    EXPECT_EQ(qAlpha(canvas.layer().pixel(1279, 300)), 0);
    EXPECT_TRUE(canvas.isEdit());
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(LayerCanvasTest, PressureScalesTheStrokeFromItsStart)
{
    preferences->setSizeEnablePressure(true);
    preferences->setOpacityEnablePressure(true);
    canvas.setBrushSize(40);
    canvas.beginStroke({100, 100}, 0.25f);
    canvas.endStroke({100, 100});
    ASSERT_EQ(canvas.lastDabs().size(), 1u);
    // Size follows pressure linearly: 40 × 0.25 = 10.
    EXPECT_FLOAT_EQ(canvas.lastDabs()[0].size, 10);
    // Opacity is 0.5 scaled by the same pressure.
    EXPECT_FLOAT_EQ(canvas.lastDabs()[0].alpha, 0.5f * 0.25f);

    // The release keeps the last drag's pressure for the closing piece.
    canvas.beginStroke({100, 300}, 1.0f);
    canvas.continueStroke({110, 300}, 0.5f);
    canvas.continueStroke({120, 300}, 0.5f);
    // endStroke takes no pressure, so the closing piece uses the last drag's 0.5 and every dab in
    // lastDabs is 40 × 0.5 = 20.
    canvas.endStroke({130, 300});
    ASSERT_FALSE(canvas.lastDabs().empty());
    for (const Dab& dab : canvas.lastDabs())
        EXPECT_FLOAT_EQ(dab.size, 20);
}

}  // namespace
