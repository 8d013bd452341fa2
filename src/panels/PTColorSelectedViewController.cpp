#include "panels/PTColorSelectedViewController.h"

PTColorSelectedViewController::PTColorSelectedViewController(QObject* parent)
    : PanelViewController(tr("Colour swatches"), parent)
{
}
