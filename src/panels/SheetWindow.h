#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

// The frameless window of a question the application asks: an alert, or a chooser laid over the desk. It
// belongs to the window it asks about (its owner) and is modal to it, so that while it is open the owner, and
// the side windows that stand around the owner, take no key, click or menu command that could change what the
// question is about; the window manager keeps it above its owner. It takes the keyboard when it shows, and
// takes it back when one of the windows it holds is made active (a click on the desk, the program's own
// placing of its side windows): Return and Enter ask for its default answer, Escape for its cancel, and so
// does a close of the window (the window manager's close button or key), so that whoever asked hears of it.
//
// A sheet over the application's main window before that window is on screen (an alert raised while the
// program starts) waits for it to show; a sheet without an owner shows as a window of its own. Main thread
// only.
class SheetWindow : public QWidget {
    Q_OBJECT
public:
    explicit SheetWindow(QWidget* owner);

    // The window a question about `asked` belongs to: that window when it shows, else the application's main
    // window (shown, or still to show at launch), else the window of `asked` as it is, else the active window;
    // null when there is none. `asked` may be any widget of the window.
    static QWidget* ownerFor(const QWidget* asked);
    // `frame` moved (not resized, unless it is larger) so that it lies inside `area`.
    static QRect keptInside(const QRect& frame, const QRect& area);
    // The usable area of the screen that holds `window` (the primary screen's without one).
    static QRect screenAreaOf(const QWidget* window);

    QWidget* owner() const { return m_owner; }
    // Hands the sheet to another owner; only while it is hidden.
    void setOwner(QWidget* owner);
    // A still picture of what the sheet covers, drawn under its content: without a compositing window
    // manager a transparent part of a window shows black, so a sheet over the desk shows the desk this way.
    void setBackdrop(const QImage& picture);

    // Shows, raises and activates the sheet, once its owner shows. Nothing when it is shown already.
    void present();
    // Shown, or waiting for its owner to show.
    bool isPresented() const { return m_presented; }
    // Hides the sheet and stops waiting for the owner.
    void dismiss();

Q_SIGNALS:
    // Just before it shows, its owner on screen.
    void aboutToShow();
    void defaultRequested();
    void cancelRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showNow();
    // The keyboard went to `focus`: a window this sheet holds gives it back.
    void focusMoved(QWindow* focus);
    // Whether `window` is one that this sheet holds: its owner, a window that belongs to the owner or one the
    // owner belongs to.
    bool holds(const QWindow* window) const;

    QPointer<QWidget> m_owner;
    QImage m_backdrop;
    bool m_presented = false;
};
