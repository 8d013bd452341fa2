#pragma once

#include <QMainWindow>
#include <QMargins>

#include <memory>

class DeskBackdrop;
class DesktopViewController;
class PTDataModel;
class PTUndoManager;
class Quartz2DDrawView;

// The editor's window: the desk with the editor's canvas stack on its sheet of paper and the desk's controls
// beside it, under the main menu. Its size follows the zoom degree (1280 x 750 times the degree, centred on the
// screen with the window manager's frame inside it); made, it takes the smallest degree the screen allows and
// records the limits in the editor's session. It keeps the Window menu's ticks and the undo and redo items in
// step with the shell's notices. The launch binds the current project to its editor.
class PTMainWindow : public QMainWindow {
    Q_OBJECT
public:
    PTMainWindow(PTDataModel& model, PTUndoManager& undoManager, QWidget* parent = nullptr);
    // The editor goes first: it stores a pending change and takes its views with it.
    ~PTMainWindow() override;

    DeskBackdrop* desk() const { return m_desk; }
    DesktopViewController* editor() const { return m_editor.get(); }
    Quartz2DDrawView* drawView() const;

    // Where the editor's view and the sheet of paper stand on a desk of `desk` size (widget coordinates) whose
    // sides `room` are taken by side windows: the view leaves those strips, the sheet lies in the rest with
    // the wood for the editor's columns beside it (`reserved`, the backdrop's margins). The swatch bar stands
    // beside the tools, or under them where beside them it would leave the paper narrower than the narrowest
    // (a small screen with side windows out).
    struct DeskPlaces {
        QRect view;
        QRect sheet;
        bool swatchesUnderTools = false;
        QMargins reserved;
    };
    static DeskPlaces deskPlaces(const QSize& desk, const QMargins& room);

    // Zooms the window to a degree within the session's limits; false, changing nothing, outside them or
    // within 0.0001 of the current degree. Posts "MainwindowDidZoomNotification" after a change.
    bool setZoomDegree(float degree);
    // Closes the side window that holds `sender` the way of its kind (a floating panel also stops being
    // kept over this window until the editor places it again); nothing for this window, or a window of
    // another kind. No control of the program is wired to it.
    void closeChildWindow(QWidget* sender);

Q_SIGNALS:
    // Once the window manager's frame is known the limits are taken again from what the client can have.
    void zoomLimitsChanged();

protected:
    bool event(QEvent* event) override;

private:
    void loadView();
    // Takes the zoom limits from the screen less the window's frame (`margins`), the smallest degree, and centres the
    // framed window.
    void fitToScreen(const QMargins& margins);
    // The window manager's title bar and borders around the client area; none until it has framed the window.
    QMargins windowFrameMargins() const;
    void loadNotifications();
    static void tickWindowItem(qint64 tag, bool shown);
    void layOutDesk(const QRect& sheet);
    // The smallest window whose desk has a sheet tall enough for the editor's columns beside it.
    QSize wholeDeskSize() const;
    // The smallest window that holds every control of the desk whole, the columns taller than the sheet.
    QSize smallestDeskSize() const;
    // The size the window takes at least when it is fitted to the screen: the whole desk's where the screen
    // (`screen` less the frame's `margins`) holds it, as much of it as the screen holds otherwise.
    QSize roomiestDeskSize(const QRect& screen, const QMargins& margins) const;
    // The usable area of the window's screen; empty without a screen.
    QRect screenArea() const;

    DeskBackdrop* m_desk = nullptr;
    std::unique_ptr<DesktopViewController> m_editor;
    QMargins m_fittedMargins;
    bool m_refitted = false;
    // The strips along the desk's sides that side windows stand over (the editor's sideRoom()).
    QMargins m_sideRoom;
};
