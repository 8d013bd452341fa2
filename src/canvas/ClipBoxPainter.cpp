#include "canvas/ClipBoxPainter.h"

#include "canvas/ClipBoxDraftEdge.h"
#include "platform/SpecGeometry.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

const QColor kBoxColor(40, 44, 52, 200);
const QColor kControlColor(235, 238, 242);
const QColor kEdgeColor(255, 255, 255, 120);
const QColor kActiveColor(255, 196, 64);
constexpr qreal kShiftSteps = 256;
const QImage kNoImage;

QString controlTitle(DrawToolViewController::Control control)
{
    switch (control) {
    case DrawToolViewController::DupControl:
        return DrawToolView::tr("Copy");
    case DrawToolViewController::CutControl:
        return DrawToolView::tr("Cut");
    case DrawToolViewController::AlbumControl:
        return DrawToolView::tr("Picture");
    case DrawToolViewController::ShapeControl:
        return DrawToolView::tr("Stamps");
    case DrawToolViewController::LassoControl:
        return DrawToolView::tr("Lasso");
    case DrawToolViewController::StampControl:
        return DrawToolView::tr("Stamp");
    case DrawToolViewController::ClearControl:
        return DrawToolView::tr("Clear");
    case DrawToolViewController::RubbingControl:
        return DrawToolView::tr("Rub In");
    case DrawToolViewController::CloseControl:
        return QStringLiteral("\u00d7");
    case DrawToolViewController::ControlCount:
        break;
    }
    return {};
}

}  // namespace

void ClipBoxPainter::paint(QPainter& painter, const QTransform& boxToDevice, QSize deviceSize, qreal ratio)
{
    const QSizeF boxSize = m_controller->frame().size();
    if (boxSize.isEmpty())
        return;
    // A box scaled changes size at every pointer event: kept, its image would be made and then laid again,
    // two passes over the box each time. It is drawn straight through its transform instead, in one, as a
    // draft; the draft stays until the exact box is asked for.
    m_draft = m_controller->isScale() || (m_draft && bodyKey(ratio) != m_bodyKey);
    const QImage& box = m_draft ? kNoImage : body(ratio);
    if (box.isNull()) {
        // A draft, or no memory for the kept images: the box is drawn straight through its transform.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, !m_draft);
        painter.setTransform(boxToDevice, true);
        paintBody(painter, !m_draft, m_draft);
        painter.restore();
    } else if (const QImage& turnedBox = turned(box, boxToDevice, deviceSize, ratio); !turnedBox.isNull()) {
        painter.drawImage(QPointF(0, 0), turnedBox);
    } else {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(boxToDevice, true);
        painter.drawImage(QPointF(0, 0), box);
        painter.restore();
    }

    const bool strokes = m_controller->drawViewShown();
    const bool lasso = m_controller->clipViewShown();
    if (!strokes && !lasso)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(boxToDevice, true);
    const QRectF content = SpecGeometry::toQt(m_controller->contentRect(), boxSize.height());
    if (strokes)
        painter.drawImage(content, m_controller->drawView().layer());
    if (lasso) {
        painter.translate(content.topLeft());
        m_controller->clipView().draw(painter);
    }
    painter.restore();
}

ClipBoxPainter::BodyKey ClipBoxPainter::bodyKey(qreal ratio) const
{
    BodyKey key;
    key.boxSize = m_controller->frame().size();
    key.ratio = ratio;
    key.picture = m_controller->holdsPicture() ? m_controller->picture().cacheKey() : 0;
    key.pictureOpacity = m_controller->pictureOpacity();
    key.exactPicture = !m_controller->isScale();
    key.handles = m_controller->moveViewShown();
    for (int c = 0; c < DrawToolViewController::ControlCount; ++c)
        key.controls[static_cast<size_t>(c)] = m_controller->control(DrawToolViewController::Control(c));
    return key;
}

void ClipBoxPainter::prepareExact(qreal ratio)
{
    if (m_controller->isScale())
        return;
    // The picture's screen-sized copy first, on its own: its smooth scaling is as long as the rest.
    if (m_controller->holdsPicture()) {
        const QSizeF boxSize = m_controller->frame().size();
        // Counted as the box's own painter counts them.
        const QRectF content = SpecGeometry::toQt(m_controller->contentRect(), boxSize.height());
        const QSize pixels = QTransform::fromScale(ratio, ratio).mapRect(content).size().toSize();
        if (!displayPictureKept(pixels)) {
            displayPicture(pixels);
            return;
        }
    }
    body(ratio);
    m_draft = false;
}

bool ClipBoxPainter::displayPictureKept(QSize pixels) const
{
    const QImage picture = m_controller->picture();
    // A picture no larger than its place is shown as it is.
    if (picture.width() <= pixels.width() || picture.height() <= pixels.height())
        return true;
    return m_displayKey == picture.cacheKey() && m_displayPicture.size() == pixels;
}

const QImage& ClipBoxPainter::body(qreal ratio)
{
    const BodyKey key = bodyKey(ratio);
    if (key == m_bodyKey && !m_body.isNull())
        return m_body;
    const QSize pixels = (key.boxSize * ratio).toSize();
    m_body = QImage();
    m_body = m_bodyMemory.clearImage(pixels, ratio);
    m_bodyKey = key;
    if (!m_body.isNull()) {
        QPainter painter(&m_body);
        painter.setRenderHint(QPainter::Antialiasing);
        paintBody(painter, key.exactPicture);
    }
    return m_body;
}

const QImage& ClipBoxPainter::turned(const QImage& box, const QTransform& boxToDevice, QSize deviceSize, qreal ratio)
{
    const TurnedKey key{box.cacheKey(),
                        {boxToDevice.m11(), boxToDevice.m12(), boxToDevice.m21(), boxToDevice.m22()},
                        {std::llround(boxToDevice.dx() * kShiftSteps), std::llround(boxToDevice.dy() * kShiftSteps)},
                        deviceSize,
                        ratio};
    if (key == m_turnedKey && !m_turned.isNull())
        return m_turned;
    // A box that turns or changes at every event would be laid twice per event: it is kept only once it
    // is shown the same way twice running (a move, or a repaint), and never while it is being turned, when
    // the same turn twice is only the pointer pausing.
    const bool repeated = key == m_turnedKey && !m_controller->isRotated();
    m_turnedKey = key;
    m_turned = QImage();
    if (!repeated)
        return m_turned;
    m_turned = m_turnedMemory.clearImage(deviceSize * ratio, ratio);
    if (!m_turned.isNull()) {
        QPainter painter(&m_turned);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(boxToDevice);
        painter.drawImage(QPointF(0, 0), box);
    }
    return m_turned;
}

void ClipBoxPainter::paintBody(QPainter& painter, bool exactPicture, bool draft)
{
    const QSizeF boxSize = m_controller->frame().size();
    const QRectF content = SpecGeometry::toQt(m_controller->contentRect(), boxSize.height());

    // The band around the content area, and the content area's edge. A hard-edged draft of an unturned box
    // fills them as thin rectangles, which takes a fraction of the time of the path and the dashed pen.
    if (draft && painter.deviceTransform().type() <= QTransform::TxScale) {
        const qreal rowsPerPoint = std::abs(painter.deviceTransform().m22());
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(kBoxColor);
        painter.drawRects(ClipBoxDraftEdge::band(boxSize, content, ClipBoxDraftEdge::kMostRows / rowsPerPoint));
        painter.setBrush(kEdgeColor);
        painter.drawRects(ClipBoxDraftEdge::dashes(content));
        painter.restore();
    } else {
        QPainterPath band;
        band.addRect(QRectF(QPointF(0, 0), boxSize));
        band.addRect(content);
        painter.fillPath(band, kBoxColor);
        painter.setPen(QPen(kEdgeColor, 1, Qt::DashLine));
        painter.drawRect(content);
    }

    if (m_controller->holdsPicture()) {
        painter.save();
        painter.setOpacity(painter.opacity() * m_controller->pictureOpacity());
        const QSize pixels = painter.deviceTransform().mapRect(content).size().toSize();
        if (exactPicture || m_displayPicture.isNull() || m_displayKey != m_controller->picture().cacheKey()) {
            painter.drawImage(content, displayPicture(pixels));
        } else {
            painter.setRenderHint(QPainter::SmoothPixmapTransform, !draft);
            painter.drawImage(content, m_displayPicture);
        }
        painter.restore();
    }
    paintControls(painter);
    if (m_controller->moveViewShown())
        paintHandles(painter);
}

QImage ClipBoxPainter::displayPicture(QSize pixels)
{
    const QImage picture = m_controller->picture();
    if (picture.width() <= pixels.width() || picture.height() <= pixels.height())
        return picture;
    if (!displayPictureKept(pixels)) {
        m_displayPicture = picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_displayKey = picture.cacheKey();
    }
    return m_displayPicture;
}

void ClipBoxPainter::paintControls(QPainter& painter)
{
    const qreal boxHeight = m_controller->frame().height();
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    for (int c = 0; c < DrawToolViewController::ControlCount; ++c) {
        const auto control = DrawToolViewController::Control(c);
        const DrawToolViewController::ControlLook look = m_controller->control(control);
        if (!look.shown)
            continue;
        const QRectF rect = SpecGeometry::toQt(m_controller->controlFrame(control), boxHeight);
        painter.save();
        painter.setOpacity(painter.opacity() * look.opacity);
        painter.setPen(Qt::NoPen);
        painter.setBrush(look.active ? kActiveColor : QColor(255, 255, 255, 40));
        painter.drawRoundedRect(rect, 4, 4);
        painter.setPen(look.active ? Qt::black : kControlColor);
        painter.drawText(rect, Qt::AlignCenter, controlTitle(control));
        painter.restore();
    }
}

void ClipBoxPainter::paintHandles(QPainter& painter)
{
    const qreal boxHeight = m_controller->frame().height();
    painter.save();
    painter.setPen(QPen(kControlColor, 2));
    painter.setBrush(Qt::NoBrush);
    // Rotation: a circular arrow in the lower-left corner.
    const QRectF rotate = SpecGeometry::toQt(m_controller->rotateHandleFrame(), boxHeight).adjusted(9, 9, -9, -9);
    painter.drawArc(rotate, 30 * 16, 280 * 16);
    painter.drawLine(QLineF(rotate.center() + QPointF(rotate.width() / 2 * std::cos(0.52),
                                                      -rotate.height() / 2 * std::sin(0.52)),
                            rotate.topRight() + QPointF(0, 2)));
    // Scaling: a diagonal arrow in the lower-right corner.
    const QRectF scale = SpecGeometry::toQt(m_controller->scaleHandleFrame(), boxHeight).adjusted(10, 10, -10, -10);
    painter.drawLine(scale.topLeft(), scale.bottomRight());
    painter.drawLine(scale.bottomRight(), scale.bottomRight() - QPointF(7, 0));
    painter.drawLine(scale.bottomRight(), scale.bottomRight() - QPointF(0, 7));
    painter.restore();
}
