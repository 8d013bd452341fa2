#include "canvas/ModelCanvasPreferences.h"

#include "model/ExtenDataModel.h"
#include "model/PTDataModel.h"

ModelCanvasPreferences::ModelCanvasPreferences(PTDataModel& model)
    : m_model(model)
{
}

bool ModelCanvasPreferences::sizeEnablePressure() const
{
    return m_model.sizeEnablePressure();
}

bool ModelCanvasPreferences::opacityEnablePressure() const
{
    return m_model.opacityEnablePressure();
}

void ModelCanvasPreferences::setSizeEnablePressure(bool enabled)
{
    m_model.setSizeEnablePressure(enabled);
}

void ModelCanvasPreferences::setOpacityEnablePressure(bool enabled)
{
    m_model.setOpacityEnablePressure(enabled);
}

int ModelCanvasPreferences::zoomState() const
{
    return m_model.zoomState();
}

float ModelCanvasPreferences::zoomDegree() const
{
    return m_model.zoomDegree();
}

bool ModelCanvasPreferences::drawTool() const
{
    const ExtenDataModel* preferences = m_model.extenDataModel();
    return preferences && preferences->drawTool();
}

void ModelCanvasPreferences::setDrawTool(bool drawing)
{
    if (ExtenDataModel* preferences = m_model.extenDataModel())
        preferences->setDrawTool(drawing);
}
