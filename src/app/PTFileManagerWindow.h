#pragma once

#include "panels/ManagerWindow.h"
#include "panels/PanelWindow.h"

#include <QPointer>
#include <QWidget>

class PTFileManagerControl;

// The project manager's panel: a frameless tool window over the editor's window, filled by its controller's
// view. Its close action asks the shell to toggle the project manager, so the menu's tick follows.
class PTFileManagerWindow : public QWidget, public ManagerWindow, public PanelWindow {
    Q_OBJECT
public:
    explicit PTFileManagerWindow(QWidget* parent = nullptr);

    // The controller and the view that fills the panel; the panel takes the view over. The controller must
    // outlive the panel's use of it (the shell parents it to the panel).
    void setViewcontroller(PTFileManagerControl* controller, QWidget* view);
    PTFileManagerControl* fileManagerViewController() override { return m_viewcontroller; }
    void setIsVisible(bool visible) override;

    // Posts "ShowFileManagerNotification".
    void closeWindow() override;
    // The window it is kept above, as a tool window of that window is, without being among its widgets.
    void setTransientParent(QWidget* owner) { m_owner = owner; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    PTFileManagerControl* m_viewcontroller = nullptr;
    QPointer<QWidget> m_owner;
};
