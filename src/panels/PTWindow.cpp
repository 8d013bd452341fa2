#include "panels/PTWindow.h"

#include "panels/PanelViewController.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

#include <QCloseEvent>
#include <QVBoxLayout>

PTWindow::PTWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void PTWindow::setViewcontroller(PanelViewController* controller, QWidget* view)
{
    m_viewcontroller = controller;
    if (view)
        layout()->addWidget(view);
}

void PTWindow::setIsVisible(bool visible)
{
    if (visible && m_viewcontroller)
        m_viewcontroller->view();
    setVisible(visible);
}

void PTWindow::closeWindow()
{
    NotificationCenter::defaultCenter().postNotification(kWindowShouldHiddenNotification, this);
}

void PTWindow::closeEvent(QCloseEvent* event)
{
    // The window system's close (the user's) goes the panel's own road, so that the registry hides the
    // panel. The program's own closes, as when it quits and closes every window, are let through: a refused
    // one would call the quit off.
    if (!event->spontaneous()) {
        QWidget::closeEvent(event);
        return;
    }
    event->ignore();
    closeWindow();
}
