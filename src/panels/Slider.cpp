#include "panels/Slider.h"

Slider::Slider(QWidget* parent)
    : QWidget(parent)
{
}

void Slider::setMinValue(float value)
{
    m_minValue = value;
}

void Slider::setMaxValue(float value)
{
    m_maxValue = value;
}

void Slider::setValue(float value)
{
    m_value = value;
}
