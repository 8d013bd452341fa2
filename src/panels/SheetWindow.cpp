#include "panels/SheetWindow.h"

#include "panels/AlertQueue.h"
#include "panels/WindowIndex.h"
#include "panels/WindowManager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <utility>

SheetWindow::SheetWindow(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::FramelessWindowHint)
    , m_owner(owner)
{
    setFocusPolicy(Qt::StrongFocus);
    setWindowModality(owner ? Qt::WindowModal : Qt::NonModal);
}

QWidget* SheetWindow::ownerFor(const QWidget* asked)
{
    QWidget* askedWindow = asked ? asked->window() : nullptr;
    QWidget* mainWindow = WindowManager::sharedWindowManager().windowAtIndex(WindowIndexMain);
    if (askedWindow && askedWindow->isVisible())
        return askedWindow;
    // The main window shows at every launch; a hidden manager window may never show again.
    if (mainWindow)
        return mainWindow;
    if (askedWindow)
        return askedWindow;
    return QApplication::activeWindow();
}

QRect SheetWindow::keptInside(const QRect& frame, const QRect& area)
{
    if (area.isEmpty())
        return frame;
    const int x = std::max(area.left(), std::min(frame.left(), area.left() + area.width() - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.top() + area.height() - frame.height()));
    return QRect(QPoint(x, y), frame.size());
}

QRect SheetWindow::screenAreaOf(const QWidget* window)
{
    const QScreen* screen = window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void SheetWindow::setOwner(QWidget* owner)
{
    if (owner == m_owner || isVisible())
        return;
    if (m_owner)
        m_owner->removeEventFilter(this);
    m_owner = owner;
    setParent(owner, windowFlags());
    setWindowModality(owner ? Qt::WindowModal : Qt::NonModal);
}

void SheetWindow::setBackdrop(const QImage& picture)
{
    m_backdrop = picture;
    update();
}

bool SheetWindow::present()
{
    if (m_presented)
        return true;
    AlertQueue& queue = AlertQueue::of(m_owner);
    m_presented = true;
    m_queue = &queue;
    if (!queue.enqueue(this)) {
        m_presented = false;
        m_queue.clear();
        return false;
    }
    return true;
}

void SheetWindow::showInTurn()
{
    if (!m_presented || isVisible())
        return;
    const QWidget* mainWindow = WindowManager::sharedWindowManager().windowAtIndex(WindowIndexMain);
    if (m_owner && m_owner == mainWindow && !m_owner->isVisible()) {
        m_owner->installEventFilter(this);
        return;
    }
    showNow();
}

void SheetWindow::dismiss()
{
    m_presented = false;
    if (m_owner)
        m_owner->removeEventFilter(this);
    disconnect(qApp, &QGuiApplication::focusWindowChanged, this, &SheetWindow::focusMoved);
    const bool hadKeyboard = isActiveWindow();
    hide();
    // Answered, the question gives the keyboard back to the window it asked about, and the next question of
    // that window has its turn.
    if (hadKeyboard && m_owner && m_owner->isVisible())
        m_owner->activateWindow();
    if (const QPointer<AlertQueue> queue = std::exchange(m_queue, nullptr))
        queue->remove(this);
}

void SheetWindow::cancelQuestion()
{
    Q_EMIT cancelRequested();
    if (m_presented)
        dismiss();
}

void SheetWindow::showNow()
{
    if (!m_presented)
        return;
    Q_EMIT aboutToShow();
    show();
    raise();
    activateWindow();
    if (!focusWidget())
        setFocus(Qt::ActiveWindowFocusReason);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &SheetWindow::focusMoved, Qt::UniqueConnection);
}

void SheetWindow::focusMoved(QWindow* focus)
{
    // Another question (a modal window of its own) keeps the keyboard it was given.
    if (!isVisible() || !focus || focus == windowHandle() || focus->modality() != Qt::NonModal || !holds(focus))
        return;
    // After whatever made that window active has finished.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isVisible()) {
                raise();
                activateWindow();
            }
        },
        Qt::QueuedConnection);
}

bool SheetWindow::holds(const QWindow* window) const
{
    const auto up = [](const QWindow* w) { return w->parent() ? w->parent() : w->transientParent(); };
    QList<const QWindow*> ownerLine;
    for (const QWindow* w = m_owner ? m_owner->windowHandle() : nullptr; w; w = up(w))
        ownerLine.append(w);
    for (const QWindow* w = window; w; w = up(w)) {
        if (w != windowHandle() && ownerLine.contains(w))
            return true;
    }
    return false;
}

bool SheetWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_owner && event->type() == QEvent::Show) {
        m_owner->removeEventFilter(this);
        // After the owner's own show has run to its end (raised and made active), or it would cover the sheet.
        QMetaObject::invokeMethod(this, &SheetWindow::showNow, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void SheetWindow::closeEvent(QCloseEvent* event)
{
    // Closed without an answer, the question is cancelled: a window that only hid would leave the asker
    // waiting for an answer, and the question could not be asked again. A question already answered is
    // not cancelled after the fact.
    event->accept();
    if (!m_presented)
        return;
    const bool hadKeyboard = isActiveWindow();
    cancelQuestion();
    // The close goes on to take down the window's platform side, and the keyboard with it: the window asked
    // about takes the keyboard back once that is over.
    if (QWidget* owner = m_owner; hadKeyboard && owner) {
        QMetaObject::invokeMethod(
            owner,
            [owner] {
                if (owner->isVisible())
                    owner->activateWindow();
            },
            Qt::QueuedConnection);
    }
}

void SheetWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        Q_EMIT defaultRequested();
        return;
    case Qt::Key_Escape:
        event->accept();
        Q_EMIT cancelRequested();
        return;
    default:
        // No other key goes past the question to the window it asks about.
        event->accept();
        return;
    }
}

void SheetWindow::paintEvent(QPaintEvent*)
{
    if (m_backdrop.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(rect(), m_backdrop);
}
