#include "panels/ImageView.h"
#include "panels/ScaledImageCopy.h"

#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A picture whose every pixel differs from its neighbours, with see-through parts, so that a scale that
// samples other places, or a copy shifted by a pixel, shows.
QImage picture(QSize size, QRgb seed)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const int alpha = (x / 7 + y / 5) % 3 == 0 ? 0 : (x * 3 + y) % 2 == 0 ? 255 : 128;
            const QColor colour((x * 37 + int(seed)) % 256, (y * 53 + x) % 256, (x * y + int(seed >> 8)) % 256, alpha);
            image.setPixel(x, y, qPremultiply(colour.rgba()));
        }
    }
    return image;
}

// The image scaled the way the view painted it before it kept a copy.
QImage smoothlyScaled(const QImage& image, QSize size, qreal ratio)
{
    QImage scaled(size * ratio, QImage::Format_ARGB32_Premultiplied);
    scaled.setDevicePixelRatio(ratio);
    scaled.fill(Qt::transparent);
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), image);
    return scaled;
}

// The largest difference of any channel between two images of one size.
int largestDifference(const QImage& a, const QImage& b)
{
    const QImage left = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (left.size() != right.size())
        return 256;
    int largest = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y);
            const QRgb q = right.pixel(x, y);
            for (const int shift : {0, 8, 16, 24})
                largest = std::max(largest, std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)));
        }
    }
    return largest;
}

// A view's repaints in turn, as a person's window makes them: the copy is made again only when what it
// shows changes, and always holds the image as the view scaled it before.
TEST(ScaledImageCopyTest, IsMadeAgainOnlyWhenTheImageTheSizeOrTheRatioChanges)
{
    const QImage first = picture({160, 120}, 0x1234);
    const QImage second = picture({160, 120}, 0x4321);
    struct Case {
        const char* what;
        QImage image;
        QSize size;
        qreal ratio;
        bool made;  // false: the copy kept from the step before
        bool none;  // no copy: the view paints the image itself
    };
    const Case cases[] = {
        {"the first repaint", first, {100, 75}, 1.0, true, false},
        {"a repaint of the same", first, {100, 75}, 1.0, false, false},
        {"the same picture set again", QImage(first), {100, 75}, 1.0, false, false},
        {"another picture", second, {100, 75}, 1.0, true, false},
        {"another size", second, {90, 70}, 1.0, true, false},
        {"another device pixel ratio", second, {60, 45}, 2.0, true, false},
        {"a repaint at that ratio", second, {60, 45}, 2.0, false, false},
        {"its own size", second, {160, 120}, 1.0, true, false},
        {"enlarged", second, {161, 120}, 1.0, false, true},
        {"enlarged by the ratio", second, {100, 75}, 2.0, false, true},
        {"small again after none", second, {100, 75}, 1.0, true, false},
        {"no picture", QImage(), {100, 75}, 1.0, false, true},
    };
    ScaledImageCopy copies;
    qint64 before = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage& copy = copies.copyFor(c.image, c.size, c.ratio);
        if (c.none) {
            EXPECT_TRUE(copy.isNull());
            before = 0;
            continue;
        }
        ASSERT_FALSE(copy.isNull());
        EXPECT_EQ(copy.cacheKey() != before, c.made);
        EXPECT_EQ(copy.devicePixelRatio(), c.ratio);
        EXPECT_EQ(largestDifference(copy, smoothlyScaled(c.image, c.size, c.ratio)), 0);
        before = copy.cacheKey();
    }
}

// The view as it shows in a window, drawn from its copy: the whole of it, and parts repainted alone (as
// under a clip box that moves), are the pixels it showed when it scaled the image for each repaint, and
// below alpha 1 as the opacity effect it replaces showed it: the scaled image drawn at that alpha.
TEST(ImageViewTest, PaintsWhatItsScaledImageShowedWholeOrInPartsAtAnyAlpha)
{
    const QImage image = picture({320, 240}, 0x2468);
    const QRect place(20, 20, 200, 150);
    const QColor wood(90, 140, 60);
    const QRegion whole(0, 0, 240, 190);
    const QRegion parts = QRegion(33, 41, 57, 29) + QRegion(120, 90, 101, 71) + QRegion(0, 0, 25, 190);
    for (const qreal alpha : {1.0, 0.4}) {
        QWidget desk;
        desk.resize(whole.boundingRect().size());
        desk.setAutoFillBackground(true);
        QPalette palette = desk.palette();
        palette.setColor(QPalette::Window, wood);
        desk.setPalette(palette);
        auto* view = new ImageView(&desk);
        view->setGeometry(place);
        view->setImage(image);
        view->setOpacity(alpha);
        for (const QRegion& region : {whole, parts, parts.translated(3, 1)}) {
            SCOPED_TRACE(testing::Message() << "alpha " << alpha << ", " << region.rectCount() << " rectangles at " << region.boundingRect().x());
            QImage shown(desk.size(), QImage::Format_ARGB32_Premultiplied);
            shown.fill(Qt::black);
            // The part is drawn at its place: render puts the region's corner at the offset given.
            desk.render(&shown, region.boundingRect().topLeft(), region);
            QImage expected(desk.size(), QImage::Format_ARGB32_Premultiplied);
            expected.fill(Qt::black);
            QPainter painter(&expected);
            painter.setClipRegion(region);
            painter.fillRect(expected.rect(), wood);
            painter.setOpacity(alpha);
            painter.drawImage(place.topLeft(), smoothlyScaled(image, place.size(), 1.0));
            painter.end();
            EXPECT_EQ(largestDifference(shown, expected), 0);
        }
    }
}

}  // namespace
