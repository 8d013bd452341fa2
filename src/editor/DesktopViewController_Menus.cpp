// DesktopViewController: the desk's own buttons (frame manager, project manager, clip tool) and the Edit and
// Play menus.

#include "editor/DesktopViewController.h"

#include "editor/DrawToolHost.h"
#include "model/PTDataModel.h"
#include "panels/ImageButton.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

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
