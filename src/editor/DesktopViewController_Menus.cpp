// DesktopViewController: the desk's own buttons (frame manager, project manager, clip tool), the Edit and Play
// menus, and where the background manager's parts go.

#include "editor/DesktopViewController.h"

#include "editor/DrawToolHost.h"
#include "model/PTDataModel.h"
#include "panels/BackgroundManagerVC.h"
#include "panels/ImageButton.h"
#include "panels/WindowIndex.h"
#include "panels/WindowManager.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/SpecGeometry.h"

#include <QAction>

#include <span>

namespace {

using Outlet = ImageButton* ModelViewOutlets::*;

struct MenuRow {
    qint64 tag;
    Outlet button;
};

// Items that press one button each; the others are answered in editMenuPressed and playMenuPressed.
constexpr MenuRow kEditRows[] = {
    {1, &ModelViewOutlets::undoBtn},      {2, &ModelViewOutlets::redoBtn},
    {3, &ModelViewOutlets::frameNewBtn},  {4, &ModelViewOutlets::frameCopyBtn},
    {5, &ModelViewOutlets::frameDeleteBtn},
};
constexpr MenuRow kPlayRows[] = {
    {1, &ModelViewOutlets::playBtn},       {2, &ModelViewOutlets::reseveBtn},    {3, &ModelViewOutlets::loopBtn},
    {4, &ModelViewOutlets::stepForward},   {5, &ModelViewOutlets::stepBackward}, {6, &ModelViewOutlets::firstFrameBtn},
    {7, &ModelViewOutlets::lastFrameBtn},
};
constexpr qint64 kEditAddFrames = 6;
constexpr qint64 kEditSwitchLayer = 7;
constexpr qint64 kPlayLoop = 3;

ImageButton* buttonForTag(std::span<const MenuRow> rows, qint64 tag, const ModelViewOutlets& outlets)
{
    for (const MenuRow& row : rows) {
        if (row.tag == tag)
            return outlets.*row.button;
    }
    return nullptr;
}

qint64 tagOf(const QAction* item)
{
    return item ? item->data().toLongLong() : 0;
}

// The point that centres `part` in the main window; the origin while no main window is known.
QPointF centredInMainWindow(const QWidget* part)
{
    const QWidget* main = WindowManager::sharedWindowManager().windowAtIndex(WindowIndexMain);
    if (!main)
        return {};
    const QSizeF window(main->frameGeometry().size());
    const QSizeF own = part ? QSizeF(part->size()) : QSizeF(0, 0);
    return {window.width() * 0.5 - own.width() * 0.5, window.height() * 0.5 - own.height() * 0.5};
}

}  // namespace

void DesktopViewController::buttonPressed(QObject* sender)
{
    ModelViewController::buttonPressed(sender);
    if (sender == m_picButton)
        NotificationCenter::defaultCenter().postNotification(kShowPicManagerNotification);
    else if (sender == m_fileButton)
        NotificationCenter::defaultCenter().postNotification(kShowFileManagerNotification);
    else if (sender == drawToolButton())
        m_drawToolHost->drawToolButtonPressed();
}

void DesktopViewController::editMenuPressed(QAction* item)
{
    const qint64 tag = tagOf(item);
    const ModelViewOutlets& o = outlets();
    if (tag == kEditAddFrames) {
        // The import begins the busy indicator itself and asks for the pictures on the main thread.
        loadFrames();
    } else if (tag == kEditSwitchLayer) {
        buttonPressed(dataModel().layPosition() == LayPositionMiddleGround ? o.foregroundBtn : o.middlegroundBtn);
    } else if (ImageButton* button = buttonForTag(kEditRows, tag, o)) {
        buttonPressed(button);
    }
}

void DesktopViewController::playMenuPressed(QAction* item)
{
    const qint64 tag = tagOf(item);
    ImageButton* button = buttonForTag(kPlayRows, tag, outlets());
    if (!button)
        return;
    // The loop button is a switch: the item flips it as a click would, then presses it.
    if (tag == kPlayLoop)
        button->setChecked(!button->isChecked());
    buttonPressed(button);
}

void DesktopViewController::enableDrawToolButton(bool enabled)
{
    m_drawToolHost->enableDrawToolButton(enabled);
}

QPointF DesktopViewController::backgroundMenuPosition() const
{
    const BackgroundManagerVC* manager = backgroundManager();
    return centredInMainWindow(manager ? manager->backgroundMenuView() : nullptr);
}

QPointF DesktopViewController::backgroundLibraryPosition() const
{
    const BackgroundManagerVC* manager = backgroundManager();
    return centredInMainWindow(manager ? manager->backgroundLibraryView() : nullptr);
}

QPointF DesktopViewController::backgroundColorPickerPosition() const
{
    // (b, -20) of the button's own y-up coordinates: its right edge, 20 points below its bottom edge. The
    // desk's view fills the window's content area, so its coordinates stand for the content view's.
    const ImageButton* button = outlets().backgroundBtn;
    const QPoint bottomRight = button->mapTo(view(), QPoint(button->width(), button->height()));
    return SpecGeometry::fromQt(QPointF(bottomRight) + QPointF(0, 20), view()->height());
}
