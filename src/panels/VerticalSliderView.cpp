/*
 * Builds the vertical slider from ImageSlider on the vertical axis, with the vertical groove and
 * knob images.
 */
#include "panels/VerticalSliderView.h"

#include "platform/Resources.h"

VerticalSliderView::VerticalSliderView(QWidget* parent)
    : ImageSlider(Axis::Vertical, Resources::image(QStringLiteral("slider_line_vertical_pure.png")),
                  Resources::image(QStringLiteral("slider_vertical.png")), parent)
{
}
