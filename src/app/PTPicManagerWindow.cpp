/*
 * Frameless, translucent tool window holding the frame manager controller's view, sized to that
 * view when the controller is set. setIsVisible has the controller load its view, and closeWindow
 * posts a notification instead of hiding.
 */
#include "app/PTPicManagerWindow.h"

#include "managers/PTPicManagerViewcontroller.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

#include <QVBoxLayout>

PTPicManagerWindow::PTPicManagerWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("picWindow"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void PTPicManagerWindow::setViewcontroller(PTPicManagerViewcontroller* controller)
{
    m_viewcontroller = controller;
    // A null controller is stored, and the window keeps its size and adds no view.
    if (!controller)
        return;
    // Resized first, so the window takes the view's present size rather than the layout's default.
    resize(controller->view()->size());
    layout()->addWidget(controller->view());
}

PTPicManagerControl* PTPicManagerWindow::picManagerViewController()
{
    return m_viewcontroller;
}

void PTPicManagerWindow::setIsVisible(bool visible)
{
    setVisible(visible);
    if (visible && m_viewcontroller)
        m_viewcontroller->loadView();
}

void PTPicManagerWindow::closeWindow()
{
    NotificationCenter::defaultCenter().postNotification(kShowPicManagerNotification);
}
