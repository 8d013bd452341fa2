#pragma once

#include "canvas/CanvasPreferences.h"

class EditorSession;
class PTDataModel;

// The canvas's shared drawing state as the application keeps it: the pressure switches, the zoom tool and
// the window's zoom in the editor's session, and the clip tool's drawing flag in the application-wide
// model's drawing preferences. Both must outlive the preferences.
class ModelCanvasPreferences : public CanvasPreferences {
public:
    ModelCanvasPreferences(EditorSession& session, PTDataModel& model);

    bool sizeEnablePressure() const override;
    bool opacityEnablePressure() const override;
    void setSizeEnablePressure(bool enabled) override;
    void setOpacityEnablePressure(bool enabled) override;
    int zoomState() const override;
    void setZoomState(int state) override;
    float zoomDegree() const override;
    bool drawTool() const override;
    void setDrawTool(bool drawing) override;

private:
    EditorSession& m_session;
    PTDataModel& m_model;
};
