#pragma once

#include <QScrollBar>

// A scroll bar that draws nothing and takes no room: a scroll area given one shows no bar, and its content
// keeps the whole area, though it still scrolls. Main thread only.
class PTScroller : public QScrollBar {
    Q_OBJECT

public:
    using QScrollBar::QScrollBar;

    QSize sizeHint() const override { return {0, 0}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
