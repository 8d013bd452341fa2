/*
 * Carries out the canvas's edits on one layer image. A stroke sends its points either to the brush
 * engine's fountain pen or to the quad-curve smoother, turns each completed piece into dabs and
 * stamps them on the layer. Fills, loads, pastes and clears change the layer directly. An ended
 * change goes through finishChanging, which copies the layer into the current image, numbers the
 * change and reports it with the edit flag.
 */
#include "canvas/LayerCanvas.h"

#include "canvas/BrushTraits.h"
#include "canvas/CanvasGeometry.h"
#include "model/MyTools.h"

#include <QPainter>

namespace {

constexpr int kFillTransactType = 4;  // full resolution
constexpr int kTypicalDabsPerPiece = 512;

}  // namespace

LayerCanvas::LayerCanvas(std::shared_ptr<CanvasPreferences> preferences, BrushEngine::MaskLoader maskLoader)
    : m_preferences(std::move(preferences))
    , m_engine(std::move(maskLoader))
    , m_fillTool(kFillTransactType, QSizeF(CanvasGeometry::kDrawingSize))
    , m_layer(MyTools::createContext(QSizeF(CanvasGeometry::kDrawingSize)))
{
    // drawPiece clears the vector for each piece, which keeps its capacity, so a typical piece
    // never reallocates.
    m_dabs.reserve(kTypicalDabsPerPiece);
}

void LayerCanvas::setFinishHandler(FinishHandler handler)
{
    m_finishHandler = std::move(handler);
}

void LayerCanvas::setBrushType(BrushType brushType)
{
    m_engine.setBrushType(brushType);
}

BrushType LayerCanvas::brushType() const
{
    return m_engine.brushType();
}

void LayerCanvas::setBrushColor(const QColor& color)
{
    m_engine.setBrushColor(color);
}

QColor LayerCanvas::brushColor() const
{
    return m_engine.brushColor();
}

void LayerCanvas::setBrushAlpha(float alpha)
{
    m_engine.setBrushAlpha(alpha);
}

double LayerCanvas::brushAlpha() const
{
    return m_engine.brushAlpha();
}

void LayerCanvas::setBrushSize(qint64 size)
{
    m_engine.setBrushSize(size);
}

qint64 LayerCanvas::brushSize() const
{
    return m_engine.brushSize();
}

DrawType LayerCanvas::drawType() const
{
    return m_engine.drawType();
}

void LayerCanvas::beginStroke(QPointF point, float pressure)
{
    m_pressure = pressure;
    m_isDrawing = true;
    // The tool is fixed for the stroke's length: the fountain pen and the smoother keep different points.
    m_strokeUsesFountainPen = BrushTraits::of(m_engine.brushType()).fountainPen;
    if (m_strokeUsesFountainPen) {
        m_engine.beginFountainPen(point);
        return;
    }
    // The smoother is primed with the brush size as its largest size; the first point only seeds
    // it, so its answer is ignored.
    m_cuLine.beginOneNewQuardCurveLineWithBrushMaxSize(static_cast<float>(m_engine.brushSize()), 1.0f,
                                                       m_engine.anti());
    m_cuLine.canGetQuardCurveLinePointsAfterSendingPoint(point, false, false);
}

QRectF LayerCanvas::continueStroke(QPointF point, float pressure)
{
    m_isDrawing = true;
    if (m_strokeUsesFountainPen) {
        m_pressure = pressure;
        m_engine.addPoint(point);
        return drawPiece();
    }
    // No piece is complete yet: nothing is drawn and the stored pressure stays, so a piece takes
    // the pressure of the point that completes it.
    if (!m_cuLine.canGetQuardCurveLinePointsAfterSendingPoint(point, false, false))
        return {};
    m_pressure = pressure;
    return drawPiece();
}

QRectF LayerCanvas::endStroke(QPointF point)
{
    // The last piece keeps the pressure of the last drag: a lifting pen reports next to none.
    QRectF touched;
    if (m_strokeUsesFountainPen) {
        m_engine.addPoint(point);
        touched = drawPiece();
    } else if (m_cuLine.canGetQuardCurveLinePointsAfterSendingPoint(point, true, false)) {
        touched = drawPiece();
    }
    m_isDrawing = false;
    // The change ends even when the last point drew nothing.
    finishChanging();
    return touched;
}

QRectF LayerCanvas::drawPiece()
{
    // A piece counts as an edit before it is drawn, even if it places no dabs.
    m_didEdit = true;
    m_dabs.clear();
    const QRectF touched =
        m_strokeUsesFountainPen
            ? m_engine.drawFountainPen(m_dabs)
            : m_engine.drawLine(m_cuLine.GetQuardCurveLinePointsWithSizes(), m_pressure,
                                m_preferences->sizeEnablePressure(), m_preferences->opacityEnablePressure(), m_dabs);
    // The dabs stay in m_dabs after stamping, for lastDabs.
    m_engine.masks().drawDabs(m_layer, m_dabs);
    return touched;
}

QRectF LayerCanvas::fillAt(QPointF point)
{
    // A fill that cannot run ends no change, so the change number and the handler are left alone.
    if (!m_fillTool.fillImageWithImage(m_layer, m_engine.brushColor(), point))
        return {};
    m_didEdit = true;
    finishChanging();
    const QRect painted = m_fillTool.paintedRect();
    // The fill reports rows from the top; the rectangle is turned into canvas coordinates, y up.
    return painted.isEmpty() ? QRectF() : CanvasGeometry::layerRectFromCanvasRect(QRectF(painted));
}

void LayerCanvas::drawImage(const QImage& image, const QRectF& rect)
{
    if (image.isNull())
        return;
    // Painting detaches the layer from any image sharing its pixels, so images already handed out
    // keep theirs.
    QPainter painter(&m_layer);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The canvas rectangle is flipped into layer rows, and a scaled image is smoothed.
    painter.drawImage(CanvasGeometry::layerRectFromCanvasRect(rect), image);
}

void LayerCanvas::setImage(const QImage& image)
{
    const QRectF whole(QPointF(0, 0), QSizeF(CanvasGeometry::kDrawingSize));
    // A layer-sized picture in the layer's format is the cleared layer with it drawn on top: share it.
    if (image.size() == CanvasGeometry::kDrawingSize && image.format() == MyTools::kLayerFormat) {
        // The picture is shared, not copied; the next paint on the layer takes a private copy.
        m_layer = image;
    } else {
        m_layer.fill(Qt::transparent);
        drawImage(image, whole);
    }
    // A load clears the edit flag, so the reported change says false.
    m_didEdit = false;
    finishChanging();
}

void LayerCanvas::setImage(const QImage& image, const QRectF& rect, bool endsChange)
{
    // The whole layer is cleared first, so only the image in the rectangle remains.
    m_layer.fill(Qt::transparent);
    drawImage(image, rect);
    m_didEdit = true;
    // Without the end, no number is used and currentImage still holds the last ended change.
    if (endsChange)
        finishChanging();
}

void LayerCanvas::pasteImage(const QImage& image)
{
    pasteImage(image, QRectF(QPointF(0, 0), QSizeF(CanvasGeometry::kDrawingSize)));
}

void LayerCanvas::pasteImage(const QImage& image, const QRectF& rect)
{
    drawImage(image, rect);
    m_didEdit = true;
    finishChanging();
}

void LayerCanvas::clear()
{
    m_layer.fill(Qt::transparent);
    m_didEdit = true;
    finishChanging();
}

QImage LayerCanvas::image()
{
    // Updates the current image without numbering a change or calling the handler.
    m_currentImage = m_layer;
    return m_currentImage;
}

void LayerCanvas::finishChanging()
{
    // Set before the handler runs, so currentImage() inside it answers this change;
    // pre-incrementing numbers changes from 1.
    m_currentImage = m_layer;
    ++m_changeNumber;
    if (m_finishHandler)
        m_finishHandler({m_changeNumber, m_currentImage, m_didEdit});
}
