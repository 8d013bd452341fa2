#pragma once

#include "panels/PanelWindow.h"

#include <QPointer>
#include <QWidget>

class PanelViewController;

// A floating panel's window (the navigator's, the layer panel's): frameless, transparent and over the
// editor's window and filled by its controller's view. Closed by its close action or by the user through
// the window system (as Alt+F4 does), it asks the window registry to hide it through
// "WindowShouldHiddenNotification" with itself as the notice's object; the editor shows it again where it
// places it. The program's own closes (a quit closes every window) close it as any window. Main thread
// only.
class PTWindow : public QWidget, public PanelWindow {
    Q_OBJECT

public:
    explicit PTWindow(QWidget* parent = nullptr);

    // The controller and its view, which fills the window (handed over as the controller makes it); the
    // window takes the view over.
    void setViewcontroller(PanelViewController* controller, QWidget* view);
    PanelViewController* viewcontroller() const { return m_viewcontroller; }

    // Showing has the controller load its view first.
    void setIsVisible(bool visible);
    // Posts "WindowShouldHiddenNotification" with this window.
    void closeWindow() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<PanelViewController> m_viewcontroller;
};
