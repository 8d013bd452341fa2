#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

class AlertQueue;

// The frameless window of a question the application asks: an alert, or a chooser laid over the desk. It
// belongs to the window it asks about (its owner) and is modal to it, so that while it is open the owner, and
// the side windows that stand around the owner, take no key, click or menu command that could change what the
// question is about; the window manager keeps it above its owner. It takes the keyboard when it shows, and
// takes it back when one of the windows it holds is made active (a click on the desk, the program's own
// placing of its side windows): Return and Enter ask for its default answer, Escape for its cancel, and so
// does a close of the window (the window manager's close button or key), so that whoever asked hears of it.
//
// Questions of one window show one at a time (AlertQueue): a sheet presented while another of its window is
// open waits for that one to be answered. A sheet over the application's main window before that window is on
// screen (an alert raised while the program starts) waits for it to show; a sheet without an owner shows as a
// window of its own. Main thread only.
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

    // What the question is about, when another question about the same would only repeat it (a failed
    // write of one file): while one such sheet is on screen or waiting, another is not presented. Empty for
    // none; set before presenting.
    QString subject() const { return m_subject; }
    void setSubject(const QString& subject) { m_subject = subject; }
    // Whom the question concerns, compared by address only (the project a page question asks about): the
    // queue cancels every question about it when it goes (AlertQueue::cancelAbout). Null for none.
    const void* about() const { return m_about; }
    void setAbout(const void* about) { m_about = about; }

    // Puts the sheet in its window's line of questions: it shows, raises and takes the keyboard once its
    // owner shows and no other question of that window is open. Nothing when it is in line already. False,
    // and nothing shows, when a question about the same subject is open or waiting.
    bool present();
    // In line: shown, or waiting for its turn or for its owner to show.
    bool isPresented() const { return m_presented; }
    // Hides the sheet and takes it out of the line; the next question shows.
    void dismiss();
    // Cancels the question as a close of its window does: whoever asked hears cancelRequested, and the sheet
    // leaves the line even when nobody listens.
    void cancelQuestion();
    // The queue's call when the sheet's turn has come.
    void showInTurn();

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
    QPointer<AlertQueue> m_queue;
    QImage m_backdrop;
    QString m_subject;
    const void* m_about = nullptr;
    bool m_presented = false;
};
