#pragma once

#include <QTimer>
#include <QWidget>

// A spinning progress indicator: twelve spokes fading around a circle, turning while it runs and drawn at
// rest while it is stopped.
class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(QWidget* parent = nullptr);

    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return m_timer.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer m_timer;
    int m_step = 0;
};
