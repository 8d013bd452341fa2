#pragma once

#include <QPointF>
#include <QRectF>
#include <QScrollArea>
#include <QSizeF>

class PTScrollViewDelegate;
class QWheelEvent;

// A scroll area whose wheel moves its document directly and keeps it over the area: the document's origin
// stays between (width - document width, height - document height) and (0, 0), so it slides until its far
// edges meet the area's edges and never further. A wheel the document cannot follow in that direction goes to
// the delegate (a card whose description has reached its end lets the list of cards scroll); with no
// delegate it is dropped. The base area's own wheel handling never runs. Main thread only.
class PTScrollView : public QScrollArea {
    Q_OBJECT

public:
    using QScrollArea::QScrollArea;

    // Not owned; the owner outlives the view or clears itself first.
    PTScrollViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(PTScrollViewDelegate* delegate) { m_delegate = delegate; }

    // The document's origin after a move of `document` by `offset` inside an area of `area`, all in the
    // area's own (y-down) numbers.
    static QPointF movedOrigin(const QRectF& document, const QSizeF& area, const QPointF& offset);
    // The move of a wheel event: a touchpad's pixels as they are, a wheel notch kWheelStep points; positive
    // moves the document right and down, towards its beginning.
    static QPointF wheelOffset(const QWheelEvent& event);
    static constexpr double kWheelStep = 10.0;

    // Moves the document by `offset` within those limits; true when it moved.
    bool documentViewMoveOffset(const QPointF& offset);

    // Scrolls a text by whole lines `line` points apart (0, the default, by the wheel's own amounts): a
    // wheel notch moves it one line, a touchpad once its swipe adds up to a line, so the text's first line
    // shown is always whole. The document's height should be whole lines too, so that its end is.
    void setLineStep(double line) { m_lineStep = line; }
    double lineStep() const { return m_lineStep; }
    // Of `pending` lines (fractions of notches and swipes gathered so far), the whole lines to move now;
    // `pending` keeps the rest.
    static int wholeLines(double& pending);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    PTScrollViewDelegate* m_delegate = nullptr;
    double m_lineStep = 0;
    double m_pendingLines = 0;
};
