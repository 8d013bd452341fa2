#include "canvas/ScaledImageCopy.h"

#include "support/ScaledPictures.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

using ScaledPictures::largestDifference;
using ScaledPictures::picture;
using ScaledPictures::smoothlyScaled;

struct Step {
    const char* what;
    const QImage* image;
    QSize size;
    qreal ratio;
    bool drawnOn;  // a dot drawn on the image in place before the step, as a stroke draws on a layer
    bool made;     // false: the copy kept from the step before
    bool none;     // no copy: the view paints the image itself
};

// A view's repaints in turn: the copy is made again only when what it shows changes, and always holds the
// image as the view scaled it for a whole repaint.
void play(ScaledImageCopy& copies, QImage& drawnOn, const std::vector<Step>& steps)
{
    qint64 before = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.drawnOn)
            QPainter(&drawnOn).fillRect(QRect(40, 30, 3, 3), Qt::black);
        const QImage image = step.image ? *step.image : QImage();
        const QImage& copy = copies.copyFor(image, step.size, step.ratio);
        if (step.none) {
            EXPECT_TRUE(copy.isNull());
            before = 0;
            continue;
        }
        ASSERT_FALSE(copy.isNull());
        EXPECT_EQ(copy.cacheKey() != before, step.made);
        EXPECT_EQ(copy.devicePixelRatio(), step.ratio);
        EXPECT_EQ(largestDifference(copy, smoothlyScaled(image, step.size, step.ratio)), 0);
        before = copy.cacheKey();
    }
}

TEST(ScaledImageCopyTest, IsMadeAgainOnlyWhenTheImageTheSizeOrTheRatioChanges)
{
    QImage first = picture({160, 120}, 0x1234);
    const QImage second = picture({160, 120}, 0x4321);
    const QImage same = first;
    ScaledImageCopy copies;
    play(copies, first,
         {
             {"the first repaint", &first, {100, 75}, 1.0, false, true, false},
             {"a repaint of the same", &first, {100, 75}, 1.0, false, false, false},
             {"the same picture set again", &same, {100, 75}, 1.0, false, false, false},
             {"another picture", &second, {100, 75}, 1.0, false, true, false},
             {"another size", &second, {90, 70}, 1.0, false, true, false},
             {"another device pixel ratio", &second, {60, 45}, 2.0, false, true, false},
             {"a repaint at that ratio", &second, {60, 45}, 2.0, false, false, false},
             {"only the ratio changed", &second, {60, 45}, 1.0, false, true, false},
             {"its own size", &second, {160, 120}, 1.0, false, true, false},
             {"enlarged", &second, {161, 120}, 1.0, false, false, true},
             {"enlarged by the ratio", &second, {100, 75}, 2.0, false, false, true},
             {"small again", &second, {100, 75}, 1.0, false, true, false},
             {"a picture drawn on in place", &first, {100, 75}, 1.0, true, true, false},
             {"no picture", nullptr, {100, 75}, 1.0, false, false, true},
         });
}

// A layer drawn on keeps no copy while it changes, and gets one once a repaint finds it as before.
TEST(ScaledImageCopyTest, ASteadyCopyWaitsForTheImageToStopChanging)
{
    QImage layer = picture({160, 120}, 0x1234);
    const QImage other = picture({160, 120}, 0x4321);
    ScaledImageCopy copies(ScaledImageCopy::Making::WhenSteady);
    play(copies, layer,
         {
             {"the first repaint", &layer, {100, 75}, 1.0, false, false, true},
             {"the second, unchanged", &layer, {100, 75}, 1.0, false, true, false},
             {"a third", &layer, {100, 75}, 1.0, false, false, false},
             {"another size, the layer unchanged", &layer, {90, 70}, 1.0, false, true, false},
             {"drawn on", &layer, {90, 70}, 1.0, true, false, true},
             {"drawn on again", &layer, {90, 70}, 1.0, true, false, true},
             {"done drawing", &layer, {90, 70}, 1.0, false, true, false},
             {"another layer", &other, {90, 70}, 1.0, false, false, true},
             {"that layer again", &other, {90, 70}, 1.0, false, true, false},
         });
}

}  // namespace
