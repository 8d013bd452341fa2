#include "panels/ColorTicketsSelectViewController.h"

#include <QWidget>

ColorTicketsSelectViewController& ColorTicketsSelectViewController::sharedColorTicketsViewController()
{
    // Kept for the run: a static object would outlive the application and the widgets it holds.
    static auto* controller = new ColorTicketsSelectViewController;
    return *controller;
}

ColorTicketsSelectViewController::ColorTicketsSelectViewController(QObject* parent)
    : PanelViewController(tr("Palette list"), parent)
{
}

void ColorTicketsSelectViewController::closeSwatches(bool)
{
    if (isViewLoaded())
        view()->hide();
}
