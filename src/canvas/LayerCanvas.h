#pragma once

#include "canvas/BrushEngine.h"
#include "canvas/CanvasPreferences.h"
#include "canvas/Dab.h"
#include "canvas/FillTool.h"
#include "canvas/FinishedChange.h"
#include "canvas/PointsArrayOfQuardCurveLine.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>

#include <functional>
#include <memory>
#include <vector>

// The drawing canvas without its view: the 1280 x 960 layer bitmap, the brush engine, the stroke smoother
// and the flood fill, and the rule that every ended change is reported once, in order, with its image.
// Everything here runs on the main thread. Points and rectangles are canvas pixels, y up from the bottom
// left; the layer QImage keeps row 0 at the top.
class LayerCanvas {
public:
    using FinishHandler = std::function<void(const FinishedChange&)>;

    // Brush masks are looked up by name through `maskLoader`.
    LayerCanvas(std::shared_ptr<CanvasPreferences> preferences, BrushEngine::MaskLoader maskLoader);

    // Called once per ended change, on the main thread, after currentImage() holds the change's image.
    void setFinishHandler(FinishHandler handler);

    void setBrushType(BrushType brushType);
    BrushType brushType() const;
    void setBrushColor(const QColor& color);
    QColor brushColor() const;
    void setBrushAlpha(float alpha);
    double brushAlpha() const;
    void setBrushSize(qint64 size);
    qint64 brushSize() const;
    DrawType drawType() const;
    const BrushEngine& engine() const { return m_engine; }

    // A stroke: its start takes the point and the pressure without drawing; each further point draws the
    // piece it completes; the end draws the last piece and ends the change. Each answers the rectangle it
    // touched (empty when nothing was drawn).
    void beginStroke(QPointF point, float pressure);
    QRectF continueStroke(QPointF point, float pressure);
    QRectF endStroke(QPointF point);
    bool isDrawing() const { return m_isDrawing; }
    float pressure() const { return m_pressure; }
    // The dabs the last stroke piece placed.
    const std::vector<Dab>& lastDabs() const { return m_dabs; }

    // Fills around the point on the layer as it is now; the change ends, also when nothing was painted
    // (a point on the layer's bottom or right edge). Answers the rectangle painted. Nothing happens when the
    // fill cannot run for want of memory.
    QRectF fillAt(QPointF point);

    // Loads a layer without making an edit; the change ends.
    void setImage(const QImage& image);
    // Replaces the layer with the image drawn into the rectangle; an edit that ends the change unless
    // `endsChange` is false (a frame change in progress).
    void setImage(const QImage& image, const QRectF& rect, bool endsChange);
    // Composites the image over the whole layer, or into the rectangle; an edit; the change ends.
    void pasteImage(const QImage& image);
    void pasteImage(const QImage& image, const QRectF& rect);
    void clear();

    // Makes the layer as it is now the current image and answers it.
    QImage image();
    // The finished image of the last ended change.
    QImage currentImage() const { return m_currentImage; }
    bool isEdit() const { return m_didEdit; }
    void setIsEdit(bool edit) { m_didEdit = edit; }
    // The live layer, for painting the view.
    const QImage& layer() const { return m_layer; }

private:
    QRectF drawPiece();
    void drawImage(const QImage& image, const QRectF& rect);
    void finishChanging();

    std::shared_ptr<CanvasPreferences> m_preferences;
    BrushEngine m_engine;
    PointsArrayOfQuardCurveLine m_cuLine;
    FillTool m_fillTool;
    QImage m_layer;
    QImage m_currentImage;
    FinishHandler m_finishHandler;
    std::vector<Dab> m_dabs;
    quint64 m_changeNumber = 0;
    float m_pressure = 1;
    bool m_didEdit = false;
    bool m_isDrawing = false;
    bool m_strokeUsesFountainPen = false;
};
