#pragma once

#include <QEvent>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

// Hands the application's input events of chosen types to registered targets before any window sees them.
// A registration names a target, optionally the one window it listens to, the event type and an operation
// (a name and the handler that performs it). The registrations of a type are asked from the last made to
// the first; a handler answering false consumes the event and ends the walk. A registration without a
// window hears every window. Registrations go with their target. Main thread only.
class ShortcutKeyManager : public QObject {
    Q_OBJECT
public:
    // True lets the event go on; false consumes it.
    using Handler = std::function<bool(QEvent* event)>;

    static ShortcutKeyManager& sharedKeyManager();
    // Ends the shared manager: the next sharedKeyManager() makes a new one.
    static void releaseKeyManager();

    ShortcutKeyManager();
    ~ShortcutKeyManager() override;

    // Starts (again, with no registrations) or stops watching the application's events.
    void initLocalMonitor();
    void removeLocalMonitor();

    void addTarget(QObject* target, QWidget* window, uint mask, const QString& selector, Handler handler);
    // Asks the registrations of `mask` about an event that reaches `window` (null when it reaches none);
    // true when the event goes on.
    bool postEvent(QEvent* event, const QWidget* window, uint mask);

    // Removes the target's registrations of any window and type.
    void removeTarget(QObject* target);
    // Of that window only (any, for null), of any type.
    void removeTarget(QObject* target, QWidget* window);
    // Of that window (any, for null) and type.
    void removeTarget(QObject* target, QWidget* window, uint mask);
    // Of that window (any, for null), type and operation (any, for empty).
    void removeTarget(QObject* target, QWidget* window, uint mask, const QString& selector);

    qsizetype registrationCount() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ShortcutRegistration {
        QPointer<QObject> target;
        QPointer<QWidget> window;
        bool anyWindow = true;
        QString selector;
        Handler handler;
    };
    void removeMatching(QObject* target, QWidget* window, const uint* mask, const QString& selector);

    // By event type, in the order made.
    QHash<uint, QList<ShortcutRegistration>> m_masks;
    bool m_monitoring = false;
};
