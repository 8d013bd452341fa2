/*
 * Decides, on each request, whether the view follows its gesture now or on a one-shot timer.
 * GesturePace gives the wait from three things: whether the last follow showed a gesture, the time
 * since that follow, and the frame length of the view's screen. followNow records when it ran and
 * what the follow reported, for the next request.
 */
#include "canvas/FramePacer.h"

#include "canvas/GesturePace.h"

#include <QScreen>
#include <QWidget>

FramePacer::FramePacer(QWidget* view, std::function<bool()> follow, QObject* parent)
    : QObject(parent)
    , m_view(view)
    , m_follow(std::move(follow))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FramePacer::followNow);
    // The member clock starts empty, so the steady clock is installed here.
    setClock({});
}

void FramePacer::setClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); });
}

void FramePacer::request()
{
    const qint64 sinceMs =
        m_lastFollow ? std::chrono::duration_cast<std::chrono::milliseconds>(m_clock() - *m_lastFollow).count() : 0;
    // A view that is gone or has no screen passes rate 0, which counts as 60 Hz.
    const QScreen* screen = m_view ? m_view->screen() : nullptr;
    const int wait =
        GesturePace::waitMs({m_paced, sinceMs, GesturePace::frameMs(screen ? screen->refreshRate() : 0)});
    // A timer already running is kept, so every request inside one frame ends in that single
    // follow.
    if (wait == 0)
        followNow();
    else if (!m_timer.isActive())
        m_timer.start(wait);
}

void FramePacer::followNow()
{
    // Stopping here keeps a direct follow from being followed again by a timer already set.
    m_timer.stop();
    m_lastFollow = m_clock();
    m_paced = m_follow();
}
