#include "panels/DrawToolsViewController.h"

DrawToolsViewController::DrawToolsViewController(QObject* parent)
    : PanelViewController(tr("Tool palette"), parent)
{
}

void DrawToolsViewController::setMinSizeValue(float value)
{
    m_minSizeValue = value;
}

void DrawToolsViewController::setSizeValue(float value)
{
    m_sizeValue = value;
}

void DrawToolsViewController::setOpacityValue(float value)
{
    m_opacityValue = value;
}

void DrawToolsViewController::setBrushIndex(quint64 brushType)
{
    m_brushIndex = brushType;
}
