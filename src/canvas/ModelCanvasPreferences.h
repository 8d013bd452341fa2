#pragma once

#include "canvas/CanvasPreferences.h"

class PTDataModel;

// The canvas's shared drawing state as the application keeps it: the pressure switches, the zoom tool and
// the window's zoom in the application-wide model, and the clip tool's drawing flag in its drawing
// preferences. The model must outlive the preferences.
class ModelCanvasPreferences : public CanvasPreferences {
public:
    explicit ModelCanvasPreferences(PTDataModel& model);

    bool sizeEnablePressure() const override;
    bool opacityEnablePressure() const override;
    void setSizeEnablePressure(bool enabled) override;
    void setOpacityEnablePressure(bool enabled) override;
    int zoomState() const override;
    float zoomDegree() const override;
    bool drawTool() const override;
    void setDrawTool(bool drawing) override;

private:
    PTDataModel& m_model;
};
