#include "panels/SizeSliderView.h"

SizeSliderView::SizeSliderView(QWidget* parent)
    : PropertySliderView(2, 128, 64, 0, parent)
{
    setObjectName(QStringLiteral("sizeSlider"));
    setToolTip(tr("Brush size"));
}
