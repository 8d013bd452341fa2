/*
 * Paints a button from its image, or its alternate image while pressed or checked, stretched over
 * the whole widget, with the title centred in the palette's button-text colour. A disabled button
 * is painted at the disabled opacity. A press-hold helper lets the button up when its press is
 * taken away, emitting released with no click.
 */
#include "panels/ImageButton.h"

#include "canvas/PressHold.h"

#include <QPainter>

ImageButton::ImageButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setTitleColor(Qt::white);
    // A press taken before its release (an alert showed) lets the button up without a click.
    new PressHold(this, [this] {
        if (!isDown())
            return;
        setDown(false);
        Q_EMIT released();
    });
}

ImageButton::ImageButton(const QImage& image, const QImage& alternateImage, QWidget* parent) : ImageButton(parent)
{
    m_image = image;
    m_alternateImage = alternateImage;
}

void ImageButton::setImage(const QImage& image)
{
    m_image = image;
    update();
}

void ImageButton::setAlternateImage(const QImage& image)
{
    m_alternateImage = image;
    update();
}

void ImageButton::setTitleColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::ButtonText, color);
    setPalette(p);
}

QSize ImageButton::sizeHint() const
{
    // Without an image the hint is a fixed 80 × 30.
    if (m_image.isNull())
        return {80, 30};
    // Measured in logical pixels: a 160 × 60 image at ratio 2 asks for 80 × 30.
    return (QSizeF(m_image.size()) / m_image.devicePixelRatio()).toSize();
}

void ImageButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool pressed = isDown() || isChecked();
    // Without an alternate image, a pressed button keeps its plain image.
    const QImage& shown = pressed && !m_alternateImage.isNull() ? m_alternateImage : m_image;
    if (!isEnabled())
        painter.setOpacity(m_disabledOpacity);
    if (!shown.isNull())
        painter.drawImage(rect(), shown);
    if (!text().isEmpty()) {
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::ButtonText));
        // A pressed button sinks by a point, so its title goes with it.
        painter.drawText(rect().translated(0, pressed ? 1 : 0), Qt::AlignCenter, text());
    }
}
