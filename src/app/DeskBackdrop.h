#pragma once

#include <QPixmap>
#include <QWidget>

// The desk the user works at: the wooden backdrop scaled to fill, and a sheet of paper in the middle, lifted
// off the wood by a soft shadow. The sheet keeps the drawing's 4:3 shape at every window size.
class DeskBackdrop : public QWidget {
    Q_OBJECT
public:
    explicit DeskBackdrop(QWidget* parent = nullptr);

    // Where the paper lies in a desk of the given size (widget coordinates).
    static QRect sheetRectFor(const QSize& desk);
    QRect sheetRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void renderDesk();

    QImage m_wood;
    QPixmap m_desk;  // wood, shadow and paper at the current size, so a repaint is a single blit
};
