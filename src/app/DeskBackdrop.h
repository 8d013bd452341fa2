#pragma once

#include <QImage>
#include <QWidget>

// The desk the user works at: the wooden backdrop scaled to fill, and a sheet of paper lifted off the wood by
// a soft shadow. The sheet keeps the drawing's 4:3 shape at every window size and lies in the middle of the
// desk, apart from strips of it kept free for panels.
class DeskBackdrop : public QWidget {
    Q_OBJECT
public:
    explicit DeskBackdrop(QWidget* parent = nullptr);

    // The wood beside the paper: a tenth of the free height, as above and below it, or on a desk too narrow
    // for that, as little as gives the paper the desk's width, down to kNarrowestWood.
    enum class SideWood { Full, GivesWay };
    static constexpr int kNarrowestWood = 24;
    // Where the paper lies in a desk of the given size with `reserved` kept free along its edges (widget
    // coordinates): the largest 4:3 sheet that leaves a tenth of the free height above and below it, and the
    // side wood beside it.
    static QRect sheetRectFor(const QSize& desk, const QMargins& reserved = {}, SideWood wood = SideWood::GivesWay);
    QRect sheetRect() const;
    QMargins reservedMargins() const { return m_reserved; }
    void setReservedMargins(const QMargins& reserved);
    // In full screen the editor's board, narrower than the screen, holds the paper: the desk's own sheet would
    // show beside it.
    bool isSheetShown() const { return m_sheetShown; }
    void setSheetShown(bool shown);

    // The desk of `size` at `ratio` device pixels a point: `wood` scaled to cover it, and the paper at
    // `sheet` unless that is empty. The rows are cut into `strips` that are painted at once on the worker
    // threads, the calling one among them: the whole desk is painted as the window first paints.
    static QImage paint(const QImage& wood, const QSize& size, qreal ratio, const QRect& sheet, int strips);

Q_SIGNALS:
    // The sheet moved or changed size: after every resize and every change of the reserved margins.
    void sheetRectChanged(const QRect& sheet);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void dropDesk();
    void renderDesk();

    QImage m_wood;  // read at the first paint, by when a worker has decoded it ahead
    bool m_woodRead = false;
    QMargins m_reserved;
    QImage m_desk;  // wood, shadow and paper at the current size, so a repaint is a single blit; null until painted
    bool m_sheetShown = true;
};
