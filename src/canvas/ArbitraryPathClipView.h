#pragma once

#include <QList>
#include <QObject>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <QTimer>

#include <optional>

class QPainter;

// The clip tool's lasso over the box's content area: a free-hand outline drawn with the pointer, shown as
// it is drawn and, once finished, as a red dashed line whose dashes run along it. The box paints it and
// hands it the pointer in content-area coordinates (y-up from the content area's lower-left corner); the
// box's own rotation is undone before the points arrive here. The outline follows the content area when
// the box is scaled: its points are kept at the size they were taken at and rescaled on every resize.
class ArbitraryPathClipView : public QObject {
    Q_OBJECT

public:
    static constexpr int kDashStepMs = 50;

    explicit ArbitraryPathClipView(QObject* parent = nullptr);

    // The content area's size; the outline is rescaled to it.
    void setSize(QSizeF size);
    QSizeF size() const { return m_size; }

    // Drawing the outline. An earlier outline stays usable until the new one is finished.
    void mouseDown(QPointF point);
    void mouseDragged(QPointF point);
    // Finishes the outline (a click alone makes a two-point one, a line there and back) and starts the dashes.
    void mouseUp(QPointF point);

    // An outline has been finished and not cleared.
    bool enableClipImage() const { return m_path.has_value(); }
    // The finished outline at the current size, y-up in the content area.
    std::optional<QPainterPath> path() const { return m_path; }
    const QList<QPointF>& points() const { return m_points; }
    // The content area's size when the outline was finished.
    QSizeF markSize() const { return m_markSize; }
    bool dotline() const { return m_dotline; }
    float offSet() const { return m_offSet; }
    bool dashesRunning() const { return m_timer.isActive(); }

    // Forgets the outline and stops the dashes.
    void clear();
    // The outline stretched over a picture of the given pixel size (rows from the top).
    std::optional<QPainterPath> pathInPicture(QSizeF pictureSize) const;
    // Paints the outline; the painter is y-down over the content area.
    void draw(QPainter& painter) const;

Q_SIGNALS:
    // The outline was finished.
    void didFinishPath();
    void changed();

private:
    void updatePath();
    void dotLineOffset();

    QList<QPointF> m_points;
    QSizeF m_size;
    QSizeF m_markSize;
    std::optional<QPainterPath> m_path;
    QTimer m_timer;
    float m_offSet = 0;
    bool m_dotline = false;
};
