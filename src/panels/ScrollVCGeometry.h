#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// The scroll container's layout and scrolling, without widgets, in y-up numbers: every frame is relative
// to the bottom-left of its parent (the container's view, the bounds view or a bar view). The content
// view's origin is (-xo, -yo): a larger xo shows more of the content's right part, a larger yo moves the
// content down and shows more of its upper part.
class ScrollVCGeometry {
public:
    static constexpr double kBarThickness = 20.0;
    static constexpr double kWheelStep = 10.0;
    // The shortest knob: a strip of thousands of tiles would otherwise show a knob under a point long, which
    // no pointer can grab.
    static constexpr double kMinKnobLength = 24.0;

    // 0 none, 1 horizontal, 2 vertical, 3 both.
    enum ScrollBarType { ScrollBarNone = 0, ScrollBarHorizontal = 1, ScrollBarVertical = 2, ScrollBarBoth = 3 };

    ScrollVCGeometry();

    // The container's view was resized: the layout runs again with the content size last asked for.
    void setViewSize(const QSizeF& size);
    QSizeF viewSize() const { return m_viewSize; }

    void setContentSize(const QSizeF& size);
    QSizeF contentSize() const { return m_contentFrame.size(); }
    float scrollValue() const;
    void setScrollValue(float value);

    QPointF contentOffset() const;
    void setContentOffset(const QPointF& point);
    // The full layout for a wanted content origin and size.
    void updateContentViewFrame(const QRectF& wanted);
    // x read as a content origin (0 or below), y as an offset (0 or above); answers the new origin.
    QPointF updateContentViewFrameOrigin(const QPointF& point);
    void updateScrollBarViewEnableH(bool enableH, bool enableV);
    // (exH, exV): the content size minus the visible size.
    QSizeF sizeOffset() const;
    double horizontalWidth() const;
    double verticalHeight() const;
    void scrollMove(const QPointF& delta);
    // A wheel turn in notches (positive y: the wheel turned away from the user).
    void scrollWheel(const QPointF& notches);

    void setHorizontalValue(double value);
    void setVerticalValue(double value);
    QPointF horizontalScrollBarMove(const QPointF& delta);
    QPointF verticalScrollBarMove(const QPointF& delta);
    bool isHorizontalBarMoveWithBeginPoint(const QPointF& point);
    bool isVerticalBarMoveWithBeginPoint(const QPointF& point);
    // The three phases of a knob drag, with points in the container's view.
    void scrollBarBeginMoveWithPoint(const QPointF& point);
    void scrollBarMoveWithPoint(const QPointF& point);
    void scrollBarEndMoveWithPoint(const QPointF& point);
    // Ends a knob drag where the knob stands.
    void scrollBarEndMove() { scrollBarEndMoveWithPoint(m_prePoint); }

    int type() const { return m_type; }
    double horizontalValue() const { return m_horizontalValue; }
    double verticalValue() const { return m_verticalValue; }
    bool isScroll() const { return m_isScroll; }
    bool isHScroll() const { return m_isHScroll; }
    bool isVScroll() const { return m_isVScroll; }
    bool horizontalBarShown() const { return m_type == ScrollBarHorizontal || m_type == ScrollBarBoth; }
    bool verticalBarShown() const { return m_type == ScrollBarVertical || m_type == ScrollBarBoth; }

    // In the container's view.
    QRectF boundsFrame() const { return m_boundsFrame; }
    QRectF horizontalBarFrame() const { return m_horizontalBarFrame; }
    QRectF verticalBarFrame() const { return m_verticalBarFrame; }
    // In the bounds view.
    QRectF contentFrame() const { return m_contentFrame; }
    // In their bar views.
    QRectF horizontalKnobFrame() const { return m_horizontalKnobFrame; }
    QRectF verticalKnobFrame() const { return m_verticalKnobFrame; }

private:
    double xo() const { return -m_contentFrame.x(); }
    double yo() const { return -m_contentFrame.y(); }

    QSizeF m_viewSize;
    QSizeF m_wantedContentSize;
    int m_type = ScrollBarNone;
    QRectF m_boundsFrame;
    QRectF m_contentFrame;
    QRectF m_horizontalBarFrame;
    QRectF m_verticalBarFrame;
    QRectF m_horizontalKnobFrame;
    QRectF m_verticalKnobFrame;
    double m_horizontalValue = 0;
    double m_verticalValue = 0;
    QPointF m_prePoint;
    bool m_isHScroll = false;
    bool m_isVScroll = false;
    bool m_isScroll = false;
};
