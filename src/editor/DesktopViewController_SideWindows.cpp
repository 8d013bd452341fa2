// DesktopViewController: the side windows around the desk's window (the project strip, the navigator, the
// frame strip and the layer panel), which the shell makes and registers and the desk places.

#include "editor/DesktopViewController.h"

#include "editor/DeskLayout.h"
#include "panels/LayerViewController.h"
#include "panels/ManagerWindow.h"
#include "panels/NavigatorViewController.h"
#include "panels/PTFileManagerControl.h"
#include "panels/PTPicManagerControl.h"
#include "panels/SideWindowLayout.h"
#include "panels/WindowIndex.h"
#include "panels/WindowManager.h"
#include "panels/WindowTopBand.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/SpecGeometry.h"

#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>

#include <cmath>
#include <utility>

namespace {

constexpr int kLayerSlideMsec = 250;
// The frame manager opens this far above the bottom edge of the screen.
constexpr double kFrameManagerLift = 25;
constexpr int kNavigatorSlideMsec = 300;

QWidget* registered(int index)
{
    return WindowManager::sharedWindowManager().windowAtIndex(index);
}

// The manager windows' controllers take y-up frames measured from the primary screen's bottom-left.
QRect primaryScreen()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry() : QRect();
}

// A y-up frame inside `screen` in the primary screen's y-up numbers.
QRectF onPrimaryScreen(const QRectF& frameInScreen, const QRect& screen)
{
    const QRect primary = primaryScreen();
    const QRectF qtFrame = SpecGeometry::toQt(frameInScreen, screen.height()).translated(screen.topLeft());
    return SpecGeometry::fromQt(qtFrame.translated(-primary.topLeft()), primary.height());
}

}  // namespace

void DesktopViewController::setIsFileViewExpression(bool shown)
{
    if (shown && !isFileViewExpression())
        m_lastOutOnLeft = true;
    ModelViewController::setIsFileViewExpression(shown);
    updateFullScreenHandles();
    QWidget* window = registered(WindowIndexFileManager);
    auto* manager = dynamic_cast<ManagerWindow*>(window);
    PTFileManagerControl* controller = manager ? manager->fileManagerViewController() : nullptr;
    if (!controller)
        return;
    const QRect screen = deskScreen();
    m_topBand = deskTopBand();
    const SideWindowLayout::LeftColumn column = SideWindowLayout::leftColumn(screen.size(), m_topBand);
    controller->updateWindowWithFrame(
        onPrimaryScreen(SideWindowLayout::projectStripFrame(screen.size(), shown, column), screen), QRectF(), false);
    controller->setIsFullScreen(isFullScreen());
    manager->setIsVisible(true);
    window->raise();
    WindowManager::makeKey(shown ? window : registered(WindowIndexMain));
    updateSideRoom();
}

void DesktopViewController::setIsNavigatorExpression(bool shown)
{
    QWidget* window = registered(WindowIndexNavigator);
    if (!window)
        return;
    if (shown && !isNavigatorExpression())
        m_lastOutOnLeft = true;
    ModelViewController::setIsNavigatorExpression(shown);
    const QSizeF screen(deskScreen().size());
    m_topBand = deskTopBand();
    placeSideWindow(window,
                    SideWindowLayout::navigatorFrame(screen, shown, SideWindowLayout::leftColumn(screen, m_topBand)),
                    kNavigatorSlideMsec);
    if (NavigatorViewController* navigator = navigatorVC())
        navigator->setIsFullScreen(isFullScreen());
    updateSideRoom();
}

void DesktopViewController::setIsPicViewExpression(bool shown)
{
    ModelViewController::setIsPicViewExpression(shown);
    updateFullScreenHandles();
    QWidget* window = registered(WindowIndexPicManager);
    auto* manager = dynamic_cast<ManagerWindow*>(window);
    PTPicManagerControl* controller = manager ? manager->picManagerViewController() : nullptr;
    if (!controller)
        return;
    const bool full = isFullScreen();
    if (shown)
        placeFrameStrip(controller);
    manager->setIsVisible(shown);
    if (shown) {
        window->raise();
        if (!full)
            WindowManager::makeKey(window);
    }
    controller->setIsFullScreen(full);
}

void DesktopViewController::setIsLayerExpression(bool shown)
{
    QWidget* window = registered(WindowIndexLayer);
    if (!window)
        return;
    if (shown && !isLayerExpression())
        m_lastOutOnLeft = false;
    ModelViewController::setIsLayerExpression(shown);
    m_topBand = deskTopBand();
    placeSideWindow(window, SideWindowLayout::layerPanelFrame(deskScreen().size(), shown, isFullScreen(), m_topBand),
                    kLayerSlideMsec);
    LayerViewController* panel = outlets().fullLayerVC;
    panel->setIsFullScreen(isFullScreen());
    panel->setSelectType(selectLayerType());
    panel->setVisableType(visabledLayerType());
    updateSideRoom();
}

void DesktopViewController::updateSubWindowInfo()
{
    if (const QWidget* frames = registered(WindowIndexPicManager))
        setIsPicViewExpression(frames->isVisible());
    // The layer panel keeps the user's choice, shown or tucked away, at the new layout's place.
    if (const QWidget* layers = registered(WindowIndexLayer); layers && layers->isVisible())
        setIsLayerExpression(isLayerExpression());
}

QRectF DesktopViewController::frameStripFrame() const
{
    // In full screen the strip lies along the bottom of the screen; on the desk it is as wide as the desk's
    // window was before full screen. Its frame is the primary screen's, and so is the band it keeps clear of.
    const bool full = isFullScreen();
    const QSizeF area = full ? QSizeF(primaryScreen().size()) : QSizeF(savedWindowSize());
    const QRectF band = WindowTopBand::inScreen(registered(WindowIndexMain), primaryScreen());
    return SideWindowLayout::frameStripFrame(area, full, band);
}

void DesktopViewController::placeFrameStrip(PTPicManagerControl* controller)
{
    m_frameStripFrame = frameStripFrame();
    controller->updateFrameWindowWithFrame(m_frameStripFrame, !isFullScreen());
}

QRectF DesktopViewController::deskTopBand() const
{
    return WindowTopBand::inScreen(registered(WindowIndexMain), deskScreen());
}

void DesktopViewController::deskWindowMoved()
{
    // The side windows keep clear of the window's title and menu bar wherever the window goes; each moves only
    // when the band's move changes its place. Those not shown yet take their first places themselves, once the
    // window manager has framed the desk's window.
    const QRectF band = deskTopBand();
    if (band == m_topBand) {
        updateSideRoom();
        return;
    }
    const QRectF before = std::exchange(m_topBand, band);
    const QSizeF screen(deskScreen().size());
    const bool full = isFullScreen();
    if (SideWindowLayout::leftColumn(screen, before) != SideWindowLayout::leftColumn(screen, band)) {
        if (const QWidget* navigator = registered(WindowIndexNavigator); navigator && navigator->isVisible())
            setIsNavigatorExpression(isNavigatorExpression());
        if (const QWidget* strip = registered(WindowIndexFileManager); strip && strip->isVisible())
            setIsFileViewExpression(isFileViewExpression());
    }
    const QWidget* layers = registered(WindowIndexLayer);
    if (layers && layers->isVisible()
        && SideWindowLayout::layerPanelFrame(screen, true, full, before)
               != SideWindowLayout::layerPanelFrame(screen, true, full, band))
        setIsLayerExpression(isLayerExpression());
    // The frame strip is placed without taking the keyboard from the window being dragged.
    QWidget* frames = registered(WindowIndexPicManager);
    auto* manager = dynamic_cast<ManagerWindow*>(frames);
    PTPicManagerControl* controller = manager ? manager->picManagerViewController() : nullptr;
    if (controller && frames->isVisible() && frameStripFrame() != m_frameStripFrame)
        placeFrameStrip(controller);
    updateSideRoom();
}

QList<QRectF> DesktopViewController::sideWindowPlaces() const
{
    const QSizeF screen(deskScreen().size());
    const SideWindowLayout::LeftColumn column = SideWindowLayout::leftColumn(screen, m_topBand);
    const auto onScreen = [](int index) {
        const QWidget* window = registered(index);
        return window && window->isVisible();
    };
    QList<QRectF> places;
    if (onScreen(WindowIndexNavigator))
        places.append(SideWindowLayout::navigatorFrame(screen, isNavigatorExpression(), column));
    if (onScreen(WindowIndexFileManager))
        places.append(SideWindowLayout::projectStripFrame(screen, isFileViewExpression(), column));
    if (onScreen(WindowIndexLayer))
        places.append(SideWindowLayout::layerPanelFrame(screen, isLayerExpression(), isFullScreen(), m_topBand));
    return places;
}

QRect DesktopViewController::frameManagerPlace(const QSize& panel) const
{
    const QRect screen = deskScreen();
    const QSizeF size(screen.size());
    // Where each side window stands when brought out, whether it is now or not: one that comes out later
    // must not cover the frame manager either.
    const SideWindowLayout::LeftColumn column = SideWindowLayout::leftColumn(size, m_topBand);
    const QList<QRectF> sideWindows = {SideWindowLayout::navigatorFrame(size, true, column),
                                       SideWindowLayout::projectStripFrame(size, true, column),
                                       SideWindowLayout::layerPanelFrame(size, true, isFullScreen(), m_topBand)};
    const QRectF opening((size.width() - panel.width()) / 2, kFrameManagerLift, panel.width(), panel.height());
    const QRectF place = SideWindowLayout::frameManagerFrame(opening, sideWindows);
    return SpecGeometry::toQt(place, size.height()).translated(screen.topLeft()).toRect();
}

QRectF DesktopViewController::deskPlace() const
{
    // The window's desk, under its menu bar: the editor's view lies in it.
    const QWidget* desk = view()->parentWidget() ? view()->parentWidget() : view();
    const QRect screen = deskScreen();
    const QRect global(desk->mapToGlobal(QPoint(0, 0)), desk->size());
    return SpecGeometry::fromQt(QRectF(global.translated(-screen.topLeft())), screen.height());
}

void DesktopViewController::updateSideRoom()
{
    const DeskLayout::SideRoom room = DeskLayout::sideWindowsRoom(deskPlace(), sideWindowPlaces());
    const QMargins margins(static_cast<int>(std::ceil(room.left)), 0, static_cast<int>(std::ceil(room.right)), 0);
    if (margins == m_sideRoom)
        return;
    m_sideRoom = margins;
    Q_EMIT sideRoomChanged(margins);
}

void DesktopViewController::giveWayToThePaper()
{
    if (m_sideRoom.left() <= 0 || m_sideRoom.right() <= 0)
        return;
    if (!m_lastOutOnLeft) {
        if (isNavigatorExpression())
            setIsNavigatorExpression(false);
        if (isFileViewExpression()) {
            setIsFileViewExpression(false);
            // The Window menu's tick and the shell's own flag follow the strip.
            NotificationCenter::defaultCenter().postNotification(kUpdateFileManagerMenuNotification, nullptr,
                                                                 {{QStringLiteral("visable"), false}});
        }
    } else if (isLayerExpression()) {
        setIsLayerExpression(false);
    }
}

void DesktopViewController::updateFullScreenHandles()
{
    // The navigator's handle stands always, to call the navigator or tuck it away; a strip's handle only
    // while its strip is away. A tucked-away side window also keeps its own tab at the screen's edge: the
    // board's handles are nearer the paper, where the hand is in full screen. On a screen the board fills
    // from its left edge, the side windows' tabs lie over the board's and stand in for them.
    const ModelViewOutlets& o = outlets();
    const bool underSideTabs = DeskLayout::fullSideItemsUnderSideTabs(QSizeF(view()->size()));
    o.fullNavigatorItem->setHidden(underSideTabs);
    o.fullFilesItem->setHidden(underSideTabs || isFileViewExpression());
    o.fullPicItem->setHidden(isPicViewExpression());
}

QSize DesktopViewController::savedWindowSize() const
{
    if (!m_savedWindowFrame.isEmpty())
        return m_savedWindowFrame.size();
    const QWidget* window = view()->window();
    return window ? window->size() : QSize();
}

QRect DesktopViewController::deskScreen() const
{
    const QScreen* display = view()->window()->screen();
    if (!display)
        display = QGuiApplication::primaryScreen();
    return display ? display->availableGeometry() : QRect();
}

void DesktopViewController::placeSideWindow(QWidget* window, const QRectF& frameOnScreen, int slideMsec)
{
    // Over the desk's window, so that it stays above it; the registry's main window is the desk's.
    QWidget* mainWindow = registered(WindowIndexMain);
    if (mainWindow && window->parentWidget() != mainWindow) {
        const Qt::WindowFlags flags = window->windowFlags();
        window->setParent(mainWindow, flags);
    }
    const QRect screen = deskScreen();
    const QRect target = SpecGeometry::toQt(frameOnScreen, screen.height()).translated(screen.topLeft()).toRect();
    // A new placement stops the slide under way, so an old slide never carries the window off again.
    const QLatin1String slideName("sideWindowSlide");
    delete window->findChild<QPropertyAnimation*>(slideName, Qt::FindDirectChildrenOnly);
    if (window->isVisible() && window->geometry() != target) {
        auto* slide = new QPropertyAnimation(window, "geometry", window);
        slide->setObjectName(slideName);
        slide->setDuration(slideMsec);
        slide->setEndValue(target);
        slide->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        window->setGeometry(target);
    }
    window->show();
    window->raise();
    WindowManager::makeKey(mainWindow);
}
