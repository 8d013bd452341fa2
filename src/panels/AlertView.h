#pragma once

#include <QObject>
#include <QPointer>
#include <QPointF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class LXButton;
class QLabel;
class QWidget;
class SheetWindow;

// The application's one message and confirmation alert: a title, a message and one or two buttons in a
// frameless, transparent window over the window it speaks for. OK performs the caller's operation on the
// caller's object; either button closes the alert.
//
// The alert is modal to that window and kept above it: until it is answered, neither that window nor the side
// windows around it take a key, a click or a menu command, so nothing changes what it asks about. Return or
// Enter presses its default button (OK, or the one button of an alert that only informs); Escape cancels.
// Alerts of one window show one at a time (AlertQueue): an alert shown while another is open waits for its
// turn, and one about the subject of an alert open or waiting is not shown at all.
//
// Lifetime: the alert keeps itself alive while it is on screen and lets go when it closes. A caller that
// only wants to tell the user something shows it and forgets it; a caller that shows the same alert again
// keeps the shared pointer and may show it any number of times. Main thread only.
class AlertView : public QObject, public std::enable_shared_from_this<AlertView> {
    Q_OBJECT
public:
    // What OK performs, with the alert as its one argument.
    using Selector = std::function<void(AlertView&)>;

    // Every text arrives already localised. An empty button title hides that button; at least one is given
    // (a caller that only informs passes its one title as the cancel title). The selector runs only while
    // the delegate still exists; a null delegate or an empty selector makes OK only close the alert.
    static std::shared_ptr<AlertView> alertViewWithTitle(const QString& title, const QString& message,
                                                         const QString& cancelButton, const QString& okButton,
                                                         QObject* delegate, Selector selector);
    ~AlertView() override;

    // Over the application's main window (centred on the primary screen without one).
    void show();
    // Centred on a point in screen coordinates, y-up from the bottom of the primary screen, over the main
    // window. The window is made at the first show; a later show reuses it where it first appeared.
    void showInPosition(const QPointF& point);
    // Centred on the window of `window`, the one it speaks for (the usual caller passes its own widget). An
    // alert whose window is not on screen yet shows as soon as that window does.
    void showOverWindow(const QWidget* window);
    // On screen.
    bool isShown() const;
    // On screen, or waiting for its turn or for its window.
    bool isPresented() const;

    // What the alert tells about (see SheetWindow::setSubject): an alert shown while one about the same
    // subject is open or waiting is closed at once, unshown. Set before the first show.
    QString subject() const { return m_subject; }
    void setSubject(const QString& v) { m_subject = v; }
    // Whom the question concerns (see SheetWindow::setAbout): cancelled when the queue of its window cancels
    // the questions about it. Set before the first show.
    const void* about() const { return m_about; }
    void setAbout(const void* v) { m_about = v; }

    // The buttons' actions; the sender is the button.
    void ok(LXButton* sender);
    void cancel(LXButton* sender);

    // The texts are those the alert has when it first shows: a change made while it waits for its turn is
    // shown, a later one is not.
    QString titleStr() const { return m_titleStr; }
    void setTitleStr(const QString& v) { m_titleStr = v; }
    QString message() const { return m_message; }
    void setMessage(const QString& v) { m_message = v; }
    QString cancelBtnTitle() const { return m_cancelBtnTitle; }
    void setCancelBtnTitle(const QString& v) { m_cancelBtnTitle = v; }
    QString okBtnTitle() const { return m_okBtnTitle; }
    void setOkBtnTitle(const QString& v) { m_okBtnTitle = v; }
    QObject* delegate() const { return m_delegate; }
    void setDelegate(QObject* v) { m_delegate = v; }
    const Selector& selector() const { return m_selector; }
    void setSelector(Selector v) { m_selector = std::move(v); }

    // Null until the first show (an alert waiting for its turn has a window, but no view yet).
    QWidget* view() const;
    QWidget* window() const;
    LXButton* okBtn() const;
    LXButton* cancelBtn() const;
    // The button that Return and Enter press.
    LXButton* defaultBtn() const;

Q_SIGNALS:
    // Answered by either button, cancelled, not shown for a subject already told, or gone with the window it
    // spoke for.
    void closed();

private:
    AlertView(const QString& title, const QString& message, const QString& cancelButton, const QString& okButton,
              QObject* delegate, Selector selector);
    void loadView();
    // Makes the view and shapes the window to it, once.
    void load();
    void present(QWidget* owner, std::optional<QPointF> centre);
    // Where the window first appears: on the point asked for, or over its owner; inside the owner's screen.
    void place();
    void close();

    // The parts live in the window, which its owner may take with it.
    QPointer<QLabel> m_titleTF;
    QString m_titleStr;
    QPointer<QLabel> m_messageTF;
    QString m_message;
    QPointer<LXButton> m_cancelBtn;
    QString m_cancelBtnTitle;
    QPointer<LXButton> m_okBtn;
    QString m_okBtnTitle;
    Selector m_selector;
    QPointer<QObject> m_delegate;
    QPointer<SheetWindow> m_window;
    QPointer<QWidget> m_view;
    std::optional<QPointF> m_centre;
    QString m_subject;
    const void* m_about = nullptr;
    bool m_placed = false;
    // Held while on screen, so that an alert nobody else keeps lives until it closes. ok() and cancel()
    // touch nothing of the alert after close(), which may end it.
    std::shared_ptr<AlertView> m_selfWhileShown;
};
