#include "app/DeskBackdrop.h"

#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

int brightness(const QImage& image, QPoint at)
{
    return qGray(image.pixel(at));
}

// How much, on average, the pixels along the bottom or right edge of `image` differ in brightness from their
// neighbours one pixel in.
double edgeStep(const QImage& image, Qt::Edge edge)
{
    const bool bottom = edge == Qt::BottomEdge;
    const int count = bottom ? image.width() : image.height();
    const QPoint inward = bottom ? QPoint(0, -1) : QPoint(-1, 0);
    double total = 0;
    for (int i = 0; i < count; ++i) {
        const QPoint at = bottom ? QPoint(i, image.height() - 1) : QPoint(image.width() - 1, i);
        total += std::abs(brightness(image, at) - brightness(image, at + inward));
    }
    return total / count;
}

// The desk is painted in strips at once: strips of any count meet without a seam, at every pixel ratio.
TEST(DeskBackdropTest, TheDeskPaintedInStripsIsTheDeskPaintedWhole)
{
    const QImage wood = Resources::image(QStringLiteral("desk_bg.png"));
    ASSERT_FALSE(wood.isNull());
    const QSize size(901, 587);
    const QRect sheet = DeskBackdrop::sheetRectFor(size);
    for (const qreal ratio : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage whole = DeskBackdrop::paint(wood, size, ratio, sheet, 1);
        ASSERT_EQ(whole.size(), size * ratio);
        for (const int strips : {2, 7}) {
            SCOPED_TRACE(strips);
            EXPECT_LE(largestDifference(DeskBackdrop::paint(wood, size, ratio, sheet, strips), whole), 1);
        }
    }
}

// At a ratio that splits the desk's last row or column of device pixels, the wood covers that edge as it does the
// pixels beside it, with nothing of what the picture's memory held before showing through. The wood overhangs
// the first desk's sides and the second one's top and bottom, so each leaves one edge to the wood's own.
TEST(DeskBackdropTest, TheWoodCoversTheEdgePixelsAFractionalRatioSplits)
{
    const QImage wood = Resources::image(QStringLiteral("desk_bg.png"));
    ASSERT_FALSE(wood.isNull());
    for (const QSize size : {QSize(901, 587), QSize(1001, 601)}) {
        SCOPED_TRACE(size.width());
        const QImage desk = DeskBackdrop::paint(wood, size, 1.5, DeskBackdrop::sheetRectFor(size), 3);
        ASSERT_EQ(desk.size(), QSize(size.width() * 3 / 2 + 1, size.height() * 3 / 2 + 1)) << "split pixels";
        // The wood's grain changes by less than 5 from row to row there; a half-covered edge by tens.
        EXPECT_LT(edgeStep(desk, Qt::BottomEdge), 8);
        EXPECT_LT(edgeStep(desk, Qt::RightEdge), 8);
    }
}

// The shadow is blended only where the paper leaves it showing: it still rims the paper on every side, the
// paper lies over it, and the wood away from the paper stays bare.
TEST(DeskBackdropTest, TheShadowRimsThePaperOnEverySide)
{
    const QImage wood = Resources::image(QStringLiteral("desk_bg.png"));
    const QSize size(1000, 700);
    const QRect sheet = DeskBackdrop::sheetRectFor(size);
    const QImage desk = DeskBackdrop::paint(wood, size, 1.0, sheet, 4);
    const QImage bare = DeskBackdrop::paint(wood, size, 1.0, QRect(), 4);
    const QPoint rim[] = {{sheet.left() - 3, sheet.center().y()}, {sheet.right() + 3, sheet.center().y()},
                          {sheet.center().x(), sheet.top() - 3}, {sheet.center().x(), sheet.bottom() + 8}};
    for (const QPoint& at : rim)
        EXPECT_LT(brightness(desk, at), brightness(bare, at) - 10) << at.x() << "," << at.y();
    EXPECT_GT(brightness(desk, sheet.center()), 240) << "the paper";
    EXPECT_GT(brightness(desk, sheet.topLeft() + QPoint(6, 6)), 240) << "the paper, near its corner";
    EXPECT_EQ(desk.pixel(3, 3), bare.pixel(3, 3)) << "the wood away from the paper";
}

// The desk is painted when it shows, for the size and margins it has then, however often they changed before.
TEST(DeskBackdropTest, TheDeskShowsItsLatestSizeAndMargins)
{
    DeskBackdrop desk;
    desk.resize(1000, 700);
    const QRect wide = desk.sheetRect();
    EXPECT_GT(brightness(desk.grab().toImage(), wide.center()), 240) << "the paper";
    desk.setReservedMargins(QMargins(0, 0, 600, 0));
    desk.resize(1200, 700);
    const QImage shown = desk.grab().toImage();
    ASSERT_EQ(shown.size(), QSize(1200, 700));
    const QRect narrow = desk.sheetRect();
    ASSERT_FALSE(narrow.contains(wide.right() - 4, wide.center().y()));
    EXPECT_GT(brightness(shown, narrow.center()), 240) << "the paper where it lies now";
    EXPECT_LT(brightness(shown, QPoint(wide.right() - 4, wide.center().y())), 200) << "wood where the paper lay";
}

}  // namespace
