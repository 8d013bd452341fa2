/*
 * Makes the view on the first view() call through the overridable loadView and watches it with a
 * guarded pointer; on destruction it deletes the view only if no widget has adopted it.
 */
#include "panels/PanelViewController.h"

#include "panels/PanelPlaceholder.h"

PanelViewController::PanelViewController(const QString& panelName, QObject* parent)
    : QObject(parent)
    , m_panelName(panelName)
{
}

PanelViewController::~PanelViewController()
{
    QWidget* view = m_view.data();
    if (view && !view->parent())
        delete view;
}

QWidget* PanelViewController::view()
{
    QWidget* loaded = m_view.data();
    // A view deleted elsewhere leaves the pointer null, so the next call loads a fresh one.
    if (!loaded) {
        loaded = loadView();
        m_view = loaded;
    }
    return loaded;
}

QWidget* PanelViewController::loadView()
{
    return new PanelPlaceholder(m_panelName);
}
