/*
 * Implements the shared colour panel: one instance, built on first fetch and held by a guarded
 * pointer, is laid out for a type and shown inside a host widget. Presses on the wheel or strip
 * move the ring or knob. The ring's frame picks a pixel of m_wheelBitmap, and color() scales it by
 * the brightness before reportChanging hands it to the delegate. A single-shot timer calls
 * remove(), which fades the panel with an opacity animation and then detaches it; a new fetch or
 * press undoes this through cancelFade and restartTimer. The eyedropper button closes the panel
 * and later starts the shared ColorPickerView, whose callbacks forward colours to the same
 * delegate.
 */
#include "panels/PTColorPanelView.h"

#include "canvas/PTCursor.h"
#include "panels/ColorPanelGeometry.h"
#include "panels/ColorPickerView.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "panels/PTColorPanelViewDelegate.h"
#include "panels/PopUpCursor.h"
#include "panels/PopUpEscape.h"
#include "panels/PopUpPlacement.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/Resources.h"
#include "platform/SpecGeometry.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

namespace {

using namespace ColorPanelGeometry;

constexpr int kHideMilliseconds = 2000;
constexpr int kPickerDelayMilliseconds = 1000;
// The pointer keeps the arrow while it is this far inside the panel.
constexpr double kCursorMargin = 35;
// The wheel's centre in its own coordinates: the ring starts here and is put back here by
// applyLayout.
const QPointF kWheelCentre(kWheelSize.width() / 2, kWheelSize.height() / 2);

// A function-local static, so it exists on first use; QPointer turns null once the panel is
// deleted, which lets sharedColorPanelWithType build a fresh one.
QPointer<PTColorPanelView>& sharedPanel()
{
    static QPointer<PTColorPanelView> panel;
    return panel;
}

// Kept apart from the panel so that a panel built later still receives the picker view.
QPointer<ColorPickerView>& sharedPickerView()
{
    static QPointer<ColorPickerView> picker;
    return picker;
}

// Half-open bounds: for a width of 100, x = 99.9 is inside and x = 100 is outside.
bool insideBounds(QPointF point, QSizeF size)
{
    return point.x() >= 0 && point.x() < size.width() && point.y() >= 0 && point.y() < size.height();
}

// Draws into a transparent premultiplied image of the same size; opacity 0 gives a fully clear
// image and 1 gives a plain copy.
QImage withOpacity(const QImage& image, double opacity)
{
    QImage faded(image.size(), QImage::Format_ARGB32_Premultiplied);
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setOpacity(opacity);
    painter.drawImage(0, 0, image);
    return faded;
}

}  // namespace

PTColorPanelView& PTColorPanelView::sharedColorPanel()
{
    return sharedColorPanelWithType(0);
}

PTColorPanelView& PTColorPanelView::sharedColorPanelWithType(int type)
{
    QPointer<PTColorPanelView>& panel = sharedPanel();
    // Kept for the run; a desk that held it and went away takes it along, and the next call makes another.
    if (!panel) {
        panel = new PTColorPanelView;
        panel->setColorPickerView(sharedPickerView());
    }
    // Layout first, then the fade is cancelled so a fading panel turns solid again, then the timer
    // restarts so the panel closes 2 s after this fetch.
    panel->updateViewToType(type);
    panel->cancelFade();
    panel->restartTimer();
    return *panel;
}

PTColorPanelView* PTColorPanelView::existingColorPanel()
{
    return sharedPanel().data();
}

void PTColorPanelView::setSharedColorPickerView(ColorPickerView* colorPickerView)
{
    sharedPickerView() = colorPickerView;
    // A panel that already exists takes the new overlay at once and becomes its delegate.
    if (PTColorPanelView* panel = existingColorPanel())
        panel->setColorPickerView(colorPickerView);
}

void PTColorPanelView::forgetDelegate(const PTColorPanelViewDelegate* delegate)
{
    PTColorPanelView* panel = existingColorPanel();
    // The pointer is cleared only if it still names this delegate; any other delegate is kept.
    if (panel && panel->m_delegate == delegate)
        panel->m_delegate = nullptr;
}

PTColorPanelView::PTColorPanelView(QWidget* parent)
    : MoveView(QRectF(QPointF(0, 0), kPanelSize), parent)
{
    setObjectName(QStringLiteral("colorPanel"));
    setFixedSize(kPanelSize.toSize());
    // Escape closes the panel at once, with no fade.
    PopUpEscape::add(this, [this] { removeFromSuperview(); });
    m_bgImageView = new ImageView(this);
    m_colorImageView = new ImageView(this);
    m_colorImageView->setImage(Resources::image(QStringLiteral("Palette_color.png")));
    // The white overlay stays clear; the black one darkens the wheel as the brightness falls.
    m_whiteMaskView = new ImageView(this);
    // At opacity 0 this overlay only occupies its frame; nothing ever changes its opacity later.
    m_whiteMaskView->setImage(withOpacity(Resources::image(QStringLiteral("Palette_white.png")), 0));
    m_blackImage = Resources::image(QStringLiteral("Palette_black.png"));
    m_blackMaskView = new ImageView(this);
    m_selectImageView = new ImageView(this);
    m_selectImageView->setImage(Resources::image(QStringLiteral("Palette_color_selection.png")));
    m_stripImage = Resources::image(QStringLiteral("Palette_brightness.png"));
    m_sliderView = new ImageView(this);
    m_sliderView->setImage(m_stripImage);
    m_sliderBar = new ImageView(this);
    m_sliderBar->setImage(Resources::image(QStringLiteral("Palette_brightness_slider.png")));
    const QImage pickerImage = Resources::image(QStringLiteral("Color_picker.png"));
    m_colorPickerBtn = new ImageButton(pickerImage, pickerImage, this);
    m_colorPickerBtn->setObjectName(QStringLiteral("colorPickerBtn"));
    m_colorPickerBtn->setToolTip(tr("Pick a colour from the screen (right-click ends)"));
    connect(m_colorPickerBtn, &QAbstractButton::clicked, this, &PTColorPanelView::showPicker);

    // The knob starts at x for layout 0 and y 14; setBrightnessValue below moves it to its real
    // height.
    m_knobFrame = QRectF(layoutOfType(0).knobX, 14, kKnobSize.width(), kKnobSize.height());
    applyLayout();
    // Colours are read from the same picture the wheel shows, scaled into m_wheelBitmap.
    setWheelImage(m_colorImageView->image());
    m_colorSelectPosition = kWheelCentre;
    // Brightness 1 puts the knob at the top and clears the black overlay; its report reaches
    // nobody, since no delegate is set yet.
    setBrightnessValue(1);

    m_removeTimer.setSingleShot(true);
    m_removeTimer.setInterval(kHideMilliseconds);
    connect(&m_removeTimer, &QTimer::timeout, this, &PTColorPanelView::remove);
    NotificationCenter::defaultCenter().addObserver(kDesktopBaseViewDidTouchNotification, this,
                                                    [this](const Notification&) { removeFromSuperview(); });
    // The panel stays hidden until showInView gives it a parent.
    hide();
}

QRectF PTColorPanelView::wheelFrame() const
{
    return layoutOfType(m_type).wheel;
}

QRectF PTColorPanelView::stripFrame() const
{
    return layoutOfType(m_type).strip;
}

void PTColorPanelView::place(QWidget* view, const QRectF& frame)
{
    // Frames are kept y-up; the conversion flips them against the panel's height and rounds to a
    // whole-pixel rect.
    view->setGeometry(SpecGeometry::toQt(frame, kPanelSize.height()).toRect());
}

void PTColorPanelView::applyLayout()
{
    const Layout parts = layoutOfType(m_type);
    m_bgImageView->setImage(Resources::image(parts.background));
    place(m_bgImageView, QRectF(QPointF(0, 0), kPanelSize));
    // The wheel and both overlays share one frame, so the darkening lines up with the colours.
    for (ImageView* wheel : {m_colorImageView, m_whiteMaskView, m_blackMaskView})
        place(wheel, parts.wheel);
    place(m_sliderView, parts.strip);
    // Only x changes with the layout; the knob keeps its height, and with it the brightness.
    setKnobFrame(QRectF(parts.knobX, m_knobFrame.y(), kKnobSize.width(), kKnobSize.height()));
    place(m_colorPickerBtn, parts.button);
    // The ring goes back to the wheel's centre whenever the layout changes.
    setRingFrame(ColorPanelGeometry::ringFrame(parts.wheel, kWheelCentre));
}

void PTColorPanelView::updateViewToType(int type)
{
    const int kept = type == 1 ? 1 : 0;
    // An unchanged type skips the relayout, so repeated fetches keep the ring where the user left
    // it.
    if (kept == m_type)
        return;
    m_type = kept;
    applyLayout();
}

void PTColorPanelView::setRingFrame(const QRectF& frame)
{
    m_ringFrame = frame;
    place(m_selectImageView, frame);
}

void PTColorPanelView::setKnobFrame(const QRectF& frame)
{
    m_knobFrame = frame;
    place(m_sliderBar, frame);
}

void PTColorPanelView::setWheelImage(const QImage& image)
{
    // The bitmap is always kWheelSize and the source is scaled to fill it, so a picture of any
    // size maps onto wheel coordinates.
    m_wheelBitmap = QImage(kWheelSize.toSize(), QImage::Format_ARGB32_Premultiplied);
    m_wheelBitmap.fill(Qt::transparent);
    QPainter painter(&m_wheelBitmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(m_wheelBitmap.rect(), image);
}

void PTColorPanelView::setColorPickerView(ColorPickerView* colorPickerView)
{
    m_colorPickerView = colorPickerView;
    if (colorPickerView)
        colorPickerView->setDelegate(this);
}

ColorPickerView* PTColorPanelView::colorPickerView() const
{
    return m_colorPickerView;
}

void PTColorPanelView::showInView(QWidget* superview, QPoint topLeft)
{
    cancelFade();
    // setParent hides a widget, which is why show() follows.
    if (parentWidget() != superview)
        setParent(superview);
    // keptInside adjusts the requested rect against the superview's rect; only its top-left is
    // used.
    move(PopUpPlacement::keptInside(QRect(topLeft, size()), superview->rect()).topLeft());
    show();
    raise();
}

void PTColorPanelView::restartTimer()
{
    m_removeTimer.start();
}

void PTColorPanelView::removeTimer()
{
    m_removeTimer.stop();
}

void PTColorPanelView::remove()
{
    // Stopping first means a running timer and a fade never overlap.
    removeTimer();
    // A pointer resting on the panel is about to press it again: a press must find the panel, not the desk
    // under it. The panel closes once the pointer has left it.
    if (isOpen() && underMouse()) {
        restartTimer();
        return;
    }
    // Already closed: there is nothing to fade, so only the tidying and the loss of the delegate
    // remain.
    if (!isOpen()) {
        removeFromSuperview();
        m_delegate = nullptr;
        return;
    }
    // The effect and the animation belong to the panel; DeleteWhenStopped deletes the animation
    // when it ends, which nulls m_fade.
    auto* effect = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", this);
    fade->setDuration(kFadeMilliseconds);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    // removeFromSuperview runs before the delegate is dropped, so a running eyedropper's last
    // sample still reaches it.
    connect(fade, &QPropertyAnimation::finished, this, [this] {
        m_fade = nullptr;
        removeFromSuperview();
        setGraphicsEffect(nullptr);
        m_delegate = nullptr;
    });
    m_fade = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void PTColorPanelView::cancelFade()
{
    // Opened again while it fades out: it stays, whole.
    if (QPropertyAnimation* fade = m_fade.data()) {
        // Cleared before stop(), because stop() deletes the animation; removing the effect puts
        // the panel back at full opacity.
        m_fade = nullptr;
        fade->stop();
        setGraphicsEffect(nullptr);
    }
}

void PTColorPanelView::removeFromSuperview()
{
    // Once hidden and parentless, isOpen() is false.
    hide();
    setParent(nullptr);
    // The panel's own colour is not what the user picked on screen: the last sample is.
    if (m_colorPickerView && m_colorPickerView->isRunning()) {
        const std::optional<QColor> sampled = m_colorPickerView->color();
        if (sampled && m_delegate)
            m_delegate->colorPanelViewValueChanged(this, *sampled);
    }
    PTCursor::sharedCursor().resetClear();
    // Stopped here so that a later timeout never calls remove() on a closed panel.
    removeTimer();
}

void PTColorPanelView::showPicker()
{
    // The delegate is kept across the close, so the eyedropper's samples reach whoever opened the
    // panel.
    removeFromSuperview();
    removeTimer();
    // The eyedropper starts 1 s later, after the panel has gone from the screen.
    QTimer::singleShot(kPickerDelayMilliseconds, this, &PTColorPanelView::picker);
}

void PTColorPanelView::picker()
{
    if (m_colorPickerView)
        m_colorPickerView->beginPicker();
}

void PTColorPanelView::reportChanging()
{
    if (m_delegate)
        m_delegate->colorPanelViewValueChanging(this, color());
}

void PTColorPanelView::setBrightnessValue(float value)
{
    // The value kept is whatever limitedBrightness returns, not necessarily the value passed in.
    m_brightnessValue = limitedBrightness(value);
    // The knob follows the value kept, so it never leaves the strip.
    setKnobFrame(QRectF(m_knobFrame.x(), knobY(m_brightnessValue), kKnobSize.width(), kKnobSize.height()));
    // Example: brightness 0.25 gives the black overlay alpha 0.75, and color() scales each channel
    // by 0.25.
    m_blackMaskAlpha = 1.0 - m_brightnessValue;
    m_blackMaskView->setImage(withOpacity(m_blackImage, m_blackMaskAlpha));
    reportChanging();
}

bool PTColorPanelView::setBrightnessBarPosition(QPointF point)
{
    setBrightnessValue(brightnessValueWithPoint(point));
    // Always false; mouseDown ignores the answer.
    return false;
}

bool PTColorPanelView::setColorSelectPosition(QPointF point)
{
    // A rejected point leaves the ring, the strip's tint and the position unchanged and reports
    // nothing.
    if (!wheelPointAccepted(point))
        return false;
    // The ring must move before the strip is tinted, because selectedColor reads m_ringFrame.
    setRingFrame(ColorPanelGeometry::ringFrame(wheelFrame(), point));
    // The strip is tinted with the full-brightness colour, so it shows that hue from dark to
    // light.
    m_sliderView->setImage(blendImageWithImage(m_stripImage, selectedColor()));
    m_colorSelectPosition = point;
    reportChanging();
    return true;
}

QColor PTColorPanelView::selectedColor() const
{
    // The pixel comes from the ring's frame, not from m_colorSelectPosition.
    const QPoint pixel = wheelPixel(wheelFrame(), m_ringFrame);
    const QRgb value = m_wheelBitmap.pixel(pixel);
    // The pixel's alpha is dropped; the colour returned is always opaque.
    return QColor::fromRgbF(static_cast<float>(qRed(value) / 255.0), static_cast<float>(qGreen(value) / 255.0),
                            static_cast<float>(qBlue(value) / 255.0), 1.0F);
}

QColor PTColorPanelView::color() const
{
    const QColor s = selectedColor();
    const float b = m_brightnessValue;
    // Example: a selected (1.0, 0.5, 0.0) at brightness 0.5 gives (0.5, 0.25, 0.0).
    return QColor::fromRgbF(s.redF() * b, s.greenF() * b, s.blueF() * b, 1.0F);
}

QImage PTColorPanelView::blendImageWithImage(const QImage& image, const QColor& color)
{
    const float r = color.redF();
    const float g = color.greenF();
    const float b = color.blueF();
    // After conversion each pixel is one 32-bit QRgb, so the loop can rewrite the scanlines in
    // place.
    QImage blended = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < blended.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(blended.scanLine(y));
        for (int x = 0; x < blended.width(); ++x) {
            const QRgb p = row[x];
            // Example: a pixel (200, 100, 50, 255) with the colour (1, 0.5, 0) becomes (200, 50,
            // 0, 255); alpha is kept.
            row[x] = qRgba(static_cast<int>(qRed(p) * r), static_cast<int>(qGreen(p) * g),
                           static_cast<int>(qBlue(p) * b), qAlpha(p));
        }
    }
    return blended;
}

QPointF PTColorPanelView::wheelPoint(QPointF position) const
{
    // The press point is flipped to y-up panel coordinates, then taken relative to the wheel's
    // corner.
    return SpecGeometry::fromQt(position, kPanelSize.height()) - wheelFrame().topLeft();
}

QPointF PTColorPanelView::stripPoint(QPointF position) const
{
    return SpecGeometry::fromQt(position, kPanelSize.height()) - stripFrame().topLeft();
}

void PTColorPanelView::mouseDown(QMouseEvent* event)
{
    // Pressed while it fades out: the press is the panel's, and the panel stays.
    cancelFade();
    removeTimer();
    const QPointF onWheel = wheelPoint(event->position());
    // The wheel is tested before the strip, so a point in both goes to the wheel.
    if (insideBounds(onWheel, kWheelSize)) {
        // Also outside the circle: a drag from the wheel's corner into the circle picks.
        setColorSelectPosition(onWheel);
        m_selectColor = true;
        return;
    }
    const QPointF onStrip = stripPoint(event->position());
    if (insideBounds(onStrip, kStripSize)) {
        m_selectBrightness = true;
        setBrightnessBarPosition(onStrip);
        return;
    }
    // A press on neither part goes to MoveView.
    MoveView::mouseDown(event);
}

void PTColorPanelView::mouseDragged(QMouseEvent* event)
{
    // A drag stays with the part its press chose, even off that part; wheel points outside the
    // circle are ignored.
    if (m_selectColor)
        setColorSelectPosition(wheelPoint(event->position()));
    else if (m_selectBrightness)
        setBrightnessBarPosition(stripPoint(event->position()));
    else
        MoveView::mouseDragged(event);
}

void PTColorPanelView::mouseUp(QMouseEvent* event)
{
    // Restarted on every release, so the panel closes 2 s after the last one.
    restartTimer();
    if (m_selectColor) {
        // The release point is applied once more before the flag clears.
        setColorSelectPosition(wheelPoint(event->position()));
        m_selectColor = false;
    } else if (m_selectBrightness) {
        setBrightnessBarPosition(stripPoint(event->position()));
        m_selectBrightness = false;
    } else {
        MoveView::mouseUp(event);
    }
}

void PTColorPanelView::mouseMoved(QMouseEvent* event)
{
    // A pointer on its way to the wheel keeps the panel open.
    if (m_removeTimer.isActive())
        restartTimer();
    PopUpCursor::keepArrow(event->position(), kPanelSize, kCursorMargin);
}

void PTColorPanelView::colorPickerViewColorChanging(ColorPickerView*, const QColor& color)
{
    // Eyedropper colours skip the wheel and the brightness and are passed on unchanged.
    if (m_delegate)
        m_delegate->colorPanelViewValueChanging(this, color);
}

void PTColorPanelView::colorPickerViewColorDidChange(ColorPickerView*, const QColor& color)
{
    // A final eyedropper colour goes straight to the delegate as a final value.
    if (m_delegate)
        m_delegate->colorPanelViewValueChanged(this, color);
}

void PTColorPanelView::colorPickerViewDidFinished(ColorPickerView*)
{
    // With the eyedropper done, the panel reports to nobody until a delegate is set again.
    m_delegate = nullptr;
}
