#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QKeyEvent;
class QWheelEvent;
class QWidget;

// The desk's local key-down monitor and its wheel: every key press of the application is offered once, at
// the top-level window it reaches and before that window's widgets see it, to the key handler, which
// consumes it by answering true; the wheel turns that the desk's view receives (those its children did not
// take) go to the wheel handler. Watches from creation to destruction. Main thread only.
class DeskInputMonitor : public QObject {
    Q_OBJECT

public:
    // The window is the top-level widget the key was typed into, null when it reaches none.
    using KeyHandler = std::function<bool(QKeyEvent* event, QWidget* window)>;
    using WheelHandler = std::function<void(QWheelEvent* event)>;

    DeskInputMonitor(QWidget* deskView, KeyHandler keyHandler, WheelHandler wheelHandler, QObject* parent = nullptr);
    ~DeskInputMonitor() override;

    // The top-level widget an event on its way to `receiver` (a window, or a widget) reaches; null for none.
    static QWidget* windowOf(QObject* receiver);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_deskView;
    KeyHandler m_keyHandler;
    WheelHandler m_wheelHandler;
};
