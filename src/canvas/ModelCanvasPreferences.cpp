/*
 * Forwards each preference to where the application keeps it. The pressure switches and the zoom
 * go to the editor's session; the drawing flag goes to the model's drawing preferences. References
 * to both are held, never copied.
 */
#include "canvas/ModelCanvasPreferences.h"

#include "model/EditorSession.h"
#include "model/ExtenDataModel.h"
#include "model/PTDataModel.h"

ModelCanvasPreferences::ModelCanvasPreferences(EditorSession& session, PTDataModel& model)
    : m_session(session)
    , m_model(model)
{
}

bool ModelCanvasPreferences::sizeEnablePressure() const
{
    return m_session.sizeEnablePressure();
}

bool ModelCanvasPreferences::opacityEnablePressure() const
{
    return m_session.opacityEnablePressure();
}

void ModelCanvasPreferences::setSizeEnablePressure(bool enabled)
{
    m_session.setSizeEnablePressure(enabled);
}

void ModelCanvasPreferences::setOpacityEnablePressure(bool enabled)
{
    m_session.setOpacityEnablePressure(enabled);
}

int ModelCanvasPreferences::zoomState() const
{
    return m_session.zoomState();
}

void ModelCanvasPreferences::setZoomState(int state)
{
    m_session.setZoomState(state);
}

float ModelCanvasPreferences::zoomDegree() const
{
    return m_session.zoomDegree();
}

bool ModelCanvasPreferences::drawTool() const
{
    // The model may have no drawing preferences; then the flag reads false.
    const ExtenDataModel* preferences = m_model.extenDataModel();
    return preferences && preferences->drawTool();
}

void ModelCanvasPreferences::setDrawTool(bool drawing)
{
    // With no drawing preferences, the flag is dropped.
    if (ExtenDataModel* preferences = m_model.extenDataModel())
        preferences->setDrawTool(drawing);
}
