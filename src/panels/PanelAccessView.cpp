#include "panels/PanelAccessView.h"

#include <QFileDialog>
#include <QGridLayout>

PanelAccessView::PanelAccessView(QWidget* parent) : QWidget(parent) {}

void PanelAccessView::attachToOpenPanel(QFileDialog& panel)
{
    // The desktop's own file choosers cannot carry a view of ours; Qt's dialog builds its controls the
    // first time the option is set, in a grid that takes one more row across its full width.
    panel.setOption(QFileDialog::DontUseNativeDialog, true);
    auto* grid = qobject_cast<QGridLayout*>(panel.layout());
    setParent(&panel);
    if (grid)
        grid->addWidget(this, grid->rowCount(), 0, 1, grid->columnCount());
}
