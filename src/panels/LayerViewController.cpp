/*
 * Drives the layer panel: loadView builds the backdrop, side tab, page counter and three rows, and
 * the controller acts as every row's delegate, passing each proposal and report on to its own
 * delegate with the row's LayType. Rows and masks map through row() and layTypeForItem over the
 * fixed order foreground, middle ground, background. An event filter on the panel turns
 * left-button drags on the backdrop into moves of the registered layer window, and setLayerImage
 * moves to the object's thread before touching any row.
 */
#include "panels/LayerViewController.h"

#include "canvas/PressHold.h"
#include "panels/ImageView.h"
#include "panels/LayerItemView.h"
#include "panels/LayerViewControllerDelegate.h"
#include "panels/PTWindow.h"
#include "panels/SideTab.h"
#include "panels/WindowIndex.h"
#include "panels/WindowManager.h"
#include "platform/LocalizedString.h"
#include "platform/Resources.h"

#include <QLabel>
#include <QMouseEvent>
#include <QThread>

namespace {

constexpr int kTabWidth = 25;
constexpr int kRowsLeft = 31;
constexpr int kCounterTop = 8;
constexpr int kRowsTop = 32;
constexpr int kRowSpacing = 4;

}  // namespace

LayerViewController::LayerViewController(QObject* parent)
    : PanelViewController(tr("Layer panel"), parent)
{
    QWidget* panel = view();
    // The panel's view goes into its own window, sized as the panel and registered in the
    // manager's layer slot, where windowShouldMove looks it up.
    auto* window = new PTWindow;
    m_layerWindow = window;
    window->setObjectName(QStringLiteral("layerWindow"));
    window->setMouseTracking(true);
    window->setWindowTitle(tr("Layers"));
    window->setViewcontroller(this, panel);
    window->resize(kWidth, kHeight);
    WindowManager::sharedWindowManager().setWindow(m_layerWindow, WindowIndexLayer);
}

LayerViewController::~LayerViewController()
{
    // The window (and the panel's view in it) goes with the panel, unless a parent window took it first.
    delete m_layerWindow.data();
}

QWidget* LayerViewController::loadView()
{
    auto* panel = new QWidget;
    m_panel = panel;
    panel->setObjectName(QStringLiteral("layerPanel"));
    panel->setFixedSize(kWidth, kHeight);
    // The filter sees only presses that no child took; the rows and the tab handle their own.
    panel->installEventFilter(this);
    // Seen before the filter above: a window drag whose release is taken stops where the window stands.
    new PressHold(this, panel, [this] { m_moveOldPoint.reset(); });
    m_layerBackgroundIV = new ImageView(panel);
    m_layerBackgroundIV->setObjectName(QStringLiteral("layerBackgroundIV"));
    m_layerBackgroundIV->setGeometry(0, 0, kWidth, kHeight);
    m_titleTab = new SideTab(panel);
    m_titleTab->setObjectName(QStringLiteral("layerTitleTF"));
    m_titleTab->setText(tr("Layers"));
    m_titleTab->setToolTip(tr("Show or tuck away the layers"));
    m_titleTab->setGeometry(0, 0, kTabWidth, kHeight);
    connect(m_titleTab, &QAbstractButton::clicked, this, &LayerViewController::layerHiddenAction);
    m_pageTF = new QLabel(panel);
    m_pageTF->setObjectName(QStringLiteral("pageTF"));
    m_pageTF->setAlignment(Qt::AlignCenter);
    m_pageTF->setStyleSheet(QStringLiteral("color: rgb(236, 226, 206); background: transparent;"));
    m_pageTF->setGeometry(kRowsLeft, kCounterTop, LayerItemView::kWidth, 18);
    m_pageTF->setAttribute(Qt::WA_TransparentForMouseEvents);

    const struct {
        LayerItemView** row;
        const char* name;
        const char* title;
    } rows[] = {{&m_forgroundLayerItem, "forgroundLayerItem", "Foreground"},
                {&m_middleLayerItem, "middleLayerItem", "Middle Ground"},
                {&m_backgroundLayerItem, "backgroundLayerItem", "Background"}};
    // Rows are 56 high with 4 between them, so their tops fall at 32, 92 and 152 and the last ends
    // at 208, inside the panel's 217.
    int top = kRowsTop;
    for (const auto& r : rows) {
        auto* item = new LayerItemView(panel);
        item->setObjectName(QString::fromLatin1(r.name));
        item->move(kRowsLeft, top);
        item->setLayerName(LocalizedString(QString::fromLatin1(r.title)));
        item->setDelegate(this);
        *r.row = item;
        top += LayerItemView::kHeight + kRowSpacing;
    }
    // Starts with all three rows shown, the desk look and the counter at 0000/0000.
    setVisableType(LayTypeForeground | LayTypeMiddleGround | LayTypeBackground);
    setIsFullScreen(false);
    updateCounter();
    return panel;
}

LayerItemView* LayerViewController::row(LayType type) const
{
    switch (type) {
    case LayTypeForeground:
        return m_forgroundLayerItem;
    case LayTypeMiddleGround:
        return m_middleLayerItem;
    case LayTypeBackground:
        return m_backgroundLayerItem;
    }
    // Any value that is not exactly one row's bit, such as 0 or a mask like 3, has no row.
    return nullptr;
}

int LayerViewController::layTypeForItem(const QWidget* item) const
{
    for (LayType type : {LayTypeForeground, LayTypeMiddleGround, LayTypeBackground}) {
        if (item && item == row(type))
            return type;
    }
    return 0;
}

void LayerViewController::setSelectType(int layType)
{
    // Only an exact match is selected, so a mask like 3 clears every row.
    for (LayType type : {LayTypeForeground, LayTypeMiddleGround, LayTypeBackground})
        row(type)->setSelect(layType == type);
}

int LayerViewController::selectType() const
{
    // The first selected row in the order foreground, middle ground, background; 0 when none is.
    for (LayType type : {LayTypeForeground, LayTypeMiddleGround, LayTypeBackground}) {
        if (row(type)->isSelected())
            return type;
    }
    return 0;
}

void LayerViewController::setVisableType(int mask)
{
    // Mask 5, for example, shows the foreground and the background and hides the middle ground.
    for (LayType type : {LayTypeForeground, LayTypeMiddleGround, LayTypeBackground})
        row(type)->setVisable(mask & type);
}

int LayerViewController::visableType() const
{
    int mask = 0;
    for (LayType type : {LayTypeForeground, LayTypeMiddleGround, LayTypeBackground})
        mask |= row(type)->isVisable() ? type : 0;
    return mask;
}

void LayerViewController::setLayerImage(const QImage& image, int layType)
{
    // The editor's page loading may hand thumbnails over from its own thread; widgets are the main
    // thread's.
    if (QThread::currentThread() != thread()) {
        // The call is queued to this object's thread and repeated there with its own copies of the
        // image and the type.
        QMetaObject::invokeMethod(this, [this, image, layType] { setLayerImage(image, layType); },
                                  Qt::QueuedConnection);
        return;
    }
    // One row is picked when several bits are set: 3 goes to the foreground, 6 and 7 to the
    // background; 0 picks no row and nothing is shown.
    const LayType target = (layType & LayTypeBackground)   ? LayTypeBackground
                           : (layType & LayTypeForeground) ? LayTypeForeground
                           : (layType & LayTypeMiddleGround) ? LayTypeMiddleGround
                                                             : LayType(0);
    if (LayerItemView* item = row(target))
        item->setLayerImage(image);
}

QImage LayerViewController::layerImage(LayType type) const
{
    const LayerItemView* item = row(type);
    return item ? item->layerImage() : QImage();
}

void LayerViewController::setCurFrame(quint64 page)
{
    m_curFrame = page;
    updateCounter();
}

void LayerViewController::setMaxFrame(quint64 count)
{
    m_maxFrame = count;
    updateCounter();
}

QString LayerViewController::counterText() const
{
    // Four digits with zero padding, so page 7 of 120 reads 0007/0120; larger numbers keep all
    // their digits.
    return QString::asprintf("%04lld/%04lld", static_cast<long long>(m_curFrame), static_cast<long long>(m_maxFrame));
}

void LayerViewController::updateCounter()
{
    // The label exists only once loadView has run; numbers set earlier are kept and shown by
    // loadView's own call.
    if (m_pageTF)
        m_pageTF->setText(counterText());
}

void LayerViewController::setIsFullScreen(bool fullScreen)
{
    // The tab keeps its title in both looks: tucked away, it is all the screen shows of the panel.
    m_isFullScreen = fullScreen;
    // Needs the view built, since the backdrop is created in loadView.
    m_layerBackgroundIV->setImage(
        Resources::image(fullScreen ? QStringLiteral("layer_bg.png") : QStringLiteral("desktop_layer_bg.png")));
}

void LayerViewController::layerHiddenAction()
{
    if (m_delegate)
        m_delegate->layerViewControllerDidReceivedUpdateHiddenAction(this);
}

bool LayerViewController::layerItemViewShouldUpdateVisable(LayerItemView*, bool)
{
    return true;
}

void LayerViewController::layerItemViewDidUpdateVisable(LayerItemView* item, bool visible)
{
    // The row's flag and toggle are set here, the step the row leaves to its owner.
    item->setVisable(visible);
    if (m_delegate)
        m_delegate->layerViewControllerDidUpdateVisableStatus(this, visible, layTypeForItem(item));
}

bool LayerViewController::layerItemViewShouldUpdateSelect(LayerItemView* item, bool selected)
{
    // Without a delegate every proposal is taken.
    return !m_delegate || m_delegate->layerViewControllerShouldUpdateSelectStatus(this, selected, layTypeForItem(item));
}

void LayerViewController::layerItemViewDidUpdateSelect(LayerItemView* item, bool selected)
{
    if (!m_delegate)
        return;
    m_delegate->layerViewControllerDidUpdateSelectStatus(this, selected, layTypeForItem(item));
    // A click on the selected row proposes no row; the editor keeps its layer, and the panel shows it
    // again, so a row stays marked while a layer is current.
    if (const std::optional<int> current = m_delegate ? m_delegate->layerViewControllerSelectType(this) : std::nullopt)
        setSelectType(*current);
}

QPointF LayerViewController::windowShouldMove(QPointF offset)
{
    // The offset is rounded to whole pixels; the answer is always zero, so the caller's reference
    // point never shifts.
    if (QWidget* window = WindowManager::sharedWindowManager().windowAtIndex(WindowIndexLayer))
        window->move(window->pos() + offset.toPoint());
    return {};
}

bool LayerViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_panel || watched != m_panel)
        return PanelViewController::eventFilter(watched, event);
    const auto* mouse = dynamic_cast<const QMouseEvent*>(event);
    // Anything but a mouse event passes on untouched.
    if (!mouse)
        return false;
    // Measured in the window that moves, the pointer stays at the press point: every offset is the step
    // since the last event.
    const QPointF at = mouse->scenePosition();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Every button's press is taken, but only the left one starts a drag.
        if (mouse->button() == Qt::LeftButton)
            m_moveOldPoint = at;
        return true;
    case QEvent::MouseMove:
        if (!m_moveOldPoint)
            return false;
        // Example: pressed at (40, 10), a move to (45, 12) moves the window by (5, 2); the pointer
        // then sits at (40, 10) in the moved window again, so the stored point stays.
        m_moveOldPoint = *m_moveOldPoint + windowShouldMove(at - *m_moveOldPoint);
        return true;
    case QEvent::MouseButtonRelease:
        if (m_moveOldPoint)
            windowShouldMove(at - *m_moveOldPoint);
        m_moveOldPoint.reset();
        return true;
    default:
        return false;
    }
}
