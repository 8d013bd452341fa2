#include "panels/PTColorSelectView.h"

#include "panels/ColorNotificationNames.h"
#include "panels/PTColorPanelView.h"
#include "panels/PTColorSelectViewDelegate.h"
#include "platform/NotificationCenter.h"
#include "platform/SpecGeometry.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {

// Presses are timed on a steady clock: a change of the wall clock never makes or breaks a double click.
double steadySeconds()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

constexpr double kPanelInset = 10;

}  // namespace

PTColorSelectView::PTColorSelectView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_AcceptTouchEvents);
    NotificationCenter::defaultCenter().addObserver(kColorSelectViewColorUpdateNotification, this,
                                                    [this](const Notification& n) { colorUpdate(n); });
}

PTColorSelectView::~PTColorSelectView()
{
    PTColorPanelView::forgetDelegate(this);
}

void PTColorSelectView::setImage(const QImage& mask)
{
    // A bar sets each swatch's mask and then its colour, and a bar out of sight (the full-screen one) is not
    // painted for a long while: the picture waits for its first paint.
    m_originImage = mask;
    m_image = QImage();
    m_imageStale = true;
    update();
}

QImage PTColorSelectView::image() const
{
    if (!m_imageStale)
        return m_image;
    m_imageStale = false;
    if (m_originImage.isNull())
        return m_image;
    // The swatch's own picture: the mask's shape filled with the colour.
    m_image = QImage(m_originImage.size(), QImage::Format_ARGB32_Premultiplied);
    m_image.setDevicePixelRatio(m_originImage.devicePixelRatio());
    m_image.fill(Qt::transparent);
    QPainter painter(&m_image);
    painter.drawImage(0, 0, m_originImage);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRect(QPoint(0, 0), m_originImage.size()),
                     QColor::fromRgbF(m_color.redF(), m_color.greenF(), m_color.blueF(), m_color.alphaF()));
    return m_image;
}

void PTColorSelectView::setColor(const QColor& color)
{
    m_color = color;
    setImage(m_originImage);
    if (m_delegate)
        m_delegate->colorSelectViewColorDidChange(this);
}

void PTColorSelectView::paintEvent(QPaintEvent*)
{
    const QImage shown = image();
    if (shown.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    painter.drawImage(rect(), shown);
    // A pale rim keeps dark colours apart from the bar's dark wood.
    painter.setPen(QPen(QColor(250, 240, 215, 150), 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
}

void PTColorSelectView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        mouseDownAt(steadySeconds());
}

void PTColorSelectView::mouseDownAt(double seconds)
{
    // Fetching the panel puts it in the swatches' layout and restarts its hide timer, on every press.
    PTColorPanelView& panel = PTColorPanelView::sharedColorPanel();
    if (seconds - m_inter < kDoubleClickSeconds) {
        openColorPanel(panel);
    } else {
        panel.removeFromSuperview();
        select();
    }
    m_inter = seconds;
}

void PTColorSelectView::openColorPanel(PTColorPanelView& panel)
{
    // Set without a delegate, the panel's brightness and wheel point reach nobody.
    panel.setDelegate(nullptr);
    panel.setBrightnessValue(m_panelSlideValue);
    panel.setColorSelectPosition(m_panelColorPosition);
    panel.setDelegate(this);
    QWidget* host = m_delegate ? m_delegate->colorSelectViewShouldShow(this) : nullptr;
    if (!host)
        host = window();
    // The panel's bottom-right stands 10 in from the swatch's; it stays whole inside its host.
    const QPointF bottomLeft = SpecGeometry::toQt(QPointF(width() - panel.width() - kPanelInset, kPanelInset), height());
    // The host need not hold the swatch: the desk's overlay view lies beside the bar.
    QPoint topLeft = host->mapFromGlobal(mapToGlobal(bottomLeft.toPoint() - QPoint(0, panel.height())));
    topLeft.setX(std::clamp(topLeft.x(), 0, std::max(0, host->width() - panel.width())));
    topLeft.setY(std::clamp(topLeft.y(), 0, std::max(0, host->height() - panel.height())));
    panel.showInView(host, topLeft);
}

void PTColorSelectView::select()
{
    if (m_delegate && !m_delegate->colorSelectViewShouldSelect(this))
        return;
    if (m_delegate)
        m_delegate->colorSelectViewDidSelect(this);
}

void PTColorSelectView::colorPanelViewValueChanging(PTColorPanelView* panel, const QColor& color)
{
    colorPanelViewValueChanged(panel, color);
}

void PTColorSelectView::colorPanelViewValueChanged(PTColorPanelView* panel, const QColor& color)
{
    // Brightness and wheel point first, so the bar stores them with the colour they belong to.
    m_panelSlideValue = panel->brightnessValue();
    m_panelColorPosition = panel->colorSelectPosition();
    setColor(color);
    NotificationCenter::defaultCenter().postNotification(
        kColorSelectViewColorUpdateNotification, this,
        {{kColorKey, m_color}, {kColorValueKey, m_panelSlideValue}, {kColorPositionKey, m_panelColorPosition}});
    select();
}

void PTColorSelectView::colorUpdate(const Notification& notification)
{
    // Posted on the main thread by a live swatch and delivered at once, so the sender can be asked its tag.
    if (!notification.object || notification.object == this
        || static_cast<const PTColorSelectView*>(notification.object)->colorTag() != m_colorTag)
        return;
    m_panelSlideValue = notification.userInfo.value(kColorValueKey).toFloat();
    m_panelColorPosition = notification.userInfo.value(kColorPositionKey).toPointF();
    setColor(notification.userInfo.value(kColorKey).value<QColor>());
}
