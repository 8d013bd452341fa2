/*
 * Sets up the brush size slider through PropertySliderView's constructor arguments and names its
 * effect button for accessibility.
 */
#include "panels/SizeSliderView.h"

#include "panels/ImageButton.h"

SizeSliderView::SizeSliderView(QWidget* parent)
    : PropertySliderView(2, 128, 64, 0, parent)
{
    setObjectName(QStringLiteral("sizeSlider"));
    setToolTip(tr("Brush size"));
    effectEnabledBtn()->setAccessibleName(tr("Size follows the pen's pressure"));
}
