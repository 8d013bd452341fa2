// DesktopViewController: full screen. The window system's own full-screen state is the switch (the base's
// zoomMax, the full-screen button, or the window manager's key); the desk follows it, and gives the window
// back its state and its frame when it ends.

#include "editor/DesktopViewController.h"

#include "editor/DrawToolHost.h"
#include "editor/ViewAlpha.h"
#include "model/ExtenDataModel.h"
#include "model/PTDataModel.h"
#include "panels/ColorTicketsSelectViewController.h"
#include "panels/ImageButton.h"
#include "panels/MainWindowGeometry.h"
#include "panels/PTMenuUpdate.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

#include <QScreen>
#include <QVariantAnimation>
#include <QWindow>

namespace {

constexpr int kFadeMsec = 300;

}  // namespace

void DesktopViewController::setIsFullScreen(bool fullScreen)
{
    ModelViewController::setIsFullScreen(fullScreen);
    if (ExtenDataModel* preferences = dataModel().extenDataModel())
        preferences->setIsFullScreen(fullScreen);
    PTMenuUpdate::setZoomEnable(!fullScreen, session());
    m_drawToolHost->setFullScreen(fullScreen);
    outlets().zoomMaxBtn->setText(fullScreen ? tr("Exit Full Screen") : tr("Full Screen"));
}

void DesktopViewController::windowStateChanged(Qt::WindowStates before)
{
    QWidget* window = m_deskWindow;
    const bool full = window->isFullScreen();
    if (full == isFullScreen())
        return;
    // Full screen takes the window out of its maximised state; leaving it puts the window back in it.
    if (full)
        m_maximizedBeforeFullScreen = before.testFlag(Qt::WindowMaximized);
    changeToFullScreen(full, true);
    if (full)
        return;
    if (m_maximizedBeforeFullScreen) {
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        return;
    }
    if (m_savedWindowFrame.isEmpty())
        return;
    // The frame it had, kept inside the screen's usable area with the window manager's frame around it.
    const QScreen* display = window->screen();
    const QWindow* handle = window->windowHandle();
    const QMargins margins = handle ? handle->frameMargins() : QMargins();
    window->setGeometry(display ? MainWindowGeometry::keptOnScreen(m_savedWindowFrame, display->availableGeometry(), margins)
                                : m_savedWindowFrame);
}

void DesktopViewController::changeToFullScreen(bool fullScreen, bool animated)
{
    if (!isFullScreen()) {
        // Qt keeps the frame from before the window's state changed; a window that never changed has none.
        const QWidget* window = view()->window();
        m_savedWindowFrame = window->normalGeometry().isValid() ? window->normalGeometry() : window->geometry();
    }
    setIsFullScreen(fullScreen);
    NotificationCenter::defaultCenter().postNotification(kDesktopBaseViewDidTouchNotification);
    m_drawToolHost->closeTool();
    ColorTicketsSelectViewController::sharedColorTicketsViewController().closeSwatches(false);

    delete m_fade;
    if (!animated) {
        fullScreenTransitionCompletion();
        return;
    }
    // The full-screen layer fades in over the desk when entering; leaving, it goes at once and the desk
    // shows while the fade's time runs.
    m_fullContentView->show();
    m_fullContentView->raise();
    auto* fade = new QVariantAnimation(this);
    fade->setDuration(kFadeMsec);
    fade->setStartValue(fullScreen ? 0.0 : 1.0);
    fade->setEndValue(fullScreen ? 1.0 : 0.0);
    if (fullScreen)
        connect(fade, &QVariantAnimation::valueChanged, m_fullContentView,
                [this](const QVariant& alpha) { ViewAlpha::setAlpha(m_fullContentView, alpha.toDouble()); });
    else
        ViewAlpha::setAlpha(m_fullContentView, 0.0);
    connect(fade, &QAbstractAnimation::finished, this, &DesktopViewController::fullScreenTransitionCompletion);
    m_fade = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void DesktopViewController::fullScreenTransitionCompletion()
{
    ViewAlpha::setAlpha(m_fullContentView, 1.0);
    m_fullContentView->setHidden(!isFullScreen());
    m_fullContentView->lower();
    updateSubWindowInfo();
    updateContentView();
}
