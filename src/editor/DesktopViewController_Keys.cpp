// DesktopViewController: the keyboard shortcuts and the scroll wheel over the desk. A shortcut stands for a
// button of the desk and does what a click on it does, only while the button is enabled; the wheel's page
// steps press the step buttons whatever they show, and the page commands themselves refuse what the mode
// forbids.

#include "editor/DesktopViewController.h"

#include "canvas/Quartz2DDrawView.h"
#include "editor/DeskInputMonitor.h"
#include "editor/KeyShortcuts.h"
#include "media/PTPlayView.h"
#include "model/PTDataModel.h"
#include "panels/DrawToolsViewController.h"
#include "panels/ImageButton.h"
#include "panels/RollView.h"
#include "panels/TextInput.h"
#include "panels/WindowIndex.h"
#include "panels/WindowManager.h"

#include <QKeyEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

constexpr int kSizeKeyStep = 2;

// The windows whose keys are the desk's: the root window, the desk's own, and the side windows around it
// (the frame strip, the project strip, the navigator and the layer panel), which take the keyboard when
// clicked.
constexpr WindowIndex kDeskWindows[] = {WindowIndexRoot,        WindowIndexMain,      WindowIndexPicManager,
                                        WindowIndexFileManager, WindowIndexNavigator, WindowIndexLayer};

}  // namespace

void DesktopViewController::addLocalMonitor()
{
    if (m_monitor)
        return;
    m_monitor = std::make_unique<DeskInputMonitor>(
        view(), [this](QKeyEvent* event, QWidget* window) { return keyDownMonitorHandler(event, window); },
        [this](QWheelEvent* event) { scrollWheel(event); });
    // The space bar: a tap plays or stops as the play key, a hold pans the canvas; both only where the desk's
    // keys act.
    Quartz2DDrawView* canvas = outlets().drawView;
    canvas->setSpaceKeyFilter(
        [this](const QKeyEvent*, QObject* receiver) { return isDeskKey(DeskInputMonitor::windowOf(receiver)); });
    canvas->setSpaceTapHandler([this] { performShortcut(ShortcutAction::PlayOrStop); });
}

bool DesktopViewController::isDeskKey(const QWidget* window) const
{
    // Keys typed into the gallery, the upload dialog or an alert are theirs.
    if (window && window != view()->window()) {
        const WindowManager& registry = WindowManager::sharedWindowManager();
        if (std::none_of(std::begin(kDeskWindows), std::end(kDeskWindows),
                         [&](WindowIndex index) { return registry.windowAtIndex(index) == window; }))
            return false;
    }
    // Typing a name into a field neither draws nor turns pages.
    return !TextInput::takesText(window ? window->focusWidget() : nullptr);
}

bool DesktopViewController::keyDownMonitorHandler(QKeyEvent* event, const QWidget* window)
{
    if (!isDeskKey(window))
        return false;
    const std::optional<ShortcutAction> action =
        KeyShortcuts::actionForKey(event->key(), event->text(), event->modifiers());
    // The space bar is the canvas's: its hold tells a tap, which comes back here as the play key, from a hold.
    if (!action || *action == ShortcutAction::PlayOrStop)
        return false;
    performShortcut(*action);
    return true;
}

void DesktopViewController::performShortcut(ShortcutAction action)
{
    const ModelViewOutlets& o = outlets();
    switch (action) {
    case ShortcutAction::NewPage:
        return pressIfEnabled(o.frameNewBtn);
    case ShortcutAction::DuplicatePage:
        return pressIfEnabled(o.frameCopyBtn);
    case ShortcutAction::ClearPage:
        if (o.frameClearBtn->isEnabled())
            deleteAlertViewDidSelectAction(nullptr, DeleteAlertActionClear);
        return;
    case ShortcutAction::ProjectManager:
        return pressIfEnabled(m_fileButton);
    case ShortcutAction::FrameManager:
        return pressIfEnabled(m_picButton);
    case ShortcutAction::BackgroundManager:
        if (o.backgroundBtn->isEnabled())
            selectBackground();
        return;
    case ShortcutAction::FullScreen:
        return pressIfEnabled(o.zoomMaxBtn);
    case ShortcutAction::DeletePage:
        if (o.frameDeleteBtn->isEnabled())
            deleteAlertViewDidSelectAction(nullptr, DeleteAlertActionDelete);
        return;
    case ShortcutAction::Eraser:
        return pressIfEnabled(o.eraseBtn);
    case ShortcutAction::Pen:
        return pressIfEnabled(o.penBtn);
    case ShortcutAction::Brush1:
        return pressIfEnabled(o.brush1Btn);
    case ShortcutAction::Brush2:
        return pressIfEnabled(o.brush2Btn);
    case ShortcutAction::Brush3:
        return pressIfEnabled(o.brush3Btn);
    case ShortcutAction::Brush4:
        return pressIfEnabled(o.brush4Btn);
    case ShortcutAction::FountainPen:
        return pressIfEnabled(o.brush5Btn);
    case ShortcutAction::Fill:
        return pressIfEnabled(o.fillToolBtn);
    case ShortcutAction::PlayOrStop:
        if (o.playBtn->isEnabled()) {
            // Plays forwards, or stops a forward playback; a reverse one turns forwards.
            const PTPlayView* player = o.playView;
            o.reseveBtn->setChecked(false);
            o.playBtn->setChecked(!player->isPlaying() || player->isReserve());
            buttonPressed(o.playBtn);
        }
        return;
    case ShortcutAction::Loop:
        if (o.loopBtn->isEnabled()) {
            o.loopBtn->setChecked(!o.loopBtn->isChecked());
            buttonPressed(o.loopBtn);
        }
        return;
    case ShortcutAction::SizeUp:
        return stepSizeByKey(kSizeKeyStep);
    case ShortcutAction::SizeDown:
        return stepSizeByKey(-kSizeKeyStep);
    case ShortcutAction::OnionSkin:
        return cycleOnionSkin();
    case ShortcutAction::PreviousPage:
        return pressIfEnabled(o.stepBackward);
    case ShortcutAction::NextPage:
        return pressIfEnabled(o.stepForward);
    case ShortcutAction::FirstPage:
        return pressIfEnabled(o.firstFrameBtn);
    case ShortcutAction::LastPage:
        return pressIfEnabled(o.lastFrameBtn);
    case ShortcutAction::SwitchLayer:
        return switchLayerByKey();
    }
}

void DesktopViewController::pressIfEnabled(ImageButton* button)
{
    if (button->isEnabled())
        buttonPressed(button);
}

void DesktopViewController::stepSizeByKey(int step)
{
    const auto size = static_cast<float>(KeyShortcuts::steppedSize(outlets().drawView->brushSize(), step));
    setSize(size);
    outlets().fullToolsVC->setSizeValue(size);
}

void DesktopViewController::cycleOnionSkin()
{
    // Off, A, B, C and off again: the next mode's button is pressed, or the one on when C was.
    const ModelViewOutlets& o = outlets();
    const int on = (o.displayABtn->isChecked() ? 1 : 0) + (o.displayBBtn->isChecked() ? 2 : 0)
                   + (o.displayCBtn->isChecked() ? 4 : 0);
    ImageButton* chosen = on == 2 || on == 4 ? o.displayCBtn : on == 1 ? o.displayBBtn : o.displayABtn;
    chosen->setChecked(!chosen->isChecked());
    buttonPressed(chosen);
}

void DesktopViewController::switchLayerByKey()
{
    const ModelViewOutlets& o = outlets();
    const qint64 position = dataModel().layPosition();
    if (position == LayPositionMiddleGround && o.foregroundBtn->isEnabled())
        buttonPressed(o.foregroundBtn);
    else if (position == LayPositionForeground && o.middlegroundBtn->isEnabled())
        buttonPressed(o.middlegroundBtn);
}

void DesktopViewController::scrollWheel(QWheelEvent* event)
{
    const ModelViewOutlets& o = outlets();
    for (const RollView* roller : {o.rollView, o.fullRollView}) {
        const QRect frame(roller->mapTo(view(), QPoint(0, 0)), roller->size());
        if (roller->isVisibleTo(view()) && frame.contains(event->position().toPoint()))
            return;
    }
    const WheelSteps::Step step = m_wheelSteps.take(event->angleDelta(), event->modifiers());
    switch (step.target) {
    case WheelSteps::Target::None:
        return;
    case WheelSteps::Target::Size: {
        const float size =
            WheelSteps::steppedSize(static_cast<float>(o.drawView->brushSize()), step.steps, brushMinSize());
        setSize(size);
        o.fullToolsVC->setSizeValue(size);
        return;
    }
    case WheelSteps::Target::Opacity: {
        const float opacity = WheelSteps::steppedOpacity(static_cast<float>(o.drawView->brushAlpha()), step.steps);
        setOpacity(opacity);
        o.fullToolsVC->setOpacityValue(opacity);
        return;
    }
    case WheelSteps::Target::Page:
        for (int i = 0; i < std::abs(step.steps); ++i)
            buttonPressed(step.steps > 0 ? o.stepForward : o.stepBackward);
        return;
    }
}
