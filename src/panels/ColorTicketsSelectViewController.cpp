/*
 * Runs the shared palette list: a card built lazily by loadView, with a scroll area of one row per
 * saved palette (five at least, empty ones at index -1) and the add row last. As the rows'
 * delegate it turns a press on an empty row into a new palette of the current colours, a press on
 * a palette into loading it, and a confirmed deletion into its removal and a renumbering, saving
 * the preferences each time. A pick or deletion starts a single-shot timer to disapper, which the
 * close button and Escape also reach. In full screen the card drags within its superview.
 */
#include "panels/ColorTicketsSelectViewController.h"

#include "canvas/MoveView.h"
#include "model/ExtenDataModel.h"
#include "panels/ColorTicketsItem.h"
#include "panels/ColorTicketsSelectViewControllerDelegate.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "panels/PopUpCursor.h"
#include "panels/PopUpEscape.h"
#include "platform/Resources.h"
#include "platform/SpecGeometry.h"

#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>

#include <algorithm>

namespace {

constexpr QSizeF kListSize(212, 196);
// y-up in the list. Opened from the full-screen bar, the list keeps a band over its rows for its close
// button, clear of the scroll bar's arrow.
constexpr QRectF kScrollFrame(8, 8, 196, 180);
constexpr QRectF kFullScreenScrollFrame(8, 8, 196, 156);
constexpr QRectF kCloseFrame(186, 170, 20, 20);
// The list shows at least this many palette rows, empty ones included, so a deletion below it
// reuses a row rather than removing it.
constexpr qint64 kMinimumRows = 5;
constexpr double kAfterPickSeconds = 3.0;
constexpr double kCursorMargin = 35;

void place(QWidget* view, const QRectF& frame)
{
    view->setGeometry(SpecGeometry::toQt(frame, kListSize.height()).toRect());
}

}  // namespace

ColorTicketsSelectViewController& ColorTicketsSelectViewController::sharedColorTicketsViewController()
{
    // Kept for the run: a static object would outlive the application and the widgets it holds.
    static auto* controller = new ColorTicketsSelectViewController;
    return *controller;
}

ColorTicketsSelectViewController::ColorTicketsSelectViewController(QObject* parent)
    : PanelViewController(tr("Palette list"), parent)
{
    m_hiddenTimer.setSingleShot(true);
    connect(&m_hiddenTimer, &QTimer::timeout, this, &ColorTicketsSelectViewController::disapper);
}

void ColorTicketsSelectViewController::setPreferences(ExtenDataModel* preferences)
{
    // The same preferences change nothing; before the card exists only the pointer is kept, and
    // loadView builds the rows from it.
    if (preferences == m_preferences)
        return;
    m_preferences = preferences;
    if (!m_listView)
        return;
    // Every row shows the old preferences: all are made again.
    qDeleteAll(m_ticketsArray);
    delete m_addItem;
    loadData();
    reloadData();
}

QWidget* ColorTicketsSelectViewController::loadView()
{
    auto* list = new MoveView;
    list->setObjectName(QStringLiteral("colorTicketsView"));
    list->setMoveDelegate(this);
    list->createTrackingArea();
    list->setFixedSize(kListSize.toSize());
    auto* background = new ImageView(list);
    background->setImage(Resources::image(QStringLiteral("swatches_list_bg.png")));
    background->setGeometry(list->rect());
    m_scrollView = new QScrollArea(list);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->viewport()->setAutoFillBackground(false);
    m_documentView = new QWidget;
    m_scrollView->setWidget(m_documentView);
    // The card shows through: the scroll area would otherwise paint its document and viewport.
    m_documentView->setAutoFillBackground(false);
    const QImage closeImage = Resources::image(QStringLiteral("swatches_close.png"));
    m_closeBtn = new ImageButton(closeImage, closeImage, list);
    m_closeBtn->setObjectName(QStringLiteral("closeBtn"));
    m_closeBtn->setToolTip(tr("Close"));
    m_closeBtn->setAccessibleName(tr("Close the palette list"));
    place(m_closeBtn, kCloseFrame);
    connect(m_closeBtn, &QAbstractButton::clicked, this, [this] { closeSwatches(false); });
    // Guarded, so an Escape that comes after the controller is gone does nothing.
    PopUpEscape::add(list, [controller = QPointer(this)] {
        if (controller)
            controller->closeSwatches(false);
    });
    m_listView = list;
    layOutFor(m_isFullScreen);
    loadData();
    reloadData();
    return list;
}

ColorTicketsItem* ColorTicketsSelectViewController::makeItem(qint64 index)
{
    // Rows belong to the scroll area's document, so they scroll and are deleted with it; each
    // reports to this controller.
    ColorTicketsItem* item = ColorTicketsItem::itemWithIndex(index, m_preferences, m_documentView);
    item->setDelegate(this);
    return item;
}

void ColorTicketsSelectViewController::loadData()
{
    m_ticketsArray.clear();
    m_addItem = makeItem(-1);
    m_addItem->setObjectName(QStringLiteral("addItem"));
    m_addItem->setbackgroundImage(Resources::image(QStringLiteral("add_swatches.png")));
    const qint64 count = m_preferences ? m_preferences->ticketsCount() : 0;
    // With three palettes of which index 1 is not enabled, the rows read 0, -1, 2, -1, -1: at
    // least five rows, with a disabled index shown empty.
    for (qint64 i = 0; i < std::max(kMinimumRows, count); ++i)
        m_ticketsArray.append(makeItem(m_preferences && m_preferences->ticketIndexEnabled(i) ? i : -1));
}

void ColorTicketsSelectViewController::reloadData()
{
    if (!m_listView)
        return;
    const qsizetype n = m_ticketsArray.size();
    const QRectF frame = m_isFullScreen ? kFullScreenScrollFrame : kScrollFrame;
    // Room for every row plus the add row, but never shorter than the visible frame, so a short
    // list still fills it.
    const double documentHeight = std::max(static_cast<double>(n + 1) * kRowHeight, frame.height());
    // The document's top meets the top of the visible area; rows stack down from it, the add row last.
    m_documentView->setGeometry(0, 0, static_cast<int>(frame.width()), static_cast<int>(documentHeight));
    for (qsizetype i = 0; i <= n; ++i) {
        ColorTicketsItem* item = i < n ? m_ticketsArray.at(i) : m_addItem;
        item->move(0, static_cast<int>(static_cast<double>(i) * kRowHeight));
        item->show();
    }
    // A full list takes no more palettes: its add row goes.
    m_addItem->setVisible(!m_preferences || m_preferences->canAddTicket());
    // The scroll bar shows only when the rows overflow the frame: 180 high on the desk, 156 in
    // full screen.
    m_scrollView->setVerticalScrollBarPolicy(documentHeight > frame.height() ? Qt::ScrollBarAlwaysOn
                                                                             : Qt::ScrollBarAlwaysOff);
}

void ColorTicketsSelectViewController::setIsFullScreen(bool fullScreen)
{
    const bool changed = fullScreen != m_isFullScreen;
    m_isFullScreen = fullScreen;
    if (!m_listView)
        return;
    // The frames follow the mode on every call; the rows are restacked only when the mode changed,
    // the frame's height being what differs.
    layOutFor(fullScreen);
    if (changed)
        reloadData();
}

void ColorTicketsSelectViewController::layOutFor(bool fullScreen)
{
    place(m_scrollView, fullScreen ? kFullScreenScrollFrame : kScrollFrame);
    m_closeBtn->setVisible(fullScreen);
}

void ColorTicketsSelectViewController::closeSwatches(bool)
{
    disapper();
}

void ColorTicketsSelectViewController::beginTimerWithTimeInterval(double seconds)
{
    // Seconds become whole milliseconds, truncated: 3.0 gives 3000. A start while the timer runs
    // restarts the count.
    m_hiddenTimer.start(static_cast<int>(seconds * 1000));
}

void ColorTicketsSelectViewController::endTimer()
{
    m_hiddenTimer.stop();
}

void ColorTicketsSelectViewController::disapper()
{
    m_hiddenTimer.stop();
    if (m_listView) {
        m_listView->hide();
        // Detached from its superview, the card is not deleted, and isShown is false from here.
        m_listView->setParent(nullptr);
    }
    if (m_delegate)
        m_delegate->colorTicketsSelectViewControllerDidDisapper(this);
}

bool ColorTicketsSelectViewController::isShown() const
{
    return m_listView && m_listView->parentWidget() && !m_listView->isHidden();
}

ColorTicketsItem* ColorTicketsSelectViewController::emptyTickets() const
{
    const auto empty = std::find_if(m_ticketsArray.cbegin(), m_ticketsArray.cend(),
                                    [](const ColorTicketsItem* item) { return item->index() == -1; });
    return empty == m_ticketsArray.cend() ? nullptr : *empty;
}

void ColorTicketsSelectViewController::colorTicketsDidSelected(ColorTicketsItem* item)
{
    if (!m_preferences)
        return;
    // Any row of index -1 lands here, so a press on an empty palette row adds a palette just as
    // the add row does.
    if (item->index() == -1) {
        // A full list returns without saving or starting the hide timer.
        if (!m_preferences->canAddTicket())
            return;
        // The current colours become a new palette, in the first free row or a new one.
        if (ColorTicketsItem* empty = emptyTickets()) {
            empty->updateColorWithIndex(m_preferences->addToTicket());
        } else {
            m_ticketsArray.append(makeItem(m_preferences->addToTicket()));
            reloadData();
        }
        m_preferences->saveData();
    } else {
        m_preferences->loadTicketWithIndex(item->index());
        m_preferences->saveData();
        if (m_delegate)
            m_delegate->colorTicketsSelectViewControllerTicketsDidChange(this);
    }
    // Either branch hides the list three seconds later unless another pick restarts the count.
    beginTimerWithTimeInterval(kAfterPickSeconds);
}

bool ColorTicketsSelectViewController::colorTicketsShouldClear(ColorTicketsItem* item)
{
    // A row not in the list, such as the add row, is let through with nothing deleted.
    if (!m_ticketsArray.contains(item))
        return true;
    if (m_preferences) {
        m_preferences->deleteTicketWithIndex(item->index());
        m_preferences->saveData();
    }
    m_ticketsArray.removeOne(item);
    // Deleting from five rows leaves four, under the minimum, so the row is put back at the end
    // and clear() then empties it. Deleting from seven leaves six, and the row itself goes.
    if (m_ticketsArray.size() > kMinimumRows - 1) {
        // The row is still finishing its own deletion: it goes once that is over.
        item->hide();
        item->deleteLater();
    } else {
        m_ticketsArray.append(item);
    }
    // The palettes after the deleted one move down by one, and so do their rows.
    for (qsizetype i = 0; i < m_ticketsArray.size(); ++i) {
        if (m_ticketsArray.at(i)->index() != -1)
            m_ticketsArray.at(i)->setIndex(i);
    }
    return true;
}

void ColorTicketsSelectViewController::colorTicketsDidClear(ColorTicketsItem*)
{
    reloadData();
    beginTimerWithTimeInterval(kAfterPickSeconds);
}

QPointF ColorTicketsSelectViewController::colorTicketsViewMove(QPointF offset)
{
    QWidget* list = m_listView;
    if (m_isFullScreen && list && list->parentWidget()) {
        const QWidget* superview = list->parentWidget();
        // The offset is y-up; the list stays inside its superview.
        const int x = std::clamp(list->x() + static_cast<int>(offset.x()), 0,
                                 std::max(0, superview->width() - list->width()));
        const int y = std::clamp(list->y() - static_cast<int>(offset.y()), 0,
                                 std::max(0, superview->height() - list->height()));
        list->move(x, y);
    }
    return {0, 0};
}

void ColorTicketsSelectViewController::mouseDown(QMouseEvent* event)
{
    m_lastMovePoint = event->position();
}

void ColorTicketsSelectViewController::mouseDragged(QMouseEvent* event)
{
    const QPointF delta = event->position() - m_lastMovePoint;
    // Measured from the press point and flipped to the y-up offset that colorTicketsViewMove flips
    // back.
    colorTicketsViewMove(QPointF(delta.x(), -delta.y()));
}

void ColorTicketsSelectViewController::mouseUp(QMouseEvent*)
{
    m_lastMovePoint = QPointF();
}

void ColorTicketsSelectViewController::mouseMoved(QMouseEvent* event)
{
    PopUpCursor::keepArrow(event->position(), kListSize, kCursorMargin);
}
