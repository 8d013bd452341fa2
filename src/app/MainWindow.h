#pragma once

#include "canvas/OpenGLDrawViewDelegate.h"

#include <QMainWindow>

#include <memory>

class CanvasToolStrip;
class DeskBackdrop;
class LocalCanvasPreferences;
class Quartz2DDrawView;

// The editor's window: the desk with the layer canvas on its sheet of paper and the tool strip beside it.
// The canvas lies in a viewport the size of the sheet; Shift+Space held pans it and Ctrl-click or Alt-click
// zooms it between once and twice the viewport, always covering the sheet. Until the editor binds the canvas
// to a project, what is drawn is not stored.
class MainWindow : public QMainWindow, public OpenGLDrawViewDelegate {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    DeskBackdrop* desk() const { return m_desk; }
    Quartz2DDrawView* drawView() const { return m_drawView; }
    CanvasToolStrip* toolStrip() const { return m_toolStrip; }

    QSizeF zoomViewShouldMove(QWidget* view, QSizeF delta) override;
    void zoomViewDidMove(QWidget* view, QSizeF delta) override;
    double zoomViewShouldZoom(QWidget* view, double step) override;
    void zoomViewDidZoom(QWidget* view, const QRectF& frame) override;
    bool drawViewShouldSetFrameTo(const QRectF& frame) override;
    void drawViewDidSetFrameTo(const QRectF& frame) override;
    void drawViewDidSetFrameOrigin(QPointF origin) override;
    void drawViewFinishChanging(const FinishedChange& change) override;

private:
    void layOutDesk(const QRect& sheet);

    std::shared_ptr<LocalCanvasPreferences> m_preferences;
    DeskBackdrop* m_desk = nullptr;
    QWidget* m_viewport = nullptr;
    Quartz2DDrawView* m_drawView = nullptr;
    CanvasToolStrip* m_toolStrip = nullptr;
};
