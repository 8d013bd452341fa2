#include "panels/OpacitySliderView.h"

OpacitySliderView::OpacitySliderView(QWidget* parent)
    : PropertySliderView(0.1f, 1.0f, 1.0f, 1, parent)
{
    setObjectName(QStringLiteral("opacitySlider"));
    setToolTip(tr("Brush opacity"));
}
