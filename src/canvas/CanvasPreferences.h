#pragma once

// The shared drawing state a canvas and its zoom overlay read but do not own: the pressure switches, the
// zoom tool and the window's zoom of the editor's session, and the clip tool's drawing flag, which every
// canvas of the process shares (while it is set, the editor's canvas ignores the mouse). The application
// answers these from the editor's session and its models; tests and stand-alone canvases use
// LocalCanvasPreferences.
class CanvasPreferences {
public:
    virtual ~CanvasPreferences() = default;

    // Pen pressure scales the brush size.
    virtual bool sizeEnablePressure() const = 0;
    // Pen pressure scales the opacity.
    virtual bool opacityEnablePressure() const = 0;
    // The tool palette's pressure switches.
    virtual void setSizeEnablePressure(bool enabled) = 0;
    virtual void setOpacityEnablePressure(bool enabled) = 0;
    // The zoom tool: 0 off, 1 zoom out, 2 zoom in.
    virtual int zoomState() const = 0;
    virtual void setZoomState(int state) = 0;
    virtual float zoomDegree() const = 0;
    virtual bool drawTool() const = 0;
    virtual void setDrawTool(bool drawing) = 0;
};
