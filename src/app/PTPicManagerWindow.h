#pragma once

#include "panels/ManagerWindow.h"
#include "panels/PanelWindow.h"

#include <QWidget>

class PTPicManagerViewcontroller;

// The frame manager's panel: a frameless tool window over the editor's window, filled by its controller's
// view. Shown, it has its controller rebuild the tiles; its close action asks the shell to toggle the frame
// manager, so the menu's tick follows.
class PTPicManagerWindow : public QWidget, public ManagerWindow, public PanelWindow {
    Q_OBJECT
public:
    explicit PTPicManagerWindow(QWidget* parent = nullptr);

    // The controller whose view fills the panel; the panel takes the view over. The controller must outlive
    // the panel's use of it (the shell parents it to the panel).
    void setViewcontroller(PTPicManagerViewcontroller* controller);
    PTPicManagerViewcontroller* viewcontroller() const { return m_viewcontroller; }
    PTPicManagerControl* picManagerViewController() override;

    void setIsVisible(bool visible) override;
    // Posts "ShowPicManagerNotification".
    void closeWindow() override;

private:
    PTPicManagerViewcontroller* m_viewcontroller = nullptr;
};
