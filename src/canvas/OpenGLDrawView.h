#pragma once

#include "canvas/BrushType.h"
#include "canvas/CanvasPreferences.h"
#include "canvas/DrawViewFrame.h"
#include "canvas/OpenGLBrush.h"
#include "canvas/OpenGLDabPainter.h"
#include "canvas/PointsArrayOfQuardCurveLine.h"
#include "canvas/SpacePanZoom.h"
#include "platform/Resources.h"

#include <QImage>
#include <QOpenGLWidget>
#include <QPointF>
#include <QRectF>

#include <functional>
#include <memory>
#include <vector>

class OpenGLDrawViewDelegate;
class QPointerEvent;

// A layer canvas drawn with OpenGL: brush dabs go as textured quads into a framebuffer object of the
// layer's 1280 x 960 pixels, whatever the view's size, and the view shows that framebuffer scaled to its
// frame. Strokes go through the stroke smoother as on the layer canvas, but the dabs are this canvas's own
// (OpenGLBrush: its texture per tool, dabs a third of their size apart, a random angle each), so its strokes
// look like the layer canvas's without matching them pixel for pixel. The finished image of each ended
// change is read back from the framebuffer and handed to the delegate. Resizing the view leaves the layer
// untouched. While the space key is held the pointer pans and click-zooms the view instead of drawing. There
// is no paste, fill, brush ring or clip-tool mode; the fountain pen draws through the smoother like the
// other brushes. The view is shown with 2 samples per pixel where the system offers them, and without where
// it does not.
//
// Drawing needs the view's OpenGL context, which exists once the view has been shown: changes made
// before that wait and are drawn, in order, when it comes.
class OpenGLDrawView : public QOpenGLWidget {
    Q_OBJECT

public:
    // Brush pictures are looked up by name through `loader` (the bundle's resources in the application).
    using MaskLoader = std::function<QImage(const QString& name)>;

    explicit OpenGLDrawView(std::shared_ptr<CanvasPreferences> preferences, QWidget* parent = nullptr,
                            MaskLoader maskLoader = Resources::image,
                            quint32 randomSeed = QRandomGenerator::global()->generate());
    ~OpenGLDrawView() override;

    // OpenGL is set up and drawing; false before the first show, or when the context lacks what the
    // canvas needs (errorString() then says what).
    bool isReady() const { return m_ready; }
    QString errorString() const { return m_error; }

    // Loads a layer without making an edit; the change ends.
    void setImage(const QImage& image);
    // Replaces the layer with the image drawn into the rectangle (canvas pixels, y-up); an edit that ends
    // the change.
    void setImage(const QImage& image, const QRectF& rect);
    // An undo or redo: the image replaces the layer as an edit.
    void updateImage(const QImage& image);
    // Clears the layer to transparent; neither an edit nor the end of a change.
    void clear();
    // The layer as it is now (read back from the framebuffer when it was edited).
    QImage image();
    // This canvas keeps no partial images: always null.
    QImage imageWithRect(const QRectF& rect) const;
    QImage currentImage() const { return m_currentImage; }
    bool isEdit() const { return m_didEdit; }
    void setIsEdit(bool edit) { m_didEdit = edit; }

    // Takes the tool's texture.
    void setBrushType(BrushType brushType);
    BrushType brushType() const { return m_brush.brushType(); }
    // Takes the colour's red, green and blue; the opacity comes only from setBrushAlpha.
    void setBrushColor(const QColor& color) { m_brush.setBrushColor(color); }
    QColor brushColor() const { return m_brush.brushColor(); }
    void setBrushAlpha(float alpha) { m_brush.setBrushAlpha(alpha); }
    void setBrushSize(qint64 size) { m_brush.setBrushSize(size); }
    qint64 brushSize() const { return m_brush.brushSize(); }
    // The dabs the last stroke piece placed.
    const std::vector<TexturedDab>& lastDabs() const { return m_dabs; }

    void setDelegate(OpenGLDrawViewDelegate* delegate);
    OpenGLDrawViewDelegate* delegate() const { return m_delegate; }

    // The view's frame, y-up in its container. A frame change asks the delegate first and reports the new
    // frame; the layer is not touched.
    QRectF frame() const;
    void setFrame(const QRectF& frame);
    // Moves the view and reports the whole new frame.
    void setFrameOrigin(QPointF origin);
    // One click-zoom step about a view point (y-up): the clicked point keeps its place. Answers true.
    bool zoomWithPoint(QPointF viewPoint, double degree);
    // Space is held: the pointer pans and click-zooms instead of drawing.
    bool holdSpace() const { return m_panZoom.isHeld(); }

protected:
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    using GLWork = std::function<void(OpenGLDabPainter&)>;

    struct Pointer {
        QPointF viewPoint;  // y-up
        Qt::KeyboardModifiers modifiers;
        float pressure = 1;
    };

    Pointer pointerFrom(const QPointerEvent* event, QPointF localPosition) const;
    QPointF canvasPoint(QPointF viewPoint) const;
    void mouseDown(const Pointer& pointer);
    void mouseDragged(const Pointer& pointer);
    void mouseUp(const Pointer& pointer);
    void mouseMoved(const Pointer& pointer);
    void drawPiece();
    void loadLayer(const QImage& image, const QRectF& rect);
    void reloadTexture();
    // Runs the work in the view's context now, or once the context exists, after the work before it.
    void runGL(GLWork work);
    // Ends the change once the work before it is drawn: reads the layer back and tells the delegate.
    void finishChanging();
    void releaseGL(bool keepLayer);

    std::shared_ptr<CanvasPreferences> m_preferences;
    MaskLoader m_maskLoader;
    OpenGLBrush m_brush;
    QImage m_texture;  // the current tool's, as a white mask
    PointsArrayOfQuardCurveLine m_cuLine;
    OpenGLDabPainter m_painter;
    std::vector<GLWork> m_pending;
    std::vector<TexturedDab> m_dabs;
    QImage m_currentImage;
    QImage m_keptLayer;
    OpenGLDrawViewDelegate* m_delegate = nullptr;
    DrawViewFrame m_frame;
    SpacePanZoom m_panZoom;
    QString m_error;
    QMetaObject::Connection m_contextGoes;
    quint64 m_changeNumber = 0;
    float m_pressure = 1;
    bool m_ready = false;
    bool m_pressed = false;
    bool m_didEdit = false;
};
