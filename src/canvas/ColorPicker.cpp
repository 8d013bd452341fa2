#include "canvas/ColorPicker.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace {

QRect mainScreenArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

// Where the window system keeps other programs' pixels from us, the application's own windows are what
// can be sampled: each drawn where it stands on the main screen, the rest left transparent.
QImage ownWindows(const QRect& area)
{
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            painter.drawPixmap(window->geometry().topLeft() - area.topLeft(), window->grab());
    }
    return image;
}

}  // namespace

ColorPicker& ColorPicker::shared()
{
    static ColorPicker picker;
    return picker;
}

ColorPicker& ColorPicker::beginColorPicker()
{
    ColorPicker& picker = shared();
    picker.loadData();
    return picker;
}

bool ColorPicker::isRunning()
{
    return shared().running();
}

std::optional<QColor> ColorPicker::colorWithPosition(QPointF point)
{
    return shared().colorAt(point);
}

QPointF ColorPicker::screenPointFromGlobal(QPointF global)
{
    const ColorPicker& picker = shared();
    const QRect area = picker.running() ? picker.m_area : mainScreenArea();
    return {global.x() - area.x(), area.y() + area.height() - global.y()};
}

void ColorPicker::endColorPicker()
{
    shared().releaseContext();
}

void ColorPicker::setScreenShotSource(ScreenShotSource source)
{
    shared().m_source = std::move(source);
}

ColorPicker::ScreenShot ColorPicker::createScreenShot()
{
    const QRect area = mainScreenArea();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || area.isEmpty())
        return {};
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return {screen->grabWindow(0).toImage(), area};
    return {ownWindows(area), area};
}

void ColorPicker::loadData()
{
    const ScreenShot shot = m_source ? m_source() : createScreenShot();
    updateBufferWithImage(shot.image, shot.area);
}

void ColorPicker::updateBufferWithImage(const QImage& image, const QRect& area)
{
    releaseContext();
    if (image.isNull() || area.isEmpty())
        return;
    m_context = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (m_context.isNull())
        return;
    m_size = QSizeF(m_context.width(), m_context.height());
    m_area = area;
}

std::optional<QColor> ColorPicker::colorAt(QPointF point) const
{
    if (!running())
        return std::nullopt;
    // The ratios map the screen's points to the picture's pixels (two on a display of double density); the
    // screen's y runs upwards and the picture's rows downwards.
    const double screenWidth = m_area.width();
    const double screenHeight = m_area.height();
    const auto rx = static_cast<float>(m_size.width() / screenWidth);
    const auto ry = static_cast<float>(m_size.height() / screenHeight);
    const double column = std::floor(rx * point.x());
    const double row = std::floor(ry * (screenHeight - point.y()));
    // Points of another display, or beyond any, lie outside the picture.
    if (!(column >= 0 && column < m_size.width() && row >= 0 && row < m_size.height()))
        return std::nullopt;
    const QRgb pixel = reinterpret_cast<const QRgb*>(m_context.constScanLine(static_cast<int>(row)))[static_cast<int>(column)];
    // Taken as stored: window pictures are opaque almost everywhere, so the premultiplied values stand.
    return QColor::fromRgbF(static_cast<float>(qRed(pixel) / 255.0), static_cast<float>(qGreen(pixel) / 255.0),
                            static_cast<float>(qBlue(pixel) / 255.0), static_cast<float>(qAlpha(pixel) / 255.0));
}

void ColorPicker::releaseContext()
{
    m_context = QImage();
    m_size = QSizeF();
    m_area = QRect();
}
