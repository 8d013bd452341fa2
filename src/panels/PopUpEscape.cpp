#include "panels/PopUpEscape.h"

#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace PopUpEscape {

namespace {

// One filter on the application hears every Escape at the window it reaches, before the window's widgets.
class EscapeFilter : public QObject {
public:
    explicit EscapeFilter(QObject* parent)
        : QObject(parent)
    {
        qApp->installEventFilter(this);
    }

    void add(QWidget* popUp, std::function<void()> close)
    {
        m_popUps.removeIf([](const Entry& entry) { return entry.popUp.isNull(); });
        m_popUps.append({popUp, std::move(close)});
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !qobject_cast<QWindow*>(watched))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        const auto shownHere = [watched](const QWidget* popUp) {
            return popUp && popUp->isVisible() && popUp->window()->windowHandle() == watched;
        };
        QList<Entry> shown;
        for (const Entry& entry : std::as_const(m_popUps)) {
            if (shownHere(entry.popUp))
                shown.append(entry);
        }
        // One closing may close or remove another (a panel that closes its manager).
        for (const Entry& entry : std::as_const(shown)) {
            if (shownHere(entry.popUp))
                entry.close();
        }
        return !shown.isEmpty();
    }

private:
    struct Entry {
        QPointer<QWidget> popUp;
        std::function<void()> close;
    };
    QList<Entry> m_popUps;
};

}  // namespace

void add(QWidget* popUp, std::function<void()> close)
{
    // Made with the application and gone with it.
    static QPointer<EscapeFilter> filter;
    if (!filter)
        filter = new EscapeFilter(qApp);
    filter->add(popUp, std::move(close));
}

}  // namespace PopUpEscape
