/*
 * Counts the events of one type that reach a watched object, and also unions the regions of paint
 * events. This lets a test check how often, and where, a widget repainted; reset clears both.
 */
#pragma once

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>

// Records the events of one type that reach a watched object after the application's filters.
class EventSpy : public QObject {
public:
    EventSpy(QObject* watched, QEvent::Type type)
        : m_type(type)
    {
        watched->installEventFilter(this);
    }
    int count() const { return m_count; }
    QRegion paintedRegion() const { return m_region; }
    void reset()
    {
        m_count = 0;
        m_region = QRegion();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type) {
            ++m_count;
            if (event->type() == QEvent::Paint)
                m_region += static_cast<QPaintEvent*>(event)->region();
        }
        // Returning false lets every event continue on to the watched object.
        return false;
    }

private:
    QEvent::Type m_type;
    int m_count = 0;
    QRegion m_region;
};
