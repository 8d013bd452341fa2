#include "panels/ImageView.h"

#include "canvas/CanvasGeometry.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

ImageView::ImageView(QWidget* parent) : QWidget(parent)
{
    // Decoration only: presses go on to whatever holds the view.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ImageView::setImage(const QImage& image)
{
    m_image = image;
    if (m_image.isNull())
        m_scaled.clear();
    update();
}

void ImageView::setCaps(const QMargins& caps)
{
    m_caps = caps;
    update();
}

void ImageView::setTurn(qreal degrees, TurnCentre centre)
{
    m_turn = degrees;
    m_turnCentre = centre;
    update();
}

void ImageView::setOpacity(qreal opacity)
{
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    update();
}

void ImageView::paintEvent(QPaintEvent*)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0 || m_opacity <= 0)
        return;
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    const bool turned = std::fmod(m_turn, 360.0) != 0;
    if (!turned && m_caps.isNull()) {
        // Only the part to repaint is copied (the painter is clipped to it), with no scaling.
        const QImage& scaled = m_scaled.copyFor(m_image, size(), devicePixelRatioF());
        if (!scaled.isNull()) {
            painter.drawImage(QPointF(0, 0), scaled);
            return;
        }
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (turned) {
        const QWidget* parent = m_turnCentre == TurnCentre::Parent ? parentWidget() : nullptr;
        painter.setTransform(parent ? CanvasGeometry::turnTransform(QPointF(pos()), QSizeF(parent->size()), m_turn)
                                    : CanvasGeometry::turnTransform(QPointF(), QSizeF(size()), m_turn));
    }
    if (m_caps.isNull()) {
        painter.drawImage(rect(), m_image);
        return;
    }
    // Nine slices: the corners keep their size, edges stretch along one axis, the middle along both. The
    // caps are in image pixels; the image's device pixel ratio gives their size on screen.
    const qreal ratio = m_image.devicePixelRatio();
    const int iw = m_image.width();
    const int ih = m_image.height();
    const int sx[4] = {0, m_caps.left(), iw - m_caps.right(), iw};
    const int sy[4] = {0, m_caps.top(), ih - m_caps.bottom(), ih};
    const qreal dx[4] = {0, m_caps.left() / ratio, width() - m_caps.right() / ratio, qreal(width())};
    const qreal dy[4] = {0, m_caps.top() / ratio, height() - m_caps.bottom() / ratio, qreal(height())};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRect source(sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]);
            const QRectF target(dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]);
            if (source.isEmpty() || target.width() <= 0 || target.height() <= 0)
                continue;
            painter.drawImage(target, m_image, source);
        }
    }
}
