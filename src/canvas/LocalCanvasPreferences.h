#pragma once

#include "canvas/CanvasPreferences.h"

// CanvasPreferences kept in plain fields, with the application model's starting values (both pressure
// switches on, zoom tool off, zoom 1.0, clip tool idle).
class LocalCanvasPreferences : public CanvasPreferences {
public:
    bool sizeEnablePressure() const override;
    bool opacityEnablePressure() const override;
    int zoomState() const override;
    float zoomDegree() const override;
    bool drawTool() const override;
    void setDrawTool(bool drawing) override;

    void setSizeEnablePressure(bool enabled) override;
    void setOpacityEnablePressure(bool enabled) override;
    void setZoomState(int state) override;
    void setZoomDegree(float degree);

private:
    bool m_sizeEnablePressure = true;
    bool m_opacityEnablePressure = true;
    int m_zoomState = 0;
    float m_zoomDegree = 1.0f;
    bool m_drawTool = false;
};
