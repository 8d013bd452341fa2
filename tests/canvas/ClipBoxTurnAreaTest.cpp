/*
 * Tests ClipBoxTurnArea on box outlines turned about their centres. `bands` must cover every pixel
 * that an antialiased fill of the outline touches, in about one rectangle per kBandRows rows,
 * while leaving out the empty corners of the bounding rectangle. `turnBounds` must hold the box at
 * any turn, and must stay inside the host rectangle it is given. The outlines in kOutlines cover
 * small, very thin and negative-coordinate boxes as well as several angles.
 */
#include "canvas/ClipBoxTurnArea.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <gtest/gtest.h>

namespace {

QPolygonF turned(const QRectF& box, qreal degrees)
{
    const QPointF centre = box.center();
    // QTransform applies the left factor first: the centre moves to the origin, the box turns, and
    // the centre moves back.
    const QTransform turn =
        QTransform::fromTranslate(-centre.x(), -centre.y()) * QTransform().rotate(degrees) * QTransform::fromTranslate(centre.x(), centre.y());
    return turn.map(QPolygonF(box));
}

struct Outline {
    const char* what;
    QRectF box;
    qreal degrees;
};

const Outline kOutlines[] = {
    {"upright", {100.5, 80.25, 900, 675}, 0},
    {"a little turned", {100, 80, 900, 675}, 0.5},
    {"turned 30 degrees", {100.5, 80.25, 900, 675}, 30},
    {"turned back 30 degrees", {100, 80, 900, 675}, -30},
    {"turned 45 degrees", {300, 300, 400, 400}, 45},
    {"nearly a quarter", {100, 80, 900, 675}, 89.5},
    {"small", {500.3, 400.7, 30, 20}, 20},
    {"thinner than a band", {100, 500, 900, 7}, 3},
    {"partly above the origin", {-200, -150, 600, 400}, 30},
};

TEST(ClipBoxTurnAreaTest, BandsCoverEveryPixelTheOutlinePaintsInAFewRectangles)
{
    for (const Outline& o : kOutlines) {
        SCOPED_TRACE(o.what);
        const QPolygonF outline = turned(o.box, o.degrees);
        const QRegion bands = ClipBoxTurnArea::bands(outline);
        // The box painted smoothly, as its view paints it, on a canvas that holds the whole outline.
        const QRect frame = outline.boundingRect().toAlignedRect().adjusted(-4, -4, 4, 4);
        QImage painted(frame.size(), QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::transparent);
        {
            QPainter painter(&painted);
            painter.setRenderHint(QPainter::Antialiasing);
            // Shifts the canvas so that image pixel (0, 0) is the frame's top-left in outline
            // coordinates.
            painter.translate(-frame.topLeft());
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            painter.drawPolygon(outline);
        }
        int outside = 0;
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x)
                outside += qAlpha(painted.pixel(x, y)) != 0 && !bands.contains(frame.topLeft() + QPoint(x, y));
        }
        EXPECT_EQ(outside, 0);
        const int rows = frame.height();
        // One rectangle per band of kBandRows rows, plus two for partial bands at the top and
        // bottom.
        EXPECT_LE(bands.rectCount(), rows / ClipBoxTurnArea::kBandRows + 2);
    }
}

TEST(ClipBoxTurnAreaTest, BandsOfATurnedBoxLeaveItsBoundingRectanglesCornersOut)
{
    const QPolygonF outline = turned({100, 80, 900, 675}, 30);
    const QRect bounds = outline.boundingRect().toAlignedRect();
    qint64 area = 0;
    for (const QRect& rect : ClipBoxTurnArea::bands(outline))
        area += qint64(rect.width()) * rect.height();
    // 900 by 675 is 607500 pixels, so the bands may exceed the box by at most 8%.
    const qint64 boxArea = 900 * 675;
    // The turned box covers 60% of its bounding rectangle; the bands hardly more.
    EXPECT_LT(area, boxArea * 108 / 100);
    EXPECT_LT(area, qint64(bounds.width()) * bounds.height() * 66 / 100);
    // The bounding rectangle's top-left corner lies outside a box turned 30 degrees, so the bands
    // must leave it out.
    EXPECT_FALSE(ClipBoxTurnArea::bands(outline).contains(bounds.topLeft()));
    EXPECT_TRUE(ClipBoxTurnArea::bands(QPolygonF()).isEmpty());
}

TEST(ClipBoxTurnAreaTest, EveryTurnOfTheBoxStaysWithinItsTurnBounds)
{
    const QRect host(0, 0, 1600, 1000);
    for (const Outline& o : kOutlines) {
        SCOPED_TRACE(o.what);
        // The huge host cannot clip the result, so the bounds come from the outline alone and must
        // fit every angle tried in steps of 7.5 degrees.
        const QRect bounds = ClipBoxTurnArea::turnBounds(turned(o.box, o.degrees), QRect(-5000, -5000, 10000, 10000));
        for (qreal degrees = 0; degrees < 360; degrees += 7.5) {
            const QPolygonF outline = turned(o.box, degrees);
            EXPECT_TRUE(bounds.contains(outline.boundingRect().toAlignedRect())) << degrees;
            EXPECT_TRUE(bounds.contains(ClipBoxTurnArea::bands(outline).boundingRect())) << degrees;
        }
        // Given the real host, the bounds are clipped to it.
        EXPECT_TRUE(host.contains(ClipBoxTurnArea::turnBounds(turned(o.box, o.degrees), host)));
    }
    EXPECT_TRUE(ClipBoxTurnArea::turnBounds(QPolygonF(), host).isEmpty());
}

}  // namespace
