#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QLabel;
class QVariantAnimation;
class QWidget;

// The short status line over the canvas: it fades in, holds, and fades out, text and box together. A new
// line within the hold replaces the text and holds again from its own start. Main thread only.
class EditorToast : public QObject {
    Q_OBJECT

public:
    static constexpr int kFadeInMsec = 200;
    static constexpr int kHoldMsec = 600;
    static constexpr int kFadeOutMsec = 1000;

    // The line lies at the top of `canvasView`, above everything in it, and never takes a press.
    explicit EditorToast(QWidget* canvasView);

    // Shows the line for the hold, then stops it.
    void showAlertWithTitle(const QString& title);
    void beginAlertWithTitle(const QString& title);
    void stopAlert();

    // What is left of the hold of the line shown; -1 once it has stopped.
    int remainingHoldMsec() const { return m_stopTimer.remainingTime(); }
    QWidget* alertView() const { return m_alertView; }
    QLabel* alertTF() const { return m_alertTF; }

private:
    void fade(double from, double to, int msec);

    QWidget* m_alertView = nullptr;
    QLabel* m_alertTF = nullptr;
    QVariantAnimation* m_fade = nullptr;
    QTimer m_stopTimer;
};
