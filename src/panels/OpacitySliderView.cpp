/*
 * Configures the base slider for brush opacity and labels the slider and its pressure toggle for
 * users.
 */
#include "panels/OpacitySliderView.h"

#include "panels/ImageButton.h"

OpacitySliderView::OpacitySliderView(QWidget* parent)
    : PropertySliderView(0.1f, 1.0f, 1.0f, 1, parent)
{
    setObjectName(QStringLiteral("opacitySlider"));
    setToolTip(tr("Brush opacity"));
    effectEnabledBtn()->setAccessibleName(tr("Opacity follows the pen's pressure"));
}
