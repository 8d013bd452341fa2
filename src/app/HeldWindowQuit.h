#pragma once

#include <QObject>
#include <QPointer>

class QAction;

// While a project file is read or pictures are imported, the windows take no input (WindowHold), and their
// menus go with them; the Quit item's key is still heard in a window so held, since a person quits whatever
// runs and the way out stops that work. Elsewhere the menu's own shortcut answers it, and a window that an
// alert stands over takes no key. Main thread.
class HeldWindowQuit : public QObject {
    Q_OBJECT
public:
    explicit HeldWindowQuit(QAction* quit, QObject* parent = nullptr);
    ~HeldWindowQuit() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QAction> m_quit;
};
