/*
 * Builds an image slider on the horizontal axis from the horizontal track and knob images.
 */
#include "panels/HorizontalSlider.h"

#include "platform/Resources.h"

HorizontalSlider::HorizontalSlider(QWidget* parent)
    : ImageSlider(Axis::Horizontal, Resources::image(QStringLiteral("slider_line_horizontal.png")),
                  Resources::image(QStringLiteral("slider_horizontal.png")), parent)
{
}
