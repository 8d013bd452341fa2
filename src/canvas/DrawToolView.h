#pragma once

#include "canvas/FramePacer.h"

#include <QPolygonF>
#include <QTimer>
#include <QTransform>
#include <QWidget>

#include <memory>

class ClipBoxPainter;
class DrawToolViewController;

// The clip box on screen. Widgets cannot be turned, so the view covers the box's bounding rectangle inside
// its host, takes input only within the turned outline, paints the box through the box's transform and
// hands every pointer position back to the controller in window content coordinates. Pointer moves over
// the stamp area, whose lists are widgets of their own over the box, reach the controller too, so that
// the cursor keeps the arrow over the stamp library as over the rest of the box.
class DrawToolView : public QWidget {
    Q_OBJECT

public:
    DrawToolView(DrawToolViewController* controller, QWidget* host);
    ~DrawToolView() override;

    // Box coordinates, y-down from the box's top-left corner, to the host's and to this widget's
    // coordinates (a closing box shrinks towards the controller's closing target).
    QTransform boxToHost() const;
    QTransform boxToWidget() const;
    // A widget position in window content coordinates.
    QPointF windowPoint(QPointF widgetPoint) const;
    // Follows the controller's geometry.
    void updateFromController();
    // Whether a change of the controller is still to be shown: while the box is scaled or turned the view
    // follows at most once a display frame.
    bool followPending() const { return m_pacer.pending(); }
    void setClock(FramePacer::Clock clock) { m_pacer.setClock(std::move(clock)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // While the box turns, the view keeps a place that holds every turn of it, unmasked.
    void followTurn(const QPolygonF& outline);

    // The draft of a scaled box is replaced once the pointer rests: the exact box is made in one step and
    // shown in a later one, so that neither holds the window long.
    void replaceDraft();

    DrawToolViewController* m_controller;
    std::unique_ptr<ClipBoxPainter> m_painter;
    QTimer m_exactTimer;
    FramePacer m_pacer;
    // The turning box's outline in the host, as last followed.
    QPolygonF m_turnOutline;
    // Where the pointer was at the last press or drag, in window content coordinates.
    QPointF m_lastPoint;
};
