#pragma once

#include <QString>
#include <QWidget>

class RollViewDelegate;

// The page roller: a small wheel that turns pages one at a time and shows "%03d/%03d" of the current page
// and the page count. Its turning (drag, wheel, buttons) is the roller's own interface, still to come;
// the label is kept here. Its frame is also the area in which the desk ignores the scroll wheel.
class RollView : public QWidget {
    Q_OBJECT

public:
    explicit RollView(QWidget* parent = nullptr);

    virtual void setCurFrame(quint64 page);
    virtual void setMaxFrame(quint64 count);
    quint64 curFrame() const { return m_curFrame; }
    quint64 maxFrame() const { return m_maxFrame; }
    QString labelText() const;

    RollViewDelegate* delegate() const { return m_delegate; }
    // Not owned; the owner clears it before it goes away.
    void setDelegate(RollViewDelegate* delegate) { m_delegate = delegate; }

private:
    RollViewDelegate* m_delegate = nullptr;
    quint64 m_curFrame = 0;
    quint64 m_maxFrame = 0;
};
