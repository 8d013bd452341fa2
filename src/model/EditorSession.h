#pragma once

// The editor's state for one run, which the canvas, the panels and the windows read beside the editor: the
// page it shows and the page count, its window's zoom and the zoom tool, the loop flag, the pressure
// switches and which side windows are shown. The editor owns one and hands it to whoever needs it (the
// canvas through its preferences, the navigator, the menus, the main window); nothing of it is saved, and
// every run starts from the values below. Main thread only.
class EditorSession {
public:
    // The zoom of the editor's window: the limits the screen allows, the degree within them and the drawing
    // view's scale. Read as one value where several are needed.
    struct Zoom {
        float min = 0;
        float max = 0;
        float degree = 1.0f;
        float drawViewDegree = 0;
    };

    // The page the editor shows (1-based) and its page count, mirrored for the rest of the application.
    int cuPage() const { return m_cuPage; }
    void setCuPage(int page) { m_cuPage = page; }
    int toPage() const { return m_toPage; }
    void setToPage(int page) { m_toPage = page; }

    Zoom zoom() const { return m_zoom; }
    float zoomDegreeMin() const { return m_zoom.min; }
    void setZoomDegreeMin(float degree) { m_zoom.min = degree; }
    float zoomDegreeMax() const { return m_zoom.max; }
    void setZoomDegreeMax(float degree) { m_zoom.max = degree; }
    float zoomDegree() const { return m_zoom.degree; }
    void setZoomDegree(float degree) { m_zoom.degree = degree; }
    float drawViewZoomDegree() const { return m_zoom.drawViewDegree; }
    void setDrawViewZoomDegree(float degree) { m_zoom.drawViewDegree = degree; }
    // The zoom tool (ZoomState): 0 off, 1 zoom out, 2 zoom in.
    int zoomState() const { return m_zoomState; }
    void setZoomState(int state) { m_zoomState = state; }

    // Loop playback.
    bool isCircle() const { return m_isCircle; }
    void setIsCircle(bool circle) { m_isCircle = circle; }

    // Pen pressure scales the brush size, the opacity.
    bool sizeEnablePressure() const { return m_sizeEnablePressure; }
    void setSizeEnablePressure(bool enabled) { m_sizeEnablePressure = enabled; }
    bool opacityEnablePressure() const { return m_opacityEnablePressure; }
    void setOpacityEnablePressure(bool enabled) { m_opacityEnablePressure = enabled; }

    // The frame manager, the project manager and the gallery windows are shown.
    bool picVisable() const { return m_picVisable; }
    void setPicVisable(bool visible) { m_picVisable = visible; }
    bool fileVisable() const { return m_fileVisable; }
    void setFileVisable(bool visible) { m_fileVisable = visible; }
    bool youtubeVisable() const { return m_youtubeVisable; }
    void setYoutubeVisable(bool visible) { m_youtubeVisable = visible; }

private:
    int m_cuPage = 0;
    int m_toPage = 0;
    Zoom m_zoom;
    int m_zoomState = 0;
    bool m_isCircle = false;
    bool m_sizeEnablePressure = true;
    bool m_opacityEnablePressure = true;
    bool m_picVisable = false;
    bool m_fileVisable = false;
    bool m_youtubeVisable = false;
};
