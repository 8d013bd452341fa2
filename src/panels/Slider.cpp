/*
 * Stores a slider's range, value and enabled flag. Only updateValue keeps them consistent; the
 * single setters store exactly what they are given.
 */
#include "panels/Slider.h"

#include <algorithm>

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

void Slider::updateValue(float value, float minValue, float maxValue)
{
    m_minValue = minValue;
    m_maxValue = std::max(minValue, maxValue);
    // Clamped against the maxValue argument: updateValue(5, 10, 4) gives the range 10 to 10 and
    // the value 10.
    m_value = std::max(minValue, std::min(value, maxValue));
}

void Slider::setEnabled(bool enabled)
{
    m_enabled = enabled;
}
