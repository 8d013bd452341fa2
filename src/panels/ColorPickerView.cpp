#include "panels/ColorPickerView.h"

#include "canvas/ColorPicker.h"
#include "canvas/PressHold.h"
#include "canvas/PTCursor.h"
#include "panels/ColorPickerViewDelegate.h"
#include "panels/PopUpEscape.h"
#include "platform/Resources.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>

namespace {

const QString kCursorImage = QStringLiteral("color_picker_mouse.png");

}  // namespace

ColorPickerView::ColorPickerView(QWidget* parent)
    : MoveView(parent)
{
    setObjectName(QStringLiteral("colorPickerView"));
    setMouseTracking(true);
    setReportsEnterAndExit(true);
    hide();
    // The right press that ends picking is watched for the whole application, and never taken.
    qApp->installEventFilter(this);
    // An alert or question that shows while picking would take no click, the pointer being held here: the
    // picking ends, as its right press ends it.
    m_pointerHold = new PressHold(this, [this] { endPicker(); }, Qt::NoButton);
    // Escape ends it as the right press does.
    PopUpEscape::add(this, [this] { endPicker(); });
}

ColorPickerView::~ColorPickerView()
{
    if (isVisible() && isRunning()) {
        releaseMouse();
        ColorPicker::endColorPicker();
        PTCursor::sharedCursor().resetClear();
        PTCursor::sharedCursor().resetCursor();
    }
}

bool ColorPickerView::isRunning() const
{
    return ColorPicker::isRunning();
}

void ColorPickerView::beginPicker()
{
    show();
    raise();
    if (isRunning())
        return;
    m_color.reset();
    ColorPicker::beginColorPicker();
    showPickerCursor();
    grabMouse();
    m_pointerHold->hold();
}

void ColorPickerView::endPicker()
{
    m_pointerHold->letGo();
    hide();
    if (!isRunning())
        return;
    releaseMouse();
    if (m_delegate)
        m_delegate->colorPickerViewDidFinished(this);
    ColorPicker::endColorPicker();
    PTCursor& cursor = PTCursor::sharedCursor();
    cursor.resetClear();
    cursor.resetCursor();
}

void ColorPickerView::setColor(const QColor& color)
{
    m_color = color;
    if (m_delegate)
        m_delegate->colorPickerViewColorChanging(this, color);
}

bool ColorPickerView::sample(QMouseEvent* event)
{
    if (!isRunning())
        return false;
    const std::optional<QColor> color =
        ColorPicker::colorWithPosition(ColorPicker::screenPointFromGlobal(event->globalPosition()));
    if (!color)
        return false;
    setColor(*color);
    return true;
}

void ColorPickerView::mouseDown(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    sample(event);
    keepPickerCursor();
}

void ColorPickerView::mouseDragged(QMouseEvent* event)
{
    sample(event);
    keepPickerCursor();
}

void ColorPickerView::mouseUp(QMouseEvent* event)
{
    // A release after picking ended (the right press came while the left was held) samples nothing.
    if (event->button() != Qt::LeftButton || !sample(event))
        return;
    if (m_delegate)
        m_delegate->colorPickerViewColorDidChange(this, *m_color);
}

void ColorPickerView::mouseMoved(QMouseEvent*)
{
    keepPickerCursor();
}

void ColorPickerView::mouseEntered(QEnterEvent*)
{
    if (isRunning())
        showPickerCursor();
}

void ColorPickerView::showPickerCursor()
{
    PTCursor& cursor = PTCursor::sharedCursor();
    cursor.resetClear();
    cursor.setCursorWithImage(Resources::image(kCursorImage));
    cursor.lockClear();
}

void ColorPickerView::keepPickerCursor()
{
    // Something else may have put the arrow back while the pointer was away.
    if (isRunning() && !PTCursor::sharedCursor().isCustomCursor())
        showPickerCursor();
}

bool ColorPickerView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress || !isRunning())
        return false;
    if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton)
        return false;
    // A right press in another window of the application leaves picking on.
    const QWindow* ownWindow = window()->windowHandle();
    if (const auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() != window())
        return false;
    if (const auto* handle = qobject_cast<QWindow*>(watched); handle && handle != ownWindow)
        return false;
    endPicker();
    return false;
}
