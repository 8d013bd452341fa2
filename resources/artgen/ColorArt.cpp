#include "ColorArt.h"

#include "ArtCanvas.h"
#include "PanelChromeArt.h"
#include "model/ColorWheel.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kScale = ArtCanvas::kScale;
const QSizeF kPanel(361, 346);
constexpr double kWheel = 300;
const QColor kInk(34, 30, 28);

// The eyedropper: a glass tube with a rubber bulb, lying from `tip` up and to the right.
void paintPipette(QPainter& p, QPointF tip, double length, double width)
{
    p.save();
    p.translate(tip);
    p.rotate(-45);
    QPainterPath glass;
    glass.moveTo(0, 0);
    glass.lineTo(length * 0.18, -width * 0.35);
    glass.lineTo(length * 0.62, -width * 0.35);
    glass.lineTo(length * 0.62, width * 0.35);
    glass.lineTo(length * 0.18, width * 0.35);
    glass.closeSubpath();
    p.setPen(QPen(QColor(255, 255, 255, 230), width * 0.45, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(glass);
    p.drawRoundedRect(QRectF(length * 0.6, -width * 0.6, length * 0.4, width * 1.2), width * 0.5, width * 0.5);
    p.setPen(QPen(kInk, width * 0.16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(214, 236, 248));
    p.drawPath(glass);
    p.setBrush(QColor(176, 52, 44));
    p.drawRoundedRect(QRectF(length * 0.6, -width * 0.6, length * 0.4, width * 1.2), width * 0.5, width * 0.5);
    p.restore();
}

}  // namespace

QImage drawColorPanel(ColorPanelLook look)
{
    QImage image = drawWalnutCard(kPanel, 12, look == ColorPanelLook::Swatches ? 8101 : 8102);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    // A dark seat under the wheel and the strip (y-down numbers of the panel's layout).
    const bool swatches = look == ColorPanelLook::Swatches;
    const QPointF wheelCentre(swatches ? 184 : 177, 169);
    p.setPen(QPen(QColor(255, 255, 255, 28), 1.0));
    p.setBrush(QColor(20, 16, 13, 150));
    p.drawEllipse(wheelCentre, kWheel / 2 + 4, kWheel / 2 + 4);
    p.drawRoundedRect(QRectF(swatches ? 1.5 : 335.5, 14.5, 25, 312), 8, 8);
    return image;
}

QImage drawColorWheel()
{
    // Each pixel takes the wheel's colour at its centre, in the wheel's y-up points; the panel reads the
    // colours back from this picture, so the wheel's numbers and what the user sees are one.
    const int size = static_cast<int>(kWheel) * kScale;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    const double radius = size / 2.0;
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size; ++x) {
            const double dx = x + 0.5 - radius;
            const double dy = radius - (y + 0.5);
            // Whole up to the rim, so a point picked at the pick radius reads an opaque pixel; the soft edge
            // lies just beyond it.
            const double cover = std::clamp(radius + 1 - std::hypot(dx, dy), 0.0, 1.0);
            if (cover <= 0) {
                row[x] = 0;
                continue;
            }
            const QColor c = ColorWheel::colorAt(ColorWheel::kCentre + QPointF(dx, dy) / kScale);
            const int a = qRound(cover * 255);
            row[x] = qRgba(c.red() * a / 255, c.green() * a / 255, c.blue() * a / 255, a);
        }
    }
    return image;
}

QImage drawWheelDisc(WheelDisc disc)
{
    ArtCanvas c(QSizeF(kWheel, kWheel));
    QPainter& p = c.painter();
    p.setPen(Qt::NoPen);
    p.setBrush(disc == WheelDisc::White ? Qt::white : Qt::black);
    p.drawEllipse(QRectF(0, 0, kWheel, kWheel));
    return c.finish();
}

QImage drawColorRing()
{
    ArtCanvas c(QSizeF(30, 30));
    QPainter& p = c.painter();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, 4.0));
    p.drawEllipse(QPointF(15, 15), 9, 9);
    p.setPen(QPen(Qt::white, 2.0));
    p.drawEllipse(QPointF(15, 15), 9, 9);
    return c.finish();
}

QImage drawBrightnessStrip()
{
    ArtCanvas c(QSizeF(19, 306));
    QPainter& p = c.painter();
    QLinearGradient ramp(0, 3, 0, 303);
    ramp.setColorAt(0, Qt::white);
    ramp.setColorAt(1, Qt::black);
    p.setPen(Qt::NoPen);
    p.setBrush(ramp);
    p.drawRoundedRect(QRectF(2, 2, 15, 302), 6, 6);
    return c.finish();
}

QImage drawBrightnessKnob()
{
    ArtCanvas c(QSizeF(39, 21));
    QPainter& p = c.painter();
    // A bar across the strip with a pointer at each end.
    QPainterPath knob;
    knob.moveTo(1.5, 10.5);
    knob.lineTo(8, 4.5);
    knob.lineTo(31, 4.5);
    knob.lineTo(37.5, 10.5);
    knob.lineTo(31, 16.5);
    knob.lineTo(8, 16.5);
    knob.closeSubpath();
    QLinearGradient body(0, 4.5, 0, 16.5);
    body.setColorAt(0, QColor(250, 246, 236));
    body.setColorAt(1, QColor(206, 196, 178));
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(body);
    p.drawPath(knob);
    p.setPen(QPen(QColor(120, 108, 94), 1.0));
    p.drawLine(QPointF(12, 10.5), QPointF(27, 10.5));
    return c.finish();
}

QImage drawEyedropperButton()
{
    ArtCanvas c(QSizeF(31, 31));
    QPainter& p = c.painter();
    QLinearGradient body(0, 1, 0, 30);
    body.setColorAt(0, QColor(246, 240, 226));
    body.setColorAt(1, QColor(198, 184, 160));
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(body);
    p.drawEllipse(QRectF(1.5, 1.5, 28, 28));
    paintPipette(p, QPointF(8, 23), 19, 5);
    return c.finish();
}

QImage drawEyedropperCursor()
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The tip sits on the hot spot; the pipette lies down and to the right of it.
    p.translate(1, 1);
    p.rotate(90);
    paintPipette(p, QPointF(0, 0), 40, 7);
    return image;
}

QImage drawSwatchBar(SwatchBarLook look)
{
    const bool desk = look == SwatchBarLook::Desk;
    return drawWalnutCard(desk ? QSizeF(210, 292) : QSizeF(190, 140), 12, desk ? 8201 : 8202);
}

QImage drawSwatchMask()
{
    // A round dab of paint, a little uneven, as a brush leaves it.
    ArtCanvas c(QSizeF(34, 34));
    QPainter& p = c.painter();
    QPainterPath dab;
    dab.moveTo(17, 2);
    dab.cubicTo(27, 1.5, 32.5, 8, 32, 17);
    dab.cubicTo(31.5, 27, 26, 32.5, 17, 32);
    dab.cubicTo(7, 32.5, 1.5, 26, 2, 17);
    dab.cubicTo(2.5, 8, 8, 2.5, 17, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(dab);
    return c.finish();
}

QImage drawSwatchMark()
{
    ArtCanvas c(QSizeF(44, 44));
    QPainter& p = c.painter();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(20, 16, 13, 180), 4.5));
    p.drawEllipse(QPointF(22, 22), 19.5, 19.5);
    p.setPen(QPen(QColor(250, 236, 190), 2.5));
    p.drawEllipse(QPointF(22, 22), 19.5, 19.5);
    return c.finish();
}

QImage drawPaletteList()
{
    return drawWalnutCard(QSizeF(212, 196), 10, 8301);
}

QImage drawPaletteBorder()
{
    ArtCanvas c(QSizeF(148, 28));
    QPainter& p = c.painter();
    p.setPen(QPen(QColor(250, 236, 190, 200), 1.0));
    p.setBrush(QColor(20, 16, 13, 120));
    p.drawRoundedRect(QRectF(0.5, 0.5, 147, 27), 3, 3);
    return c.finish();
}

QImage drawPaletteAddRow()
{
    ArtCanvas c(QSizeF(148, 28));
    QPainter& p = c.painter();
    p.setPen(QPen(QColor(250, 236, 190, 200), 1.0, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(0.5, 0.5, 147, 27), 3, 3);
    p.setPen(QPen(QColor(250, 236, 190), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(74, 7), QPointF(74, 21));
    p.drawLine(QPointF(67, 14), QPointF(81, 14));
    return c.finish();
}

QImage drawPaletteButton()
{
    ArtCanvas c(QSizeF(56, 44));
    QPainter& p = c.painter();
    // A painter's palette: a rounded board with a thumb hole and four dabs of colour.
    QPainterPath board;
    board.addEllipse(QRectF(3, 5, 50, 34));
    QPainterPath hole;
    hole.addEllipse(QRectF(34, 24, 9, 8));
    QLinearGradient wood(0, 5, 0, 39);
    wood.setColorAt(0, QColor(226, 196, 150));
    wood.setColorAt(1, QColor(184, 148, 100));
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(wood);
    p.drawPath(board.subtracted(hole));
    p.setPen(Qt::NoPen);
    const QColor dabs[] = {QColor(214, 48, 40), QColor(246, 196, 40), QColor(52, 140, 70), QColor(40, 90, 190)};
    const QPointF places[] = {{14, 17}, {24, 12}, {35, 13}, {14, 28}};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(dabs[i]);
        p.drawEllipse(places[i], 4, 4);
    }
    return c.finish();
}

QImage drawPaletteCloseButton()
{
    // A light brass disc with a dark cross: it closes the list and deletes nothing.
    ArtCanvas c(QSizeF(20, 20));
    QPainter& p = c.painter();
    const QRectF disc(1.5, 1.5, 17, 17);
    QLinearGradient brass(0, disc.top(), 0, disc.bottom());
    brass.setColorAt(0, QColor(250, 236, 190));
    brass.setColorAt(1, QColor(206, 184, 130));
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(brass);
    p.drawEllipse(disc);
    p.setPen(QPen(kInk, 2.0, Qt::SolidLine, Qt::RoundCap));
    const QPointF mid = disc.center();
    constexpr double r = 3.8;
    p.drawLine(mid + QPointF(-r, -r), mid + QPointF(r, r));
    p.drawLine(mid + QPointF(-r, r), mid + QPointF(r, -r));
    return c.finish();
}
