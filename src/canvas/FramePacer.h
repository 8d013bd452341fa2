#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

class QWidget;

// Has a view follow its gesture at most once a display frame of the screen the view is on (GesturePace says
// when). The follow reports whether it showed a gesture under way: only then does the next request wait for the
// rest of the frame. Main thread only.
class FramePacer : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    FramePacer(QWidget* view, std::function<bool()> follow, QObject* parent = nullptr);

    // Follows now, or once a frame has passed since a follow that showed a gesture.
    void request();
    // Follows now.
    void followNow();
    // Forgets a request: the caller has brought the view up to date itself.
    void cancel() { m_timer.stop(); }
    bool pending() const { return m_timer.isActive(); }
    // The clock the frames are counted on (the system's steady clock unless a test drives its own); an empty
    // clock restores the system's.
    void setClock(Clock clock);

private:
    QPointer<QWidget> m_view;
    std::function<bool()> m_follow;
    QTimer m_timer;
    Clock m_clock;
    std::optional<std::chrono::steady_clock::time_point> m_lastFollow;
    bool m_paced = false;
};
