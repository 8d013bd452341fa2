#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;
class SheetWindow;

// The line of questions of one window: the window and every window that belongs to it (the editor's window
// with its side windows and managers) show one alert, chooser or confirmation at a time. A question asked
// while another is on screen waits behind it and shows once that one is answered; a question about the same
// subject as one on screen or waiting (a failure of the same file) is not asked a second time. Two questions
// on screen at once would each be modal to the same window: the newer one takes every click and key from
// the older, which can then be seen but not answered, and both fight for the keyboard.
//
// Each question is a SheetWindow, which joins the line when it is presented and leaves it when it is dismissed
// or destroyed. Main thread only.
class AlertQueue : public QObject {
    Q_OBJECT
public:
    // The queue of the window that `window` belongs to (created at the first question, it lives as long as
    // that window); questions that belong to no window share one queue of their own.
    static AlertQueue& of(const QWidget* window);

    // Puts the sheet in line, and shows it when nothing else is on screen or waiting. False, and nothing
    // happens, when another question about the sheet's subject is on screen or waiting. A sheet already in
    // line keeps its place.
    bool enqueue(SheetWindow* sheet);
    // The sheet leaves the line; when it was the one on screen, the next one shows, once the event that
    // answered it is over.
    void remove(const SheetWindow* sheet);

    // Cancels every question on screen or waiting that is about `about` (see SheetWindow::setAbout), as
    // Escape cancels it.
    void cancelAbout(const void* about);
    // Cancels every question but those whose windows are in `keep`.
    void cancelAllBut(const QList<const QWidget*>& keep = {});

    SheetWindow* shown() const;
    QList<SheetWindow*> waiting() const;
    bool contains(const SheetWindow* sheet) const;

private:
    explicit AlertQueue(QObject* parent);
    void scheduleNext();
    void showNext();
    void cancel(const QList<SheetWindow*>& sheets);

    QPointer<SheetWindow> m_shown;
    QList<QPointer<SheetWindow>> m_waiting;
    bool m_nextScheduled = false;
};
