#include "panels/PTColorPanelView.h"

PTColorPanelView& PTColorPanelView::sharedColorPanel()
{
    // Made with the application and left to it, as every top-level widget.
    static PTColorPanelView* panel = new PTColorPanelView;
    return *panel;
}

PTColorPanelView::PTColorPanelView(QWidget* parent)
    : MoveView(parent)
{
}

void PTColorPanelView::setColorPickerView(QWidget* colorPickerView)
{
    m_colorPickerView = colorPickerView;
}
