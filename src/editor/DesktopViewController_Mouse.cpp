// DesktopViewController: the mouse on the desk itself. Its painted controls (the page roller, the size and
// opacity bars, the page slider) are found by their rectangles; a press on the empty windowed desk hands the
// window to the window system's own move, which X11 window managers and XWayland honour. The canvas and the
// desk's widgets take their own presses, so only what lands on the desk view reaches here.

#include "editor/DesktopViewController.h"

#include "canvas/CanvasPreferences.h"
#include "editor/BrushKnobPanel.h"
#include "editor/DeskHitTest.h"
#include "editor/DeskLayout.h"
#include "panels/ImageView.h"
#include "panels/Slider.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/Resources.h"
#include "platform/SpecGeometry.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWindow>

#include <utility>

namespace {

QImage rollerPicture(int number)
{
    return Resources::image(QString::asprintf("desktop_Roller%02d.png", number));
}

QRectF frameIn(const QWidget* view, const QWidget* desk)
{
    const QRectF inDesk(view->mapTo(desk, QPoint(0, 0)), QSizeF(view->size()));
    return SpecGeometry::fromQt(inDesk, desk->height());
}

}  // namespace

bool DesktopViewController::deskMouseEvent(QMouseEvent* event)
{
    const QPointF point = SpecGeometry::fromQt(event->position(), view()->height());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (event->button() != Qt::LeftButton)
            return false;
        m_deskPoint = point;
        deskPressed(point);
        return true;
    case QEvent::MouseMove:
        if (!m_isMove || !(event->buttons() & Qt::LeftButton))
            return false;
        m_deskPoint = point;
        deskDragged(point);
        return true;
    case QEvent::MouseButtonRelease:
        if (!m_isMove || event->button() != Qt::LeftButton)
            return false;
        deskReleased(point);
        return true;
    default:
        return false;
    }
}

DeskControl DesktopViewController::deskControlAt(QPointF point) const
{
    const ModelViewOutlets& o = outlets();
    DeskControlsShown shown;
    if (m_pageRollView->isVisibleTo(view()))
        shown.roller = frameIn(m_pageRollView, view());
    shown.bars = brushKnobs()->isVisibleTo(view());
    shown.pageSlider = o.slideBar->isVisibleTo(view());
    const QRectF fullPage = DeskLayout::fullBoard(QSizeF(view()->size())).page;
    return DeskHitTest::controlAt(point, QSizeF(view()->size()), isFullScreen(), fullPage, shown);
}

bool DesktopViewController::deskToolTip(QHelpEvent* event)
{
    const QWidget* control = nullptr;
    switch (deskControlAt(SpecGeometry::fromQt(QPointF(event->pos()), view()->height()))) {
    case DeskControl::Roller:
        control = m_pageRollView;
        break;
    case DeskControl::PageSlider:
        control = outlets().slideBar;
        break;
    default:
        break;
    }
    if (!control)
        return false;
    QToolTip::showText(event->globalPos(), control->toolTip(), view());
    return true;
}

void DesktopViewController::deskPressed(QPointF point)
{
    m_isMove = true;
    m_windowMoveArmed = false;
    if (canvasPreferences()->drawTool() || outlets().fpsSliderBar->isChanging())
        return;
    NotificationCenter::defaultCenter().postNotification(kDesktopBaseViewDidTouchNotification);
    switch (deskControlAt(point)) {
    case DeskControl::Roller:
        m_pageRoll = true;
        m_rollStartPoint = point;
        break;
    case DeskControl::SizeBar:
        setSizeBarMove(true);
        setSizeBarPosition(point);
        break;
    case DeskControl::OpacityBar:
        setOpacityBarMove(true);
        setOpacityBarPosition(point);
        break;
    case DeskControl::PageSlider:
        setPreSliderBarPosition(point, false);
        setPreSliderBarMove(true);
        break;
    case DeskControl::None:
        // Full screen has no window to move.
        m_windowMoveArmed = !isFullScreen();
        break;
    }
}

void DesktopViewController::deskDragged(QPointF point)
{
    if (canvasPreferences()->drawTool() || outlets().fpsSliderBar->isChanging())
        return;
    if (m_pageRoll) {
        if (const std::optional<bool> forward = DeskHitTest::rollerPagesForward(m_rollStartPoint, point))
            m_pageRollView->setImage(rollerPicture(*forward ? 3 : 2));
    } else if (sizeBarMove()) {
        setSizeBarPosition(point);
    } else if (opacityBarMove()) {
        setOpacityBarPosition(point);
    } else if (preSliderBarMove()) {
        setPreSliderBarPosition(point, false);
    } else if (m_windowMoveArmed) {
        // Once: the window system moves the window from here until the button is let go, and keeps the
        // release to itself.
        m_windowMoveArmed = false;
        if (startWindowMove())
            m_isMove = false;
    }
}

void DesktopViewController::deskReleased(QPointF point)
{
    m_isMove = false;
    m_windowMoveArmed = false;
    if (canvasPreferences()->drawTool()) {
        canvasPreferences()->setDrawTool(false);
        return;
    }
    if (Slider* speed = outlets().fpsSliderBar; speed->isChanging()) {
        speed->setIsChanging(false);
        return;
    }
    if (m_pageRoll) {
        m_pageRoll = false;
        m_pageRollView->setImage(rollerPicture(1));
        if (const std::optional<bool> forward = DeskHitTest::rollerPagesForward(m_rollStartPoint, point))
            paging(*forward);
        return;
    }
    if (sizeBarMove()) {
        setSizeBarPosition(point);
        setSizeBarMove(false);
    }
    if (opacityBarMove()) {
        setOpacityBarMove(false);
        setOpacityBarPosition(point);
    }
    if (preSliderBarMove()) {
        setPreSliderBarPosition(point, true);
        setPreSliderBarMove(false);
    }
}

void DesktopViewController::deskPressTaken()
{
    // The roller turns a page only when let go: taken, it turns none. The bars and the page slider stop where
    // they stand, as their release there would stop them.
    if (std::exchange(m_pageRoll, false))
        m_pageRollView->setImage(rollerPicture(1));
    if (m_isMove)
        deskReleased(m_deskPoint);
}

bool DesktopViewController::startWindowMove()
{
    QWindow* window = view()->window()->windowHandle();
    return window && window->startSystemMove();
}
