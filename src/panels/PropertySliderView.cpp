/*
 * Builds a column of value label, stretching vertical slider and pressure toggle, and passes the
 * slider's drag reports and the toggle's clicks on to an optional delegate. The range and value
 * live only in the slider, and the effect flag lives only in the toggle's checked state. Every
 * setter writes through the slider and then rewrites the label from the slider's value, so the
 * label shows what the slider kept rather than what was asked.
 */
#include "panels/PropertySliderView.h"

#include "panels/ImageButton.h"
#include "panels/PropertySliderViewDelegate.h"
#include "panels/VerticalSliderView.h"
#include "platform/Resources.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kToggleSize = 22;

}  // namespace

PropertySliderView::PropertySliderView(float minValue, float maxValue, float value, int decimals, QWidget* parent)
    : QWidget(parent)
    , m_decimals(decimals)
    , m_titleLbl(new QLabel(this))
    , m_slider(new VerticalSliderView(this))
    , m_effectEnabledBtn(new ImageButton(this))
{
    m_titleLbl->setObjectName(QStringLiteral("titleLbl"));
    m_titleLbl->setAlignment(Qt::AlignCenter);
    m_slider->setObjectName(QStringLiteral("slider"));
    m_slider->setDelegate(this);
    m_effectEnabledBtn->setObjectName(QStringLiteral("effectEnabledBtn"));
    m_effectEnabledBtn->setCheckable(true);
    m_effectEnabledBtn->setImage(Resources::image(QStringLiteral("pressure_off.png")));
    m_effectEnabledBtn->setAlternateImage(Resources::image(QStringLiteral("pressure_on.png")));
    m_effectEnabledBtn->setFixedSize(kToggleSize, kToggleSize);
    m_effectEnabledBtn->setToolTip(tr("Follow the pen's pressure"));
    // clicked fires only for user clicks, after the checkable button has flipped; setChecked does
    // not emit it, so the revert in effectAction does not come back here.
    connect(m_effectEnabledBtn, &QAbstractButton::clicked, this, &PropertySliderView::effectAction);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_titleLbl);
    // Stretch 1 gives the slider all spare height; the label and the toggle keep their natural
    // sizes.
    layout->addWidget(m_slider, 1);
    layout->addWidget(m_effectEnabledBtn, 0, Qt::AlignHCenter);
    setFixedWidth(kWidth);
    // Range and value are set together before the first label text, so the label starts at the
    // initial value.
    m_slider->updateValue(value, minValue, maxValue);
    updateUI();
}

float PropertySliderView::minValue() const
{
    return m_slider->minValue();
}

void PropertySliderView::setMinValue(float value)
{
    m_slider->setMinValue(value);
    updateUI();
}

float PropertySliderView::maxValue() const
{
    return m_slider->maxValue();
}

void PropertySliderView::setMaxValue(float value)
{
    m_slider->setMaxValue(value);
    updateUI();
}

float PropertySliderView::value() const
{
    return m_slider->value();
}

void PropertySliderView::setValue(float value)
{
    m_slider->setValue(value);
    updateUI();
}

bool PropertySliderView::effectEnable() const
{
    return m_effectEnabledBtn->isChecked();
}

void PropertySliderView::setEffectEnable(bool enabled)
{
    m_effectEnabledBtn->setChecked(enabled);
}

void PropertySliderView::updateUI()
{
    // Example: value 3.14159 with 2 decimals shows "3.14"; with 0 decimals it shows "3".
    m_titleLbl->setText(QString::number(static_cast<double>(value()), 'f', m_decimals));
}

void PropertySliderView::sliderDidBeginSlider(Slider*, float value)
{
    updateUI();
    if (m_delegate)
        m_delegate->sliderViewDidBeginSlider(this, value);
}

void PropertySliderView::sliderValueDidChanged(Slider*, float value)
{
    updateUI();
    if (m_delegate)
        m_delegate->sliderViewValueDidChanged(this, value);
}

void PropertySliderView::sliderDidFinishSlider(Slider*, float value)
{
    updateUI();
    if (m_delegate)
        m_delegate->sliderViewDidFinishSlider(this, value);
}

void PropertySliderView::effectAction()
{
    // The toggle has already flipped.
    const bool enabled = effectEnable();
    // A delegate that refuses gets the toggle put back and hears no update; without a delegate the
    // flip stands unreported.
    if (m_delegate && !m_delegate->sliderViewShouldUpdateEffectStatus(this, enabled)) {
        setEffectEnable(!enabled);
        return;
    }
    if (m_delegate)
        m_delegate->sliderViewDidUpdateEffectStatus(this, enabled);
}
