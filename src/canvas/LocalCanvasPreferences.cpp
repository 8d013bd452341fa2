/*
 * Getters and setters read and write plain fields with no checks: any zoom state or degree is
 * stored as given, and nothing is saved or signalled.
 */
#include "canvas/LocalCanvasPreferences.h"

bool LocalCanvasPreferences::sizeEnablePressure() const
{
    return m_sizeEnablePressure;
}

bool LocalCanvasPreferences::opacityEnablePressure() const
{
    return m_opacityEnablePressure;
}

int LocalCanvasPreferences::zoomState() const
{
    return m_zoomState;
}

float LocalCanvasPreferences::zoomDegree() const
{
    return m_zoomDegree;
}

bool LocalCanvasPreferences::drawTool() const
{
    return m_drawTool;
}

void LocalCanvasPreferences::setDrawTool(bool drawing)
{
    m_drawTool = drawing;
}

void LocalCanvasPreferences::setSizeEnablePressure(bool enabled)
{
    m_sizeEnablePressure = enabled;
}

void LocalCanvasPreferences::setOpacityEnablePressure(bool enabled)
{
    m_opacityEnablePressure = enabled;
}

void LocalCanvasPreferences::setZoomState(int state)
{
    m_zoomState = state;
}

void LocalCanvasPreferences::setZoomDegree(float degree)
{
    m_zoomDegree = degree;
}
