// DesktopViewController: canvas rotation. In rotation mode a still picture of the stack stands over the
// canvas and turns with drags on the rotation control; leaving the mode shows the live stack turned by the
// final angle, painted through a transform, the canvas mapping the pointer back so that strokes land under
// it. The player is left upright: it shows the film as it plays and is exported.

#include "editor/DesktopViewController.h"

#include "canvas/PTZoomView.h"
#include "canvas/Quartz2DDrawView.h"
#include "canvas/RotateView.h"
#include "editor/StackCompositor.h"
#include "editor/ViewAlpha.h"
#include "model/PTDataModel.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"

void DesktopViewController::buildRotation()
{
    connect(m_rotateBtn, &QAbstractButton::clicked, this, &DesktopViewController::rotateStatusAction);
    m_rotatePreIV = new ImageView(outlets().drawContentView);
    m_rotatePreIV->setObjectName(QStringLiteral("rotatePreIV"));
    m_rotatePreIV->hide();
}

RotateView* DesktopViewController::rotateView()
{
    if (!m_rotateView) {
        m_rotateView = new RotateView(outlets().drawContentView);
        m_rotateView->setObjectName(QStringLiteral("rotateView"));
        m_rotateView->setNeedRotateBtn(false);
        m_rotateView->setDelegate(this);
        m_rotateView->hide();
        placeRotation();
    }
    return m_rotateView;
}

void DesktopViewController::rotateStatusAction()
{
    setRotateStatus(!m_isRotate);
}

void DesktopViewController::setRotateStatus(bool on)
{
    const ModelViewOutlets& o = outlets();
    m_isRotate = on;
    RotateView* control = rotateView();
    control->setVisible(on);
    // Checked is the button's chosen look; it tells the mode apart from a disabled button.
    m_rotateBtn->setChecked(on);
    m_rotatePreIV->setImage(on ? preImage() : QImage());
    const qreal angle = control->radian();
    m_rotatePreIV->setTurn(angle, ImageView::TurnCentre::Own);
    for (ImageView* view : {o.backgroundImageView, o.backFrame, o.nextFrame, o.otherLay, o.safeFrameView})
        view->setTurn(angle);
    o.drawView->setTurn(angle);
    if (PTZoomView* overlay = zoomView())
        overlay->setTurn(angle);
    m_rotatePreIV->setVisible(on);
    o.drawRectView->setHidden(on);
    placeRotation();
}

void DesktopViewController::placeRotation()
{
    const QRect viewport = outlets().drawRectView->geometry();
    m_rotatePreIV->setGeometry(viewport);
    m_rotatePreIV->raise();
    if (m_rotateView) {
        m_rotateView->setGeometry(viewport);
        m_rotateView->raise();
    }
}

QImage DesktopViewController::preImage() const
{
    const ModelViewOutlets& o = outlets();
    const auto shown = [](const ImageView* view) {
        return StackCompositor::Layer{view->image(), ViewAlpha::alpha(view), view->isHidden()};
    };
    const StackCompositor::Layer canvas{o.drawView->canvas().layer(), 1.0, o.drawView->isHidden()};
    QList<StackCompositor::Layer> layers = {shown(o.backgroundImageView), shown(o.backFrame), shown(o.nextFrame)};
    // The middle ground lies under the foreground, whichever of them the canvas holds.
    if (dataModel().layPosition() == LayPositionMiddleGround)
        layers << canvas << shown(o.otherLay);
    else
        layers << shown(o.otherLay) << canvas;
    return StackCompositor::composite(layers);
}

void DesktopViewController::rotateViewDidBeginRotate(RotateView*, float angle)
{
    m_rotatePreIV->setTurn(angle, ImageView::TurnCentre::Own);
}

void DesktopViewController::rotateViewDidRotate(RotateView*, float angle)
{
    m_rotatePreIV->setTurn(angle, ImageView::TurnCentre::Own);
}

void DesktopViewController::rotateViewDidFinishRotate(RotateView*, float angle)
{
    m_rotatePreIV->setTurn(angle, ImageView::TurnCentre::Own);
}
