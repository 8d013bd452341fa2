#include "app/PTMainWindow.h"

#include "app/DeskBackdrop.h"
#include "app/MainMenu.h"
#include "app/MainWindowGeometry.h"
#include "canvas/Quartz2DDrawView.h"
#include "editor/DesktopViewController.h"
#include "model/PTDataModel.h"
#include "panels/PTMenuUpdate.h"
#include "platform/NotificationCenter.h"

#include <QAction>
#include <QMenuBar>
#include <QScreen>

#include <cmath>

namespace {

constexpr int kStripGap = 18;  // wood between the window's edge, the editor's strip and the paper

}  // namespace

PTMainWindow::PTMainWindow(PTDataModel& model, PTUndoManager& undoManager, QWidget* parent)
    : QMainWindow(parent)
    , m_model(model)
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
    m_desk->setReservedMargins(QMargins(2 * kStripGap, 0, DesktopViewController::kStripWidth + 2 * kStripGap, 0));
    loadView();
    loadNotifications();
}

PTMainWindow::~PTMainWindow()
{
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
    const QRect area = screenArea();
    const MainWindowGeometry::ZoomLimits limits = MainWindowGeometry::zoomLimits(area.size());
    m_model.setZoomDegreeMin(limits.min);
    m_model.setZoomDegreeMax(limits.max);
    const float zoom = m_model.zoomDegreeMin();
    m_model.setDrawViewZoomDegree(0.5f * zoom);
    m_model.setZoomDegree(zoom);
    // The user may still make the window smaller than the screen allows, down to half the design size.
    setMinimumSize(MainWindowGeometry::kDesignSize / 2);
    setGeometry(MainWindowGeometry::frame(area, zoom));
}

bool PTMainWindow::setZoomDegree(float degree)
{
    if (!(m_model.zoomDegreeMax() >= degree && degree >= m_model.zoomDegreeMin()) ||
        std::fabs(degree - m_model.zoomDegree()) <= 0.0001f)
        return false;
    m_model.setZoomDegree(degree);
    m_model.setDrawViewZoomDegree(0.5f * degree);
    setGeometry(MainWindowGeometry::frame(screenArea(), degree));
    NotificationCenter::defaultCenter().postNotification(QStringLiteral("MainwindowDidZoomNotification"));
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
    center.addObserver(QStringLiteral("UndoEnabledNotification"), this, enableEditItem(1));
    center.addObserver(QStringLiteral("RedoEnabledNotification"), this, enableEditItem(2));

    // Each toggle posts the flag it leaves behind; the window stores it and ticks the item to match.
    center.addObserver(QStringLiteral("UpdateFileManagerMenuNotification"), this, [this](const Notification& notice) {
        m_model.setFileVisable(notice.userInfo.value(QStringLiteral("visable")).toBool());
        tickWindowItem(101, m_model.fileVisable());
    });
    center.addObserver(QStringLiteral("UpdatePicManagerMenuNotification"), this, [this](const Notification& notice) {
        m_model.setPicVisable(notice.userInfo.value(QStringLiteral("visable")).toBool());
        tickWindowItem(102, m_model.picVisable());
    });
}

void PTMainWindow::tickWindowItem(qint64 tag, bool shown)
{
    if (QAction* item = PTMenuUpdate::windowMenuItemWithTag(tag))
        item->setChecked(shown);
}

void PTMainWindow::layOutDesk(const QRect& sheet)
{
    m_editor->view()->setGeometry(m_desk->rect());
    m_editor->layOutDesk(sheet);
}
