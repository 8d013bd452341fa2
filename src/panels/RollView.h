#pragma once

#include "panels/RollViewDelegate.h"

#include <QPointF>
#include <QString>
#include <QWidget>

#include <optional>

class ImageButton;
class ImageView;
class QLabel;

// The page roller: a small wheel that turns pages one at a time, like the wheel of a flip book. A drag up
// by more than 10 points turns one page back on release, down one forward; the scroll wheel and the two
// step buttons turn one page each. It moves no page itself: it reports each turn to its delegate. It shows
// "%03d/%03d" of the current page and the page count, and its wheel turning back, standing or forward. Its
// frame is also the area in which the desk ignores the scroll wheel. Main thread only.
class RollView : public QWidget {
    Q_OBJECT

public:
    // Narrow enough to stand between the desk's first and last page buttons.
    static constexpr int kWidth = 60;
    static constexpr int kHeight = 64;

    explicit RollView(QWidget* parent = nullptr);

    virtual void setCurFrame(quint64 page);
    virtual void setMaxFrame(quint64 count);
    quint64 curFrame() const { return m_curFrame; }
    quint64 maxFrame() const { return m_maxFrame; }
    QString labelText() const;

    // The wheel's image for a direction (standing for any other value).
    void updateRollStatus(RollStatus status);
    RollStatus rollStatus() const { return m_rollStatus; }
    // A completed turn: the wheel stands again, then the delegate hears of one page back or forward.
    void rollBack();
    void rollForward();

    ImageButton* rollBackBtn() const { return m_rollBackBtn; }
    ImageButton* rollForwardBtn() const { return m_rollForwardBtn; }

    RollViewDelegate* delegate() const { return m_delegate; }
    // Not owned; the owner clears it before it goes away.
    void setDelegate(RollViewDelegate* delegate) { m_delegate = delegate; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // A disabled roller's wheel fades as its buttons do.
    void changeEvent(QEvent* event) override;

private:
    void updateFrameInfo();
    void roll(RollStatus status);
    // How far the pointer went up from the press, in window points; none without a press.
    std::optional<qreal> rise(const QMouseEvent* event) const;

    RollViewDelegate* m_delegate = nullptr;
    quint64 m_curFrame = 0;
    quint64 m_maxFrame = 0;
    RollStatus m_rollStatus = RollStatusIdle;
    // Where the current press began, in window coordinates.
    std::optional<QPointF> m_startPoint;
    // The wheel's turn not yet spent on a page, in notches of the classic wheel.
    qreal m_wheelLines = 0;
    QLabel* m_pageTF = nullptr;
    ImageView* m_rollStatusIV = nullptr;
    ImageButton* m_rollBackBtn = nullptr;
    ImageButton* m_rollForwardBtn = nullptr;
};
