// ModelViewController: the brush choice and, per brush, its size and opacity, which the drawing preferences
// keep; the canvas, the knobs with their labels and the tool palette follow them.

#include "editor/ModelViewController.h"

#include "canvas/BrushTraits.h"
#include "canvas/PressHold.h"
#include "canvas/Quartz2DDrawView.h"
#include "editor/BrushKnobPanel.h"
#include "editor/BrushKnobTrack.h"
#include "editor/ViewAlpha.h"
#include "model/ExtenDataModel.h"
#include "model/PTDataModel.h"
#include "panels/DrawToolsViewController.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "panels/NavigatorViewController.h"
#include "panels/PropertySliderView.h"

#include <QLabel>

float ModelViewController::brushMinSizeForBrushType(BrushType brushType)
{
    return BrushTraits::of(brushType).minSize;
}

void ModelViewController::brushSelected(int number)
{
    ExtenDataModel* preferences = m_dataModel.extenDataModel();
    const std::optional<BrushType> chosen = brushTypeFromNumber(number);
    if (!preferences || !chosen)
        return;
    const BrushType brushType = *chosen;
    // A press held on the canvas ends first, as its release would, with the tool it began with: a stroke is
    // stored whole with its own step, and the rest of the press neither draws with the new tool nor fills.
    if (brushType != m_outlets.drawView->brushType())
        PressHold::takeWithin(m_outlets.drawView);
    if (NavigatorViewController* navigator = m_navigatorVC.data())
        navigator->resetState();
    m_outlets.drawView->setBrushType(brushType);
    m_brushMinSize = brushMinSizeForBrushType(brushType);
    m_outlets.fullToolsVC->setMinSizeValue(m_brushMinSize);
    preferences->setCurBrushType(brushType);
    // The tool buttons stand in BrushType order.
    const QList<ImageButton*> tools = m_outlets.toolButtons();
    for (qsizetype type = 0; type < tools.size(); ++type)
        ViewAlpha::setAlpha(tools[type], type == brushType ? 1.0 : 0.5);
    m_outlets.fullToolsVC->setBrushIndex(static_cast<quint64>(brushType));
    // The chosen fill tool stays on, and a second press does nothing.
    m_outlets.fillToolBtn->setChecked(brushType == BrushTypeFill);
    m_outlets.fillToolBtn->setEnabled(brushType != BrushTypeFill);
    // The fountain pen has its own pressure response.
    const bool pressureSwitches = !BrushTraits::of(brushType).fountainPen;
    m_brushKnobs->ecPressureBtn()->setEnabled(pressureSwitches);
    m_brushKnobs->eoPressureBtn()->setEnabled(pressureSwitches);
    for (PropertySliderView* slider : {m_outlets.fullToolsVC->sizeSlider(), m_outlets.fullToolsVC->opacitySlider()})
        slider->effectEnabledBtn()->setEnabled(pressureSwitches);
    const auto size = static_cast<float>(preferences->brushSize(brushType));
    const float opacity = preferences->brushOpacity(brushType);
    setSize(size);
    setOpacity(opacity);
    m_outlets.fullToolsVC->setSizeValue(size);
    m_outlets.fullToolsVC->setOpacityValue(opacity);
    brushDidChange(brushType);
}

void ModelViewController::setSize(float size)
{
    const auto whole = static_cast<qint64>(size);
    m_outlets.drawView->setBrushSize(whole);
    ImageView* knob = m_brushKnobs->sizeBar();
    m_brushKnobs->placeKnob(knob, BrushKnobTrack::sizeKnobOrigin(BrushKnobTrack::sizeFraction(size, m_brushMinSize),
                                                                 knobScale(), knob->height()));
    m_brushKnobs->sizeLbl()->setText(QString::asprintf("%.0f", static_cast<double>(size)));
    if (ExtenDataModel* preferences = m_dataModel.extenDataModel())
        preferences->setBrushSize(preferences->curBrushType(), whole);
}

void ModelViewController::setOpacity(float opacity)
{
    // While the knob is dragged the canvas keeps its opacity; the release applies the final one.
    if (!m_opacityBarMove)
        m_outlets.drawView->setBrushAlpha(opacity);
    ImageView* knob = m_brushKnobs->opacityBar();
    m_brushKnobs->placeKnob(knob, BrushKnobTrack::opacityKnobOrigin(BrushKnobTrack::opacityFraction(opacity),
                                                                    knobScale(), knob->height()));
    m_brushKnobs->opacityLbl()->setText(QString::asprintf("%.1f", static_cast<double>(opacity)));
    if (ExtenDataModel* preferences = m_dataModel.extenDataModel())
        preferences->setBrushOpacity(preferences->curBrushType(), opacity);
}

void ModelViewController::setSizeBarPosition(QPointF point)
{
    const double fraction = BrushKnobTrack::fractionAt(point.y(), knobScale(), m_brushKnobs->sizeBar()->height());
    const float size = BrushKnobTrack::sizeAt(fraction, m_brushMinSize);
    setSize(size);
    m_outlets.fullToolsVC->setSizeValue(size);
}

void ModelViewController::setOpacityBarPosition(QPointF point)
{
    const double fraction = BrushKnobTrack::fractionAt(point.y(), knobScale(), m_brushKnobs->opacityBar()->height());
    const float opacity = BrushKnobTrack::opacityAt(fraction);
    setOpacity(opacity);
    m_outlets.fullToolsVC->setOpacityValue(opacity);
}

double ModelViewController::knobScale() const
{
    return BrushKnobTrack::scale(m_view->width());
}
