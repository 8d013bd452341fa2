/*
 * Builds the gallery's frameless tool window around the controller's view. The window takes the
 * view's size, clips itself to a rounded card shape and paints a vertical gradient with a faint
 * outline inside that same shape. Left-button presses, drags and releases go to the controller as
 * integer points. The controller's close request hides the window and posts the menu notification,
 * and showing the window asks the controller to load its view.
 */
#include "sharing/YoutubeWindow.h"

#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "sharing/YoutubeManagerVC.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

YoutubeWindow::YoutubeWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_viewController(std::make_unique<YoutubeManagerVC>())
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(tr("Gallery"));
    QWidget* content = m_viewController->view();
    // The window's fixed size is copied from the view as it is at this moment and does not follow
    // later changes to the view's size.
    content->setParent(this);
    content->move(0, 0);
    setFixedSize(content->size());
    // Without a compositing window manager the transparent corners would show black; the shape keeps them
    // out either way, and the painted edge stays smooth where a compositor blends it.
    setMask(QRegion(cardPath(QRectF(rect())).toFillPolygon().toPolygon()));
    // Closing from inside the gallery goes through hiddenYoutube, so the menu is told; hiding
    // through setIsVisible posts nothing.
    connect(m_viewController.get(), &YoutubeManagerVC::closeRequested, this, &YoutubeWindow::hiddenYoutube);
}

// The controller's view is one of this window's children; the controller lets it go first.
YoutubeWindow::~YoutubeWindow() = default;

void YoutubeWindow::setIsVisible(bool visible)
{
    setVisible(visible);
    // Loading happens only on show and after setVisible; hiding leaves the controller's state as
    // it was.
    if (visible)
        m_viewController->loadView();
}

void YoutubeWindow::hiddenYoutube()
{
    hide();
    // Posted with no sender object and a single false value under the key spelt exactly as here.
    NotificationCenter::defaultCenter().postNotification(kUpdateYoutubeManagerMenuNotification, nullptr,
                                                         {{QStringLiteral("visable"), false}});
}

QPainterPath YoutubeWindow::cardPath(const QRectF& bounds)
{
    QPainterPath card;
    // Equal radii on both axes; the constructor's mask and paintEvent's fill both come from this
    // path, so the two shapes match.
    card.addRoundedRect(bounds, kCornerRadius, kCornerRadius);
    return card;
}

void YoutubeWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the one-pixel outline sits on pixel centres: a 400 by 300 window
    // strokes from 0.5,0.5 to 399.5,299.5.
    const QPainterPath card = cardPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    QLinearGradient wood(0, 0, 0, height());
    wood.setColorAt(0, QColor(74, 54, 42));
    wood.setColorAt(1, QColor(52, 38, 30));
    painter.fillPath(card, wood);
    // White at 50 of 255 alpha, about a fifth opaque.
    painter.setPen(QPen(QColor(255, 255, 255, 50), 1));
    painter.drawPath(card);
}

void YoutubeWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_viewController->mouseDown(event->position().toPoint());
}

void YoutubeWindow::mouseMoveEvent(QMouseEvent* event)
{
    // buttons() gives the held buttons; button() carries no button during a move.
    if (event->buttons() & Qt::LeftButton)
        m_viewController->mouseDragged(event->position().toPoint());
}

void YoutubeWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_viewController->mouseUp(event->position().toPoint());
}
