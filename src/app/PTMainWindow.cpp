#include "app/PTMainWindow.h"

#include "app/DeskBackdrop.h"
#include "app/MainMenu.h"
#include "panels/MainWindowGeometry.h"
#include "canvas/Quartz2DDrawView.h"
#include "editor/DesktopViewController.h"
#include "panels/PTMenuUpdate.h"
#include "panels/PTWindow.h"
#include "panels/PanelWindow.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

#include <QAction>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

#include <cmath>

namespace {

constexpr int kStripGap = 18;  // wood between the window's edge, the editor's strip and the paper
// The wood kept free beside the paper: a strip's gap on the left, the editor's columns on the right, the swatch
// bar beside the tools or, on a desk too narrow for that and the narrowest paper, under them.
const QMargins kReserved(2 * kStripGap, 0, DesktopViewController::kStripWidth + 2 * kStripGap, 0);
const QMargins kCompactReserved(2 * kStripGap, 0, DesktopViewController::kCompactStripWidth + 2 * kStripGap, 0);

}  // namespace

PTMainWindow::PTMainWindow(PTDataModel& model, PTUndoManager& undoManager, QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Peltra"));
    MainMenu::build(menuBar());
    PTMenuUpdate::setMainMenu(menuBar());
    m_desk = new DeskBackdrop(this);
    setCentralWidget(m_desk);
    // The editor's view lies over the whole desk; it is transparent, so the wood and the paper show through.
    m_editor = std::make_unique<DesktopViewController>(model, undoManager);
    m_editor->view()->setParent(m_desk);
    connect(m_desk, &DeskBackdrop::sheetRectChanged, this, &PTMainWindow::layOutDesk);
    m_desk->setReservedMargins(kReserved);
    // What the side windows cover of the desk is kept out of the editor's view: the paper and the controls
    // move over and the pop-ups stay in the rest, so no side window covers a control.
    connect(m_editor.get(), &DesktopViewController::sideRoomChanged, this, [this](const QMargins& room) {
        m_sideRoom = room;
        m_desk->setReservedMargins(deskPlaces(m_desk->size(), room).reserved);
    });
    loadView();
    loadNotifications();
}

PTMainWindow::~PTMainWindow()
{
    // The observers reach the editor's session: they end with it, not with the QObject base.
    NotificationCenter::defaultCenter().removeObserver(this);
    m_editor.reset();
}

Quartz2DDrawView* PTMainWindow::drawView() const
{
    return m_editor->outlets().drawView;
}

QRect PTMainWindow::screenArea() const
{
    const QScreen* display = screen();
    return display ? display->availableGeometry() : QRect();
}

void PTMainWindow::loadView()
{
    // The user may still make the window smaller than the screen allows, down to the size where the desk's
    // controls would be cut or lie on each other.
    setMinimumSize(smallestDeskSize());
    // Made now, the window tells its frame where the platform knows it before showing; on X11 that is only
    // once the window manager has framed it, and the window fits itself again then.
    create();
    m_fittedMargins = windowFrameMargins();
    fitToScreen(m_fittedMargins);
}

void PTMainWindow::fitToScreen(const QMargins& margins)
{
    const QRect area = screenArea();
    const MainWindowGeometry::ZoomLimits limits = MainWindowGeometry::zoomLimits(area.size(), margins);
    EditorSession& session = m_editor->session();
    session.setZoomDegreeMin(limits.min);
    session.setZoomDegreeMax(limits.max);
    const float zoom = limits.min;
    session.setDrawViewZoomDegree(0.5f * zoom);
    session.setZoomDegree(zoom);
    setGeometry(MainWindowGeometry::frame(area, zoom, roomiestDeskSize(area, margins), margins));
}

void PTMainWindow::closeChildWindow(QWidget* sender)
{
    QWidget* window = sender ? sender->window() : nullptr;
    if (!window || window == this)
        return;
    // A floating panel is kept over this window by being its child window, and the editor takes it back
    // when it places the panel again; the manager windows stay: this window owns them, and nothing would
    // take them back.
    if (window->parentWidget() == this && qobject_cast<PTWindow*>(window))
        window->setParent(nullptr, window->windowFlags());
    if (auto* panel = dynamic_cast<PanelWindow*>(window))
        panel->closeWindow();
}

QMargins PTMainWindow::windowFrameMargins() const
{
    const QWindow* handle = windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

bool PTMainWindow::event(QEvent* event)
{
    // The first show, move or resize that finds a frame the window was not fitted with fits it once more;
    // the frame does not change after that, so later moves and resizes, the user's, are left alone.
    const bool result = QMainWindow::event(event);
    // In full screen the paper lies on the editor's board.
    if (event->type() == QEvent::WindowStateChange)
        m_desk->setSheetShown(!isFullScreen());
    if (!m_refitted) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
            if (const QMargins margins = windowFrameMargins(); margins != m_fittedMargins) {
                m_refitted = true;
                m_fittedMargins = margins;
                fitToScreen(margins);
                Q_EMIT zoomLimitsChanged();
            }
            break;
        default:
            break;
        }
    }
    return result;
}

QSize PTMainWindow::wholeDeskSize() const
{
    // The sheet grows with the desk's height until the width holds it back: the height comes first, then
    // the width that lets the sheet reach that height.
    const int needed = m_editor->minimumSheetHeight();
    const QMargins reserved = kReserved;
    constexpr int kWide = 1 << 16;
    int height = needed;
    while (DeskBackdrop::sheetRectFor(QSize(kWide, height), reserved).height() < needed)
        ++height;
    // With its full frame of wood beside the paper too, where the screen has room for it.
    int width = reserved.left() + reserved.right();
    while (DeskBackdrop::sheetRectFor(QSize(width, height), reserved, DeskBackdrop::SideWood::Full).height() < needed)
        ++width;
    return QSize(width, height + menuBar()->sizeHint().height());
}

QSize PTMainWindow::smallestDeskSize() const
{
    const int height = m_editor->minimumDeskHeight();
    const QMargins reserved = kReserved;
    int width = reserved.left() + reserved.right();
    while (DeskBackdrop::sheetRectFor(QSize(width, height), reserved).width() < DeskLayout::kLeastPaperWidth)
        ++width;
    return QSize(width, height + menuBar()->sizeHint().height());
}

QSize PTMainWindow::roomiestDeskSize(const QRect& screen, const QMargins& margins) const
{
    return wholeDeskSize().boundedTo(screen.size().shrunkBy(margins)).expandedTo(minimumSize());
}

bool PTMainWindow::setZoomDegree(float degree)
{
    EditorSession& session = m_editor->session();
    const EditorSession::Zoom zoom = session.zoom();
    if (!(zoom.max >= degree && degree >= zoom.min) || std::fabs(degree - zoom.degree) <= 0.0001f)
        return false;
    session.setZoomDegree(degree);
    session.setDrawViewZoomDegree(0.5f * degree);
    const QMargins margins = windowFrameMargins();
    setGeometry(MainWindowGeometry::frame(screenArea(), degree, roomiestDeskSize(screenArea(), margins), margins));
    NotificationCenter::defaultCenter().postNotification(kMainwindowDidZoomNotification);
    return true;
}

void PTMainWindow::loadNotifications()
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    const auto enableEditItem = [](qint64 tag) {
        return [tag](const Notification& notice) {
            if (QAction* item = PTMenuUpdate::editMenuItemWithTag(tag))
                item->setEnabled(notice.userInfo.value(QStringLiteral("enabled")).toBool());
        };
    };
    center.addObserver(kUndoEnabledNotification, this, enableEditItem(1));
    center.addObserver(kRedoEnabledNotification, this, enableEditItem(2));

    // Each toggle posts the flag it leaves behind; the window stores it and ticks the item to match.
    center.addObserver(kUpdateFileManagerMenuNotification, this, [this](const Notification& notice) {
        EditorSession& session = m_editor->session();
        session.setFileVisable(notice.userInfo.value(QStringLiteral("visable")).toBool());
        tickWindowItem(101, session.fileVisable());
    });
    center.addObserver(kUpdatePicManagerMenuNotification, this, [this](const Notification& notice) {
        EditorSession& session = m_editor->session();
        session.setPicVisable(notice.userInfo.value(QStringLiteral("visable")).toBool());
        tickWindowItem(102, session.picVisable());
    });
    center.addObserver(kUpdateYoutubeManagerMenuNotification, this, [this](const Notification& notice) {
        EditorSession& session = m_editor->session();
        session.setYoutubeVisable(notice.userInfo.value(QStringLiteral("visable")).toBool());
        tickWindowItem(104, session.youtubeVisable());
    });
}

void PTMainWindow::tickWindowItem(qint64 tag, bool shown)
{
    if (QAction* item = PTMenuUpdate::windowMenuItemWithTag(tag))
        item->setChecked(shown);
}

PTMainWindow::DeskPlaces PTMainWindow::deskPlaces(const QSize& desk, const QMargins& room)
{
    const QRect view = QRect(QPoint(0, 0), desk).marginsRemoved(room);
    const QRect beside = DeskBackdrop::sheetRectFor(desk, kReserved + room);
    const QRect under = DeskBackdrop::sheetRectFor(desk, kCompactReserved + room);
    if (beside.width() < DeskLayout::kLeastPaperWidth && under.width() > beside.width())
        return {view, under, true, kCompactReserved + room};
    return {view, beside, false, kReserved + room};
}

void PTMainWindow::layOutDesk(const QRect& sheet)
{
    const DeskPlaces places = deskPlaces(m_desk->size(), m_sideRoom);
    // A new size may change where the swatch bar goes, and with it the paper: the backdrop tells again.
    if (places.reserved != m_desk->reservedMargins()) {
        m_desk->setReservedMargins(places.reserved);
        return;
    }
    m_editor->view()->setGeometry(places.view);
    m_editor->layOutDesk(sheet.translated(-places.view.topLeft()), places.swatchesUnderTools);
}
