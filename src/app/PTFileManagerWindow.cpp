/*
 * Frameless, translucent tool window that holds the project manager's view in a margin-free
 * layout. setIsVisible also has the controller load its view, and closeWindow posts a notification
 * instead of hiding.
 */
#include "app/PTFileManagerWindow.h"

#include "panels/PTFileManagerControl.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

#include <QVBoxLayout>
#include <QWindow>

PTFileManagerWindow::PTFileManagerWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("fileWindow"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void PTFileManagerWindow::setViewcontroller(PTFileManagerControl* controller, QWidget* view)
{
    m_viewcontroller = controller;
    // A null view leaves the layout empty while the controller is still kept.
    if (view)
        layout()->addWidget(view);
}

void PTFileManagerWindow::setIsVisible(bool visible)
{
    setVisible(visible);
    if (visible && m_viewcontroller)
        m_viewcontroller->loadView();
}

void PTFileManagerWindow::closeWindow()
{
    NotificationCenter::defaultCenter().postNotification(kShowFileManagerNotification);
}

void PTFileManagerWindow::showEvent(QShowEvent* event)
{
    // Before the window system maps it: it stays above its owner, and goes with it.
    if (QWindow* window = windowHandle(); window && m_owner && m_owner->windowHandle())
        window->setTransientParent(m_owner->windowHandle());
    QWidget::showEvent(event);
}
