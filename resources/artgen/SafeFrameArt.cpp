#include "SafeFrameArt.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <tuple>
#include <utility>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 960;
// Television's safe areas: what every screen shows of the picture (action), and where text stays readable
// (title).
constexpr double kActionShare = 0.90;
constexpr double kTitleShare = 0.80;

QRectF centred(double share)
{
    const double w = kWidth * share;
    const double h = kHeight * share;
    return {(kWidth - w) / 2, (kHeight - h) / 2, w, h};
}

void label(QPainter& painter, const QRectF& area, const QString& text, const QColor& color)
{
    QFont font = painter.font();
    font.setPixelSize(22);
    font.setBold(true);
    painter.setFont(font);
    const QRectF box(area.left() + 10, area.top() + 6, 300, 30);
    painter.setPen(QColor(255, 255, 255, 200));
    painter.drawText(box.translated(1, 1), Qt::AlignLeft | Qt::AlignTop, text);
    painter.setPen(color);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
}

}  // namespace

QImage drawSafeFrame()
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF action = centred(kActionShare);
    const QRectF title = centred(kTitleShare);

    // Outside the action-safe area a light veil: some screens cut it off.
    QPainterPath outside;
    outside.addRect(QRectF(0, 0, kWidth, kHeight));
    outside.addRect(action);
    painter.fillPath(outside, QColor(40, 40, 48, 70));

    const QColor actionColor(214, 84, 36, 235);
    const QColor titleColor(36, 110, 200, 235);
    // Each edge line has a pale rim, so that it reads over dark drawing as over white paper.
    for (const auto& [rect, color, dashed] :
         {std::tuple{action, actionColor, false}, std::tuple{title, titleColor, true}}) {
        QPen rim(QColor(255, 255, 255, 170), 7);
        QPen line(color, 3);
        if (dashed) {
            // 28-pixel dashes with 14-pixel gaps for both (patterns count in pen widths).
            rim.setDashPattern({4, 2});
            line.setDashPattern({28.0 / 3, 14.0 / 3});
        }
        painter.setPen(rim);
        painter.drawRect(rect);
        painter.setPen(line);
        painter.drawRect(rect);
    }
    label(painter, action, QStringLiteral("Action safe"), actionColor);
    label(painter, title, QStringLiteral("Title safe"), titleColor);

    // The centre mark.
    const QPointF centre(kWidth / 2.0, kHeight / 2.0);
    for (const auto& [width, color] : {std::pair{7.0, QColor(255, 255, 255, 170)}, std::pair{3.0, QColor(70, 70, 80, 220)}}) {
        painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(centre - QPointF(24, 0), centre + QPointF(24, 0));
        painter.drawLine(centre - QPointF(0, 24), centre + QPointF(0, 24));
    }
    painter.end();
    return image;
}
