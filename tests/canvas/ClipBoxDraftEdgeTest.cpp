/*
 * Tests the two shapes ClipBoxDraftEdge builds around a content area. The first test splits a box
 * minus its content area into rectangles no taller than a row limit, which must not overlap and
 * must add up to the band's area. Those rectangles must also paint exactly as four plain fills do.
 * The second test checks that the dashes are one-point-wide pieces centred on the outline, each no
 * longer than kDash, which together cover about kDash out of every dash-and-gap period.
 */
#include "canvas/ClipBoxDraftEdge.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One band case: a box of this size whose content area is left uncovered, drawn at `ratio`.
struct BandCase {
    const char* what;
    QSizeF box;
    QRectF content;
    qreal ratio;  // device pixels a point
};

class ClipBoxDraftBandTest : public testing::TestWithParam<BandCase> {};

// QRectF::intersected gives an invalid rectangle when nothing overlaps, so disjoint pairs count as
// zero area here.
qreal area(const QRectF& rect)
{
    return rect.isValid() ? rect.width() * rect.height() : 0;
}

// Paints the band as the draft once did, four fills around the content, or as `rects`.
QImage paintedBand(const BandCase& c, const QList<QRectF>* rects)
{
    // Two spare pixels keep a rounded-up fractional edge inside the image: the 1010.5 by 777.25
    // box becomes 1011 by 777, then 1013 by 779.
    QImage image((c.box * c.ratio).toSize() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Rectangles are given in points, so scaling makes one point span `ratio` device pixels.
    painter.scale(c.ratio, c.ratio);
    const QColor color(40, 44, 52, 200);
    if (rects) {
        // Without a pen, drawRects only fills, as fillRect does, so no outline spills past a
        // rectangle's edge.
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRects(*rects);
    } else {
        // Top and bottom strips span the full width, while the side strips span only the content's
        // height, so the four never overlap.
        const qreal width = c.box.width();
        painter.fillRect(QRectF(0, 0, width, c.content.top()), color);
        painter.fillRect(QRectF(0, c.content.bottom(), width, c.box.height() - c.content.bottom()), color);
        painter.fillRect(QRectF(0, c.content.top(), c.content.left(), c.content.height()), color);
        painter.fillRect(QRectF(c.content.right(), c.content.top(), width - c.content.right(), c.content.height()),
                         color);
    }
    return image;
}

TEST_P(ClipBoxDraftBandTest, CoversTheBandOnceInThinRectanglesAndLooksAsTheFourFillsDid)
{
    const BandCase& c = GetParam();
    // kMostRows counts device rows, so in points the limit shrinks with the ratio: at 2 device
    // pixels a point, a rectangle may be only half as many points tall.
    const qreal mostRows = ClipBoxDraftEdge::kMostRows / c.ratio;
    const QList<QRectF> rects = ClipBoxDraftEdge::band(c.box, c.content, mostRows);
    qreal covered = 0;
    for (qsizetype i = 0; i < rects.size(); ++i) {
        const QRectF& rect = rects[i];
        EXPECT_LE(rect.height(), mostRows + 1e-9) << c.what;
        // The box is widened by 1e-9 so that rectangles lying exactly on its edges still count as
        // inside despite rounding.
        EXPECT_TRUE(QRectF(QPointF(0, 0), c.box).adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(rect)) << c.what;
        EXPECT_LT(area(rect.intersected(c.content)), 1e-9) << c.what;
        for (qsizetype j = i + 1; j < rects.size(); ++j)
            EXPECT_LT(area(rect.intersected(rects[j])), 1e-9) << c.what << ": rectangles " << i << " and " << j;
        covered += area(rect);
    }
    // With no overlaps and nothing outside the band, equal areas mean the band is covered exactly
    // once; when the content fills the box, both sides are zero.
    EXPECT_NEAR(covered, area(QRectF(QPointF(0, 0), c.box)) - area(c.content), 1e-6) << c.what;
    // Comparing pixel for pixel requires the split rectangles to round their fractional edges onto
    // the same device pixels as the four fills.
    EXPECT_EQ(paintedBand(c, &rects), paintedBand(c, nullptr)) << c.what;
}

// The cases include content touching the top left, so the top and left strips are empty, content
// filling the whole box, fractional sides, and a ratio of 2.
INSTANTIATE_TEST_SUITE_P(
    Boxes, ClipBoxDraftBandTest,
    testing::Values(BandCase{"a content area in the middle", {300, 300}, {20, 20, 260, 230}, 1},
                    BandCase{"a box over the whole canvas", {1100, 860}, {10, 12, 1080, 810}, 1},
                    BandCase{"a content area at the top left", {200, 150}, {0, 0, 180, 120}, 1},
                    BandCase{"a content area filling the box", {200, 150}, {0, 0, 200, 150}, 1},
                    BandCase{"fractional sides", {1010.5, 777.25}, {12.3, 40.7, 980.1, 700.4}, 1},
                    BandCase{"two device pixels a point", {640.5, 480.25}, {10.5, 20.25, 600, 440}, 2}));

TEST(ClipBoxDraftDashesTest, RunAroundTheEdgeAsADashedPenWouldWithoutCoveringMore)
{
    // The last content area is only 3 wide, so its top and bottom dashes are short pieces of a
    // side.
    const QRectF contents[] = {{20, 20, 260, 230}, {10.5, 12.25, 1080.5, 810}, {5, 5, 3, 40}};
    const qreal period = ClipBoxDraftEdge::kDash + ClipBoxDraftEdge::kGap;
    for (const QRectF& content : contents) {
        const QList<QRectF> dashes = ClipBoxDraftEdge::dashes(content);
        qreal length = 0;
        for (const QRectF& dash : dashes) {
            const auto near = [](qreal a, qreal b) { return std::abs(a - b) < 1e-9; };
            const auto within = [](qreal from, qreal to, qreal low, qreal high) {
                return from >= low - 1e-9 && to <= high + 1e-9;
            };
            // A piece of a side, one point wide and centred on it.
            const bool across = dash.height() == 1
                && (near(dash.center().y(), content.top()) || near(dash.center().y(), content.bottom()))
                && within(dash.left(), dash.right(), content.left(), content.right());
            const bool down = dash.width() == 1
                && (near(dash.center().x(), content.left()) || near(dash.center().x(), content.right()))
                && within(dash.top(), dash.bottom(), content.top(), content.bottom());
            // ASSERT stops at the first stray dash, so one bad dash gives one failure, not a
            // flood.
            ASSERT_TRUE(across || down) << "a dash off the edge at " << dash.x() << ", " << dash.y();
            const qreal along = across ? dash.width() : dash.height();
            EXPECT_GT(along, 0);
            EXPECT_LE(along, ClipBoxDraftEdge::kDash + 1e-9);
            length += along;
        }
        // Two thirds of the outline, as the pattern runs on around the corners.
        const qreal outline = 2 * (content.width() + content.height());
        // A tolerance of one dash allows for the pattern's last period being cut short where the
        // outline closes.
        EXPECT_NEAR(length, outline * ClipBoxDraftEdge::kDash / period, ClipBoxDraftEdge::kDash);
    }
    // An empty rectangle has no outline, so it gives no dashes.
    EXPECT_TRUE(ClipBoxDraftEdge::dashes(QRectF()).isEmpty());
}

}  // namespace
