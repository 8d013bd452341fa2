#include "managers/PTPicManagerViewcontroller.h"

#include "canvas/PressHold.h"
#include "managers/PTPaperView.h"
#include "managers/PaperImageLoader.h"
#include "managers/ShownReload.h"
#include "model/EditorSession.h"
#include "model/ExtenDataModel.h"
#include "model/PTDataModel.h"
#include "model/PTUndoManager.h"
#include "model/ProjectDataModel.h"
#include "panels/AlertView.h"
#include "panels/FrameRepeatView.h"
#include "panels/FrameRepeatViewLayout.h"
#include "panels/HorizontalSlider.h"
#include "panels/ImageView.h"
#include "panels/ScrollVC.h"
#include "panels/WindowManager.h"
#include "platform/LocalizedString.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/SpecGeometry.h"

#include <QBackingStore>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QThreadPool>
#include <QTimer>
#include <QWindow>
#include <QVariantList>

#include <algorithm>
#include <utility>
#include <limits>

namespace {

constexpr int kReloadDelayMs = 10;
// How many times the reload waits kReloadDelayMs for the window to be shown before it makes the tiles anyway.
constexpr int kReloadWaits = 50;
constexpr int kPrepareDelayMs = 1500;
// Rows of the panel's window buffer cleared ahead in one step.
constexpr int kClearRows = 48;
// The panel's parts around the strip: a tool bar above it, the set-aside row below it, and margins beside
// it that hold the resize handles; together they make the strip's inset.
constexpr int kSideMargin = PTPicManagerViewcontroller::kStripInsetWidth / 2;
constexpr int kToolBarHeight = PTPicManagerViewcontroller::kToolBarHeight;
constexpr int kRowHeight = PTPicManagerViewcontroller::kStripInsetHeight - kToolBarHeight;
constexpr int kHandleSize = 18;
constexpr int kSliderWidth = 160;
constexpr int kSliderHeight = 24;
const QColor kPanelColor(70, 62, 56);
const QColor kStripColor(232, 226, 214);
const QColor kRowColor(196, 186, 168);
const QColor kTitleColor(240, 232, 216);

QVariantList numberList(const QList<qint64>& pages)
{
    QVariantList list;
    list.reserve(pages.size());
    for (qint64 page : pages)
        list.append(static_cast<qint32>(page));
    return list;
}

// Three short diagonal ridges in a corner, the usual sign of a handle that resizes.
QImage gripImage(bool left)
{
    QImage image(kHandleSize, kHandleSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kTitleColor, 1.5));
    for (int i = 1; i <= 3; ++i) {
        const int d = 5 * i;
        painter.drawLine(QPointF(kHandleSize - 2 - d, kHandleSize - 2), QPointF(kHandleSize - 2, kHandleSize - 2 - d));
    }
    painter.end();
    return left ? image.mirrored(true, false) : image;
}

QWidget* filledView(QWidget* parent, const QColor& color)
{
    auto* view = new QWidget(parent);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
    return view;
}

}  // namespace

PTPicManagerViewcontroller::PTPicManagerViewcontroller(PTDataModel& dataModel, PTUndoManager& undoManager,
                                                       const EditorSession& session, QObject* parent)
    : QObject(parent)
    , m_dataModel(dataModel)
    , m_undoManager(undoManager)
    , m_session(session)
    , m_loader(new PaperImageLoader({}, this))
    , m_pool(dataModel, m_loader, this)
{
    buildView();
    // What the panel's first opening would otherwise make while the person waits is made a moment after
    // launch (the moment leaves the launch to itself): the tiles' artwork on a worker, the panel's window and
    // the views of a first screen of tiles here.
    QTimer::singleShot(kPrepareDelayMs, this, &PTPicManagerViewcontroller::prepare);
}

void PTPicManagerViewcontroller::prepare()
{
    QThreadPool::globalInstance()->start([ratio = m_view->devicePixelRatioF()] { PTPaperView::prepareArt(ratio); });
    if (m_view->isVisible())
        return;
    WindowManager::makePlatformWindow(m_view->window());
    clearWindowBuffer(0);
    const QSizeF tile = curSize();
    const FrameStripLayout::Strip strip = FrameStripLayout::strip(m_scrollVC->view()->width(),
                                                                  m_scrollVC->boundsView()->height(), tile,
                                                                  std::numeric_limits<int>::max());
    const FrameStripLayout::SlotRange first =
        FrameStripLayout::visibleSlots(strip, tile, 0, m_scrollVC->boundsView()->height(),
                                       std::numeric_limits<int>::max());
    m_pool.reserve(first.last - first.first, m_scrollVC->contentView());
}

void PTPicManagerViewcontroller::clearWindowBuffer(int fromRow)
{
    // The window's buffer: made at its first showing, the system hands it over page by page while it is first
    // cleared, which took tens of milliseconds of the opening. Made now and cleared a band of rows a step, the
    // opening only paints into it and no step here is long either.
    if (!m_view)
        return;
    QWidget* window = m_view->window();
    QBackingStore* store = window->backingStore();
    if (!store || window->isVisible())
        return;
    const QSize size = window->size();
    if (fromRow == 0 && store->size() != size)
        store->resize(size);
    if (store->size() != size || fromRow >= size.height())
        return;
    store->beginPaint(QRect(0, fromRow, size.width(), kClearRows));
    store->endPaint();
    QTimer::singleShot(0, this, [this, fromRow] { clearWindowBuffer(fromRow + kClearRows); });
}

PTPicManagerViewcontroller::~PTPicManagerViewcontroller()
{
    if (!m_view)
        return;
    // The view may live on in its window: nothing in it may call back into this controller.
    for (PTPaperView* tile : m_pool.views())
        tile->setDelegate(nullptr);
    m_zoomSlider->setDelegate(nullptr);
    m_frameRepeatView->setDelegate(nullptr);
    if (!m_view->parent())
        delete m_view;
}

// --- The panel ---

void PTPicManagerViewcontroller::buildView()
{
    m_view = filledView(nullptr, kPanelColor);
    m_view->setObjectName(QStringLiteral("PTPicManagerView"));
    m_view->installEventFilter(this);
    // Seen before the filter above: a move or resize of the window whose release is taken stops where the
    // window stands.
    new PressHold(this, m_view, [this] {
        if (m_moveOldPoint)
            panelMouseUp(*m_moveOldPoint);
    });

    m_toolBar = new QWidget(m_view);
    auto* title = new QLabel(LocalizedString(QStringLiteral("FrameManagerTitle")), m_toolBar);
    QFont titleFont = title->font();
    titleFont.setPixelSize(15);
    titleFont.setBold(true);
    title->setFont(titleFont);
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::WindowText, kTitleColor);
    title->setPalette(titlePalette);
    title->setObjectName(QStringLiteral("title"));
    title->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_zoomSlider = new HorizontalSlider(m_toolBar);
    m_zoomSlider->setMinValue(FrameStripLayout::kMinZoom);
    m_zoomSlider->setMaxValue(FrameStripLayout::kMaxZoom);
    m_zoomSlider->setValue(FrameStripLayout::kMinZoom);
    m_zoomSlider->setDelegate(this);

    m_duplicateBtn = new QPushButton(LocalizedString(QStringLiteral("Duplicate")), m_toolBar);
    connect(m_duplicateBtn, &QPushButton::clicked, this, &PTPicManagerViewcontroller::paperDuplicate);
    m_deleteBtn = new QPushButton(LocalizedString(QStringLiteral("Delete")), m_toolBar);
    connect(m_deleteBtn, &QPushButton::clicked, this, &PTPicManagerViewcontroller::paperDelete);
    m_fullScreenBtn = new QPushButton(LocalizedString(QStringLiteral("Max")), m_toolBar);
    connect(m_fullScreenBtn, &QPushButton::clicked, this, &PTPicManagerViewcontroller::fullScreen);
    // The desk's window closes the panel through the shell, so that the Window menu's tick follows. The panel
    // has a close button for each layout: the full-screen one shows only in full screen, where the panel lies
    // along the screen's bottom edge and cannot be moved or resized.
    const auto close = [] { NotificationCenter::defaultCenter().postNotification(kShowPicManagerNotification); };
    m_closeBtn = new QPushButton(LocalizedString(QStringLiteral("Close")), m_toolBar);
    connect(m_closeBtn, &QPushButton::clicked, this, close);
    m_fullCloseBtn = new QPushButton(LocalizedString(QStringLiteral("Close")), m_toolBar);
    m_fullCloseBtn->setObjectName(QStringLiteral("fullCloseBtn"));
    connect(m_fullCloseBtn, &QPushButton::clicked, this, close);
    for (QPushButton* button : {m_duplicateBtn, m_deleteBtn, m_fullScreenBtn, m_closeBtn, m_fullCloseBtn})
        button->setFocusPolicy(Qt::NoFocus);

    m_paperContextView = filledView(m_view, kStripColor);
    m_picView = m_paperContextView;
    m_scrollVC = new ScrollVC(this);
    m_scrollVC->view()->setParent(m_paperContextView);
    // The strip's content paints its own ground: a scroll then moves what the screen shows and paints only the
    // band that comes into view.
    QWidget* content = m_scrollVC->contentView();
    content->setAutoFillBackground(true);
    content->setPalette(m_paperContextView->palette());
    // The tiles in sight change as the content moves and as the visible area grows.
    content->installEventFilter(this);
    m_scrollVC->boundsView()->installEventFilter(this);

    m_temporaryView = filledView(m_view, kRowColor);
    m_temporaryHint = new QLabel(LocalizedString(QStringLiteral("SetAsideTitle")), m_temporaryView);
    m_temporaryHint->setAlignment(Qt::AlignCenter);
    QPalette hintPalette = m_temporaryHint->palette();
    hintPalette.setColor(QPalette::WindowText, QColor(120, 108, 92));
    m_temporaryHint->setPalette(hintPalette);
    m_temporaryHint->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_temporaryContextView = new QWidget(m_temporaryView);

    // The handles only show where to press: the panel's view takes the press and tells them apart.
    m_leftScaleView = new ImageView(m_view);
    m_leftScaleView->setImage(gripImage(true));
    m_rightScaleView = new ImageView(m_view);
    m_rightScaleView->setImage(gripImage(false));
    for (ImageView* view : {m_leftScaleView, m_rightScaleView})
        view->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_frameRepeatView = new FrameRepeatView(m_view);
    m_frameRepeatView->setDelegate(this);
    m_frameRepeatView->hide();

    m_eventView = new QWidget(m_view);
    m_eventView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_eventView->hide();

    setIsFullScreen(false);
    // Laid out as it first shows (the resize reaches it then): the panel is hidden while the editor's window
    // first shows, and measuring its titles loads a font of their own.
    m_view->resize(kDefaultSize);
}

void PTPicManagerViewcontroller::layoutView()
{
    const int w = m_view->width();
    const int h = m_view->height();
    m_toolBar->setGeometry(kSideMargin, 0, std::max(0, w - 2 * kSideMargin), kToolBarHeight);
    const int barW = m_toolBar->width();
    int x = 0;
    if (auto* title = m_toolBar->findChild<QLabel*>(QStringLiteral("title"))) {
        title->adjustSize();
        title->move(0, (kToolBarHeight - title->height()) / 2);
        x = title->width() + 16;
    }
    m_zoomSlider->setGeometry(x, (kToolBarHeight - kSliderHeight) / 2, kSliderWidth, kSliderHeight);
    x += kSliderWidth + 16;
    for (QPushButton* button : {m_duplicateBtn, m_deleteBtn}) {
        button->adjustSize();
        button->move(x, (kToolBarHeight - button->height()) / 2);
        x += button->width() + 6;
    }
    // The two close buttons take the same place at the right end; one of them shows.
    int right = barW;
    for (QPushButton* button : {m_closeBtn, m_fullCloseBtn}) {
        button->adjustSize();
        button->move(barW - button->width(), (kToolBarHeight - button->height()) / 2);
        right = std::min(right, barW - button->width() - 6);
    }
    m_fullScreenBtn->adjustSize();
    m_fullScreenBtn->move(right - m_fullScreenBtn->width(), (kToolBarHeight - m_fullScreenBtn->height()) / 2);

    // The strip's frame is (0, 0, w - 92, h - 120) inside its context; the context sits between the bars.
    const int stripW = std::max(0, w - kStripInsetWidth);
    const int stripH = std::max(0, h - kStripInsetHeight);
    m_paperContextView->setGeometry(kSideMargin, kToolBarHeight, stripW, stripH);
    m_temporaryView->setGeometry(kSideMargin, kToolBarHeight + stripH + 4, stripW, kRowHeight - 8);
    const int rowW = static_cast<int>(FrameStripLayout::kTemporaryPitch * kMaxTemporaryPages);
    const int rowH = static_cast<int>(FrameStripLayout::kTemporaryTile.height());
    m_temporaryContextView->setGeometry(6, (m_temporaryView->height() - rowH) / 2, rowW, rowH);
    m_temporaryHint->setGeometry(m_temporaryView->rect());
    m_leftScaleView->setGeometry(0, h - kHandleSize, kHandleSize, kHandleSize);
    m_rightScaleView->setGeometry(w - kHandleSize, h - kHandleSize, kHandleSize, kHandleSize);
    const QSize repeat = FrameRepeatViewLayout::kViewSize.toSize();
    m_frameRepeatView->setGeometry((w - repeat.width()) / 2, (h - repeat.height()) / 2, repeat.width(),
                                   repeat.height());
    m_eventView->setGeometry(m_view->rect());
    m_scrollVC->view()->setGeometry(m_paperContextView->rect());
    updateFrameView();
    updateTemporaryView();
}

bool PTPicManagerViewcontroller::eventFilter(QObject* watched, QEvent* event)
{
    if (m_scrollVC && (watched == m_scrollVC->contentView() || watched == m_scrollVC->boundsView())) {
        const bool shown = event->type() == QEvent::Move || event->type() == QEvent::Resize;
        if (shown && !m_sizingContent)
            layoutTiles();
        return false;
    }
    if (watched != m_view)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Resize:
        layoutView();
        break;
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            panelMouseDown(mouse->position(), mouse->globalPosition());
        return true;
    }
    case QEvent::MouseMove:
        panelMouseDragged(static_cast<QMouseEvent*>(event)->globalPosition());
        return true;
    case QEvent::MouseButtonRelease:
        panelMouseUp(static_cast<QMouseEvent*>(event)->globalPosition());
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void PTPicManagerViewcontroller::loadView()
{
    if (!m_observing) {
        m_observing = true;
        NotificationCenter& center = NotificationCenter::defaultCenter();
        center.addObserver(kCurrentDataModelUpdateNotification, this, [this](const Notification&) { reloadData(); });
        center.addObserver(kProjectDataModelDidChangeNotification, this,
                           [this](const Notification& n) { projectDataModelDidEditNotification(n.userInfo); });
        // A hidden panel marks the editor's page when it is next shown.
        center.addObserver(kEditorPageDidChangeNotification, this, [this](const Notification&) {
            if (m_view->isVisible())
                markEditorPage();
        });
    }
    if (m_reloadPending)
        return;
    m_reloadPending = true;
    reloadWhenShown(kReloadWaits);
}

void PTPicManagerViewcontroller::reloadWhenShown(int waits, bool exposedBefore)
{
    // The window's first painting and the tiles' making are each a step of their own: the tiles are made once
    // the window system has shown the window for a whole check, and painted in the next step.
    QTimer::singleShot(kReloadDelayMs, this, [this, waits, exposedBefore] {
        const QWindow* window = m_view->window()->windowHandle();
        const bool shown = window && window->isVisible();
        const bool exposed = shown && window->isExposed();
        if (!ShownReload::reloadNow({shown, exposed, exposedBefore, waits})) {
            reloadWhenShown(waits - 1, exposed);
            return;
        }
        m_reloadPending = false;
        reloadData();
    });
}

std::shared_ptr<ProjectDataModel> PTPicManagerViewcontroller::project() const
{
    return m_dataModel.currentProjectDataModel();
}

QList<PaperTileRef> PTPicManagerViewcontroller::makeTiles(bool temporary) const
{
    const std::shared_ptr<ProjectDataModel> current = project();
    if (!current)
        return {};
    qsizetype count = temporary ? current->temporaryCount() : current->imageCount();
    if (temporary)
        count = std::min(count, kMaxTemporaryPages);
    if (count <= 0)
        return {};
    // The tiles of a project are made in one block: thousands of them cost one allocation.
    const std::shared_ptr<PaperTile[]> block(new PaperTile[static_cast<size_t>(count)]);
    QList<PaperTileRef> tiles;
    tiles.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        tiles.append(PaperTileRef(block, &block[static_cast<size_t>(i)]));
    return tiles;
}

void PTPicManagerViewcontroller::reloadData()
{
    if (m_dataModel.editBackground() && m_view->window()->isVisible()) {
        NotificationCenter::defaultCenter().postNotification(kShowPicManagerNotification);
        return;
    }
    m_paperSelectedArray.clear();
    m_paperArray = makeTiles(false);
    const qint64 opened = m_session.cuPage();
    const bool markable = opened >= 1 && opened <= m_paperArray.size();
    // The strip shows the rows around the desk's page, which has the mark; the tiles are laid out once, there.
    m_sizingContent = true;
    updateScrollViewContentSizeWithCount(m_paperArray.size());
    m_scrollVC->setScrollValue(markable ? FrameStripLayout::scrollValueShowing(opened - 1, m_strip, curSize(),
                                                                              m_scrollVC->boundsView()->height())
                                        : 0.0f);
    m_sizingContent = false;
    updateFrameView();
    if (markable) {
        const PaperTileRef& tile = m_paperArray.at(opened - 1);
        m_paperSelectedArray.append(tile);
        tile->setOpened(true);
        selectDupPaperWithPaper(tile);
    }

    m_temporarySelectedArray.clear();
    m_temporaryArray = makeTiles(true);
    updateTemporaryView();
}

// --- Layout ---

QSizeF PTPicManagerViewcontroller::curSize() const
{
    return FrameStripLayout::tileSize(m_zoomSlider->value());
}

void PTPicManagerViewcontroller::updateScrollViewContentSizeWithCount(qsizetype count)
{
    const QWidget* scrollView = m_scrollVC->view();
    m_strip = FrameStripLayout::strip(scrollView->width(), m_scrollVC->boundsView()->height(), curSize(), count);
    const bool sizing = std::exchange(m_sizingContent, true);
    m_scrollVC->setContentSize(m_strip.contentSize);
    m_sizingContent = sizing;
}

void PTPicManagerViewcontroller::updateFrameViewWithFrames(const QList<PaperTileRef>& tiles,
                                                           std::optional<qsizetype> emptyIndex)
{
    m_stripShown = tiles;
    m_stripGap = emptyIndex;
    layoutTiles();
}

void PTPicManagerViewcontroller::layoutTiles()
{
    QList<PaperViewPool::Placement> placements;
    QWidget* content = m_scrollVC->contentView();
    const QWidget* bounds = m_scrollVC->boundsView();
    const QSizeF tile = curSize();
    const qsizetype slots = m_stripShown.size() + (m_stripGap ? 1 : 0);
    const FrameStripLayout::SlotRange seen =
        FrameStripLayout::visibleSlots(m_strip, tile, -content->y(), bounds->height(), slots);
    const qreal height = m_strip.contentSize.height();
    for (qsizetype slot = seen.first; slot < seen.last; ++slot) {
        if (m_stripGap && slot == *m_stripGap)
            continue;
        const qsizetype index = m_stripGap && slot > *m_stripGap ? slot - 1 : slot;
        if (index < m_stripShown.size())
            placements.append({m_stripShown.at(index), content,
                               SpecGeometry::toQt(FrameStripLayout::slotFrame(slot, m_strip, tile), height).toRect()});
    }
    const qreal rowHeight = m_temporaryContextView->height();
    for (qsizetype i = 0; i < m_rowShown.size(); ++i)
        placements.append({m_rowShown.at(i), m_temporaryContextView,
                           SpecGeometry::toQt(FrameStripLayout::temporaryFrame(i), rowHeight).toRect()});
    m_pool.show(placements);
}

void PTPicManagerViewcontroller::updateFrameView()
{
    updateScrollViewContentSizeWithCount(m_paperArray.size());
    numberTiles(false);
    updateFrameViewWithFrames(m_paperArray, std::nullopt);
}

void PTPicManagerViewcontroller::updateTemporaryViewWithFrames(const QList<PaperTileRef>& tiles)
{
    m_rowShown = tiles;
    layoutTiles();
}

void PTPicManagerViewcontroller::updateTemporaryView()
{
    m_temporaryHint->setVisible(m_temporaryArray.isEmpty());
    for (const PaperTileRef& tile : std::as_const(m_temporaryArray)) {
        if (tile->opened()) {
            tile->setOpened(false);
            tile->setSelected(true);
        }
    }
    numberTiles(true);
    updateTemporaryViewWithFrames(m_temporaryArray);
}

void PTPicManagerViewcontroller::updateFrameIndex()
{
    numberTiles(false);
    numberTiles(true);
}

void PTPicManagerViewcontroller::numberTiles(bool temporary)
{
    // One reading of the project for the whole list: a tile learns whether its page is a key frame and how
    // many times the page's group repeats, and the view showing it changes with it.
    const std::shared_ptr<ProjectDataModel> current = project();
    const QList<PageInfo> pages = !current ? QList<PageInfo>()
                                  : temporary ? current->temporarysArray()
                                              : current->imagesArray();
    const QList<PaperTileRef>& tiles = temporary ? m_temporaryArray : m_paperArray;
    qint64 groupCount = 1;
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        const bool keyFrame = i >= pages.size() || pages.at(i).isKeyFrame();
        if (keyFrame)
            groupCount = i < pages.size() && !temporary ? std::max<qint64>(pages.at(i).repeatNumber.value_or(1), 1) : 1;
        tiles.at(i)->setPage(i + 1, temporary, keyFrame, groupCount);
    }
}

float PTPicManagerViewcontroller::scrollValue() const
{
    return m_scrollVC->scrollValue();
}

void PTPicManagerViewcontroller::setScrollValue(float value)
{
    m_scrollVC->setScrollValue(value);
}

void PTPicManagerViewcontroller::setEventType(int type)
{
    m_eventType = type;
    m_eventView->setVisible(type != 0);
    if (type != 0)
        m_eventView->raise();
}

void PTPicManagerViewcontroller::sliderDidBeginSlider(Slider* /*slider*/, float /*value*/) {}

void PTPicManagerViewcontroller::sliderValueDidChanged(Slider* /*slider*/, float /*value*/)
{
    updateFrameView();
}

void PTPicManagerViewcontroller::sliderDidFinishSlider(Slider* /*slider*/, float /*value*/) {}

void PTPicManagerViewcontroller::waitForPictures()
{
    m_loader->waitForDone();
}

// --- Selection ---

bool PTPicManagerViewcontroller::paperViewShouldSelected(PTPaperView* view, int type)
{
    const PaperTileRef tile = view->tile();
    if (!tile)
        return false;
    if (tile->isTemporary()) {
        if (tile->selected())
            m_temporarySelectedArray.removeAll(tile);
        else if (!m_temporarySelectedArray.contains(tile))
            m_temporarySelectedArray.append(tile);
        return true;
    }
    if (type == 0) {
        for (const PaperTileRef& selected : std::as_const(m_paperSelectedArray)) {
            selected->setSelected(false);
            selected->setOpened(false);
        }
        m_paperSelectedArray.clear();
    } else if (type == 1) {
        if (!tile->isKeyFrame())
            return false;
        const qint64 last = m_paperSelectedArray.isEmpty() ? 0 : m_paperSelectedArray.constLast()->page();
        const qint64 clicked = tile->page();
        if (last == clicked)
            return false;
        const qint64 step = clicked > last ? 1 : -1;
        for (qint64 page = last + step; page != clicked; page += step) {
            if (page < 1 || page > m_paperArray.size())
                continue;
            const PaperTileRef& between = m_paperArray.at(page - 1);
            if (!between->selected()) {
                m_paperSelectedArray.append(between);
                between->setSelected(true);
            }
        }
    }
    if (tile->selected()) {
        m_paperSelectedArray.removeAll(tile);
        removeDupPaperWithPaper(tile);
    } else {
        m_paperSelectedArray.append(tile);
        selectDupPaperWithPaper(tile);
    }
    return true;
}

void PTPicManagerViewcontroller::selectDupPaperWithPaper(const PaperTileRef& tile)
{
    const qsizetype at = m_paperArray.indexOf(tile);
    if (at < 0)
        return;
    const auto join = [this](const PaperTileRef& mate) {
        if (!mate->selected())
            m_paperSelectedArray.append(mate);
        mate->setSelected(true);
    };
    for (qsizetype i = at; i > 0 && !m_paperArray[i]->isKeyFrame(); --i)
        join(m_paperArray[i - 1]);
    for (qsizetype i = at + 1; i < m_paperArray.size() && !m_paperArray[i]->isKeyFrame(); ++i)
        join(m_paperArray[i]);
}

void PTPicManagerViewcontroller::removeDupPaperWithPaper(const PaperTileRef& tile)
{
    const qsizetype at = m_paperArray.indexOf(tile);
    if (at < 0)
        return;
    const auto leave = [this](const PaperTileRef& mate) {
        if (mate->selected()) {
            mate->setSelected(false);
            m_paperSelectedArray.removeAll(mate);
        }
    };
    for (qsizetype i = at; i > 0 && !m_paperArray[i]->isKeyFrame(); --i)
        leave(m_paperArray[i - 1]);
    for (qsizetype i = at + 1; i < m_paperArray.size() && !m_paperArray[i]->isKeyFrame(); ++i)
        leave(m_paperArray[i]);
}

// --- Commands ---

void PTPicManagerViewcontroller::beginChange()
{
    // The editor stores its pending change and waits for its store queue, so no stroke lands on a page
    // that is about to move.
    NotificationCenter::defaultCenter().postNotification(kPicManagerNeedUpdateNotification);
    m_undoManager.setCuPage(m_session.cuPage());
}

void PTPicManagerViewcontroller::postUpdate(int type, const QVariantMap& fields)
{
    QVariantMap info = fields;
    info.insert(QStringLiteral("PicManagerUpdateTypeKey"), type);
    NotificationCenter::defaultCenter().postNotification(kPicManagerDidUpdateNotification, nullptr, info);
    // The editor has followed the change to its page by now: a redo of the change shows that page again.
    m_undoManager.setCuPageAfterStep(m_session.cuPage());
    markEditorPage();
}

void PTPicManagerViewcontroller::markEditorPage()
{
    const qint64 page = m_session.cuPage();
    // A drag's carried tiles are out of the strip's list until it ends.
    if (page < 1 || page > m_paperArray.size() || !m_moveArray.isEmpty())
        return;
    const auto groupStart = [this](qsizetype index) {
        while (index > 0 && !m_paperArray.at(index)->isKeyFrame())
            --index;
        return index;
    };
    const qsizetype shown = page - 1;
    const auto opened = std::find_if(m_paperArray.cbegin(), m_paperArray.cend(),
                                     [](const PaperTileRef& tile) { return tile->opened(); });
    // A copy's tile opened by a click shows the drawing of the key frame the editor went to.
    if (opened != m_paperArray.cend() && groupStart(opened - m_paperArray.cbegin()) == groupStart(shown))
        return;
    // The old mark's group leaves the selection and the page's group takes its place, as a reload gives them.
    if (opened != m_paperArray.cend()) {
        const PaperTileRef old = *opened;
        old->setOpened(false);
        m_paperSelectedArray.removeAll(old);
        removeDupPaperWithPaper(old);
    }
    const PaperTileRef& tile = m_paperArray.at(shown);
    tile->setSelected(false);
    tile->setOpened(true);
    if (!m_paperSelectedArray.contains(tile))
        m_paperSelectedArray.append(tile);
    selectDupPaperWithPaper(tile);
}

void PTPicManagerViewcontroller::paperDuplicate()
{
    const std::shared_ptr<ProjectDataModel> current = project();
    if (!current)
        return;
    QList<qint64> lastPages;
    for (const PaperTileRef& tile : std::as_const(m_paperSelectedArray)) {
        if (tile->isKeyFrame())
            lastPages.append(tile->page() + current->keyFrameDupCountWithPage(tile->page()) - 1);
    }
    // Nothing selected in the strip: nothing to copy, and no step for the history.
    if (lastPages.isEmpty())
        return;
    beginChange();
    m_undoManager.addTempWithPagesCopy(lastPages);
    const QList<qint64> copied = current->copyImageAtPages(lastPages);
    // A new tile after each page copied, in one pass over the strip.
    const QSet<qint64> after(copied.cbegin(), copied.cend());
    QList<PaperTileRef> tiles;
    tiles.reserve(m_paperArray.size() + copied.size());
    for (const PaperTileRef& tile : std::as_const(m_paperArray)) {
        tiles.append(tile);
        if (after.contains(tile->page()))
            tiles.append(std::make_shared<PaperTile>(tile->page() + 1, false, true, 1));
    }
    m_paperArray = tiles;
    updateFrameIndex();
    updateFrameView();
    current->saveDataInBackground();
    postUpdate(1, {{QStringLiteral("pages"), numberList(copied)}});
}

void PTPicManagerViewcontroller::paperDelete()
{
    if (!m_alertView) {
        m_alertView = AlertView::alertViewWithTitle(
            LocalizedString(QStringLiteral("Warning")), LocalizedString(QStringLiteral("DeleteAlert")),
            LocalizedString(QStringLiteral("Cancel")), LocalizedString(QStringLiteral("Delete")), this,
            [this](AlertView&) { deleteSelectPapers(); });
    }
    // A question about the pages of the project shown, which goes when another one is opened.
    m_alertView->setAbout(project().get());
    m_alertView->showOverWindow(m_view->window());
}

void PTPicManagerViewcontroller::deleteSelectPapers()
{
    m_alertView.reset();
    const std::shared_ptr<ProjectDataModel> current = project();
    if (!current || (m_paperSelectedArray.isEmpty() && m_temporarySelectedArray.isEmpty()))
        return;
    beginChange();
    const auto take = [](QList<PaperTileRef>& selection, QList<PaperTileRef>& tiles) {
        QList<qint64> pages;
        QSet<const PaperTile*> taken;
        for (const PaperTileRef& tile : std::as_const(selection)) {
            if (tile->isKeyFrame())
                pages.append(tile->page());
            taken.insert(tile.get());
        }
        tiles.removeIf([&taken](const PaperTileRef& tile) { return taken.contains(tile.get()); });
        selection.clear();
        return pages;
    };
    const QList<qint64> pages = take(m_paperSelectedArray, m_paperArray);
    const QList<qint64> tempPages = take(m_temporarySelectedArray, m_temporaryArray);
    m_undoManager.addTempWithPagesDelete(pages, tempPages);
    current->deleteImageAtPages(pages, false);
    current->deleteImageAtPages(tempPages, true);
    if (m_paperArray.isEmpty()) {
        auto tile = std::make_shared<PaperTile>(1, false, true, 1);
        m_paperArray.append(tile);
        m_paperSelectedArray.append(tile);
        tile->setOpened(true);
    }
    updateFrameIndex();
    updateFrameView();
    updateTemporaryView();
    current->saveDataInBackground();
    postUpdate(0, {{QStringLiteral("pages"), numberList(pages)}});
}

void PTPicManagerViewcontroller::paperViewNeedShowRepeatCountView(PTPaperView* view, qint64 originCount)
{
    m_repeatViewShowPage = view->page();
    m_originCount = originCount;
    m_frameRepeatView->raise();
    m_frameRepeatView->showRepeatViewWithOriginCount(static_cast<quint64>(std::max<qint64>(originCount, 0)));
}

void PTPicManagerViewcontroller::frameRepeatViewDidFinished(FrameRepeatView* view)
{
    const auto count = static_cast<qint64>(view->repeatCount());
    const std::shared_ptr<ProjectDataModel> current = project();
    if (count == m_originCount || !current)
        return;
    beginChange();
    m_undoManager.addTempWithKeyFrameDupCountChange(count, m_repeatViewShowPage);
    current->setKeyFrameDupCount(count, m_repeatViewShowPage);
    current->saveDataInBackground();
    reloadData();
    postUpdate(5, {{QStringLiteral("page"), static_cast<qint32>(m_repeatViewShowPage)}});
}

// --- Changes made elsewhere ---

void PTPicManagerViewcontroller::projectDataModelDidEditNotification(const QVariantMap& info)
{
    const std::shared_ptr<ProjectDataModel> current = project();
    if (!current || info.value(QStringLiteral("ProjectName")).toString() != current->curProjectName())
        return;
    if (info.value(QStringLiteral("Type")).toString() == QLatin1String("PageEdit")
        && !info.value(QStringLiteral("Undo")).toBool()) {
        updatePaper(info.value(QStringLiteral("Page")).toLongLong());
        return;
    }
    // A hidden panel rebuilds when it is next shown.
    if (m_view->isVisible())
        reloadData();
}

void PTPicManagerViewcontroller::updatePaper(qint64 page)
{
    if (page < 1 || page > m_paperArray.size())
        return;
    const std::shared_ptr<ProjectDataModel> current = project();
    const qint64 key = current->keyFramePageWithPage(page);
    const qint64 count = current->keyFrameDupCountWithPage(page);
    // Tiles out of sight read their pictures when they come into view.
    for (qint64 p = key; p < key + count && p <= m_paperArray.size(); ++p) {
        if (PTPaperView* view = m_paperArray[p - 1]->view())
            view->update();
    }
}

// --- Moving pages ---

bool PTPicManagerViewcontroller::needMoveAll(const PaperTile& tile) const
{
    return tile.selected() || tile.opened();
}

qsizetype PTPicManagerViewcontroller::moveCount(PTPaperView* view) const
{
    return view->tile() ? carriedTiles(view->tile()).size() : 0;
}

QList<PaperTileRef> PTPicManagerViewcontroller::carriedTiles(const PaperTileRef& tile) const
{
    const bool temporary = tile->isTemporary();
    if (needMoveAll(*tile)) {
        QList<PaperTileRef> selection = temporary ? m_temporarySelectedArray : m_paperSelectedArray;
        if (!selection.contains(tile))
            selection.append(tile);
        return selection;
    }
    const QList<PaperTileRef>& tiles = temporary ? m_temporaryArray : m_paperArray;
    const qsizetype at = tiles.indexOf(tile);
    if (at < 0)
        return {tile};
    QList<PaperTileRef> group;
    for (qsizetype i = at; i > 0 && !tiles[i]->isKeyFrame(); --i)
        group.append(tiles[i - 1]);
    group.append(tile);
    for (qsizetype i = at + 1; i < tiles.size() && !tiles[i]->isKeyFrame(); ++i)
        group.append(tiles[i]);
    return group;
}

QPointF PTPicManagerViewcontroller::dragCentre(const PTPaperView* view) const
{
    return view->parentWidget() == m_view ? view->center()
                                          : QPointF(view->parentWidget()->mapTo(m_view, view->center().toPoint()));
}

bool PTPicManagerViewcontroller::isOverStrip(const PTPaperView* view) const
{
    return QRectF(m_picView->geometry()).contains(dragCentre(view));
}

qsizetype PTPicManagerViewcontroller::dropIndexOf(const PTPaperView* view) const
{
    const QWidget* content = m_scrollVC->contentView();
    const QPointF inContent = content->mapFrom(m_view, dragCentre(view).toPoint());
    const QPointF centre = SpecGeometry::fromQt(inContent, m_strip.contentSize.height());
    QList<qint64> pages;
    pages.reserve(m_paperRemainArray.size());
    for (const PaperTileRef& tile : std::as_const(m_paperRemainArray))
        pages.append(tile->page());
    const std::shared_ptr<ProjectDataModel> current = project();
    return FrameStripLayout::dropIndex(centre, m_strip, curSize(), pages, [&current](qint64 page) {
        return current ? current->keyFramePageWithPage(page) : page;
    });
}

bool PTPicManagerViewcontroller::paperViewShouldMove(PTPaperView* view)
{
    const PaperTileRef tile = view->tile();
    if (!tile)
        return false;
    // The editor stores the layer it edits and waits for its store queue: no stroke may land on a page
    // after it has moved away.
    NotificationCenter::defaultCenter().postNotification(kPicManagerNeedUpdateNotification);
    const QPoint origin = view->parentWidget()->mapTo(m_view, view->pos());
    m_pool.hold(view);
    view->setParent(m_view);
    view->move(origin);
    view->show();
    view->raise();

    m_movingSelection = needMoveAll(*tile);
    m_moveArray = carriedTiles(tile);
    if (m_moveArray.size() > 1)
        view->showMoreBg();
    // Only the dragged tile is seen: the others carried lose their views with the layout of what stays.
    QSet<const PaperTile*> carried;
    for (const PaperTileRef& moved : std::as_const(m_moveArray))
        carried.insert(moved.get());
    const auto stays = [&carried](const QList<PaperTileRef>& tiles) {
        QList<PaperTileRef> remain;
        remain.reserve(tiles.size());
        for (const PaperTileRef& each : tiles) {
            if (!carried.contains(each.get()))
                remain.append(each);
        }
        return remain;
    };
    m_paperRemainArray = stays(m_paperArray);
    m_tempRemainArray = stays(m_temporaryArray);
    m_stripShown = m_paperRemainArray;
    m_stripGap.reset();
    m_rowShown = m_tempRemainArray;
    layoutTiles();
    return true;
}

void PTPicManagerViewcontroller::paperViewMove(PTPaperView* view)
{
    const qsizetype strip = m_paperArray.size();
    const qsizetype fromStrip = view->isTemporary() ? 0 : m_moveArray.size();
    if (isOverStrip(view)) {
        updateScrollViewContentSizeWithCount(strip + 1 - fromStrip);
        // Near the strip's lower edge the view scrolls on, near its upper edge back, one step for each
        // movement of the pointer.
        const qreal third = curSize().height() / 3;
        const QWidget* clip = m_scrollVC->boundsView();
        const qreal y = clip->mapFrom(m_view, dragCentre(view).toPoint()).y();
        float value = scrollValue();
        if (y > clip->height() - third)
            value += 0.05f;
        else if (y < third)
            value -= 0.05f;
        m_sizingContent = true;
        setScrollValue(value);
        m_sizingContent = false;
        updateFrameViewWithFrames(m_paperRemainArray, dropIndexOf(view));
    } else {
        updateScrollViewContentSizeWithCount(strip - fromStrip);
        updateFrameViewWithFrames(m_paperRemainArray, std::nullopt);
    }
    updateTemporaryViewWithFrames(m_tempRemainArray);
}

void PTPicManagerViewcontroller::paperViewFinishMove(PTPaperView* view)
{
    const std::shared_ptr<ProjectDataModel> current = project();
    const PaperTileRef dragged = view->tile();
    const bool fromTemporary = dragged && dragged->isTemporary();
    // The model keeps a moved block in page order; the tiles join their list in that order too, so each tile
    // keeps standing for its page.
    std::sort(m_moveArray.begin(), m_moveArray.end(),
              [](const PaperTileRef& a, const PaperTileRef& b) { return a->page() < b->page(); });
    QList<qint64> pages;
    QSet<const PaperTile*> carried;
    for (const PaperTileRef& tile : std::as_const(m_moveArray)) {
        pages.append(tile->page());
        carried.insert(tile.get());
    }
    const auto lists = [&current] {
        return current ? std::make_pair(current->imagesArray(), current->temporarysArray())
                       : std::make_pair(QList<PageInfo>(), QList<PageInfo>());
    };
    const auto listsBefore = lists();
    const auto without = [&carried](QList<PaperTileRef>& tiles) {
        tiles.removeIf([&carried](const PaperTileRef& tile) { return carried.contains(tile.get()); });
    };

    QList<qint64> results;
    qsizetype e = -1;
    if (current && dragged && isOverStrip(view)) {
        e = dropIndexOf(view);
        if (!fromTemporary)
            e = std::min<qsizetype>(e, m_paperArray.size() - m_moveArray.size());
        without(m_paperArray);
        without(m_temporaryArray);
        for (const PaperTileRef& tile : std::as_const(m_moveArray))
            tile->setIsTemporary(false);
        m_paperArray = m_paperArray.mid(0, e) + m_moveArray + m_paperArray.mid(e);
        if (fromTemporary) {
            if (m_movingSelection) {
                m_paperSelectedArray.append(m_moveArray);
                m_temporarySelectedArray.clear();
            }
            results = current->moveTemporaryAtpages(pages, e + 1);
        } else {
            results = current->moveImagesFrom(pages, e + 1);
        }
    } else if (current && dragged && !fromTemporary
               && m_temporaryArray.size() + m_moveArray.size() <= kMaxTemporaryPages) {
        without(m_paperArray);
        for (const PaperTileRef& tile : std::as_const(m_moveArray)) {
            tile->setIsTemporary(true);
            m_temporaryArray.append(tile);
            if (m_movingSelection && !m_temporarySelectedArray.contains(tile))
                m_temporarySelectedArray.append(tile);
        }
        if (m_movingSelection)
            m_paperSelectedArray.clear();
        results = current->moveImagesToTemporaryWithPages(pages).value_or(QList<qint64>());
    }
    // Otherwise (no room in the row, or a set-aside page dropped beside the strip) the pages go back.

    endDrag();
    updateFrameIndex();
    updateFrameView();
    updateTemporaryView();

    // A drop that changed nothing (no room, or the pages put back where they were) is no step of the
    // history and no news for the editor.
    if (!current || results.isEmpty() || lists() == listsBefore)
        return;
    const bool toTemporary = e == -1;
    const qint64 toPage = toTemporary ? current->temporaryCount() - results.size() + 1 : e + 1;
    m_undoManager.setCuPage(m_session.cuPage());
    m_undoManager.addTempWithMovePages(results, fromTemporary, toPage, toTemporary);
    current->saveDataInBackground();
    postUpdate(2, {{QStringLiteral("fromPage"), fromTemporary ? -1 : static_cast<qint32>(results.size())},
                   {QStringLiteral("toPage"), static_cast<qint32>(e)},
                   {QStringLiteral("pages"), numberList(results)}});
}

void PTPicManagerViewcontroller::paperViewCancelMove(PTPaperView*)
{
    // The tiles carried go back to the places of their pages, as after a drop that moves nothing.
    endDrag();
    updateFrameIndex();
    updateFrameView();
    updateTemporaryView();
}

void PTPicManagerViewcontroller::endDrag()
{
    m_pool.release();
    m_moveArray.clear();
    m_paperRemainArray.clear();
    m_tempRemainArray.clear();
    // The dragged view ends its drag after this returns; a view left without a tile in sight then goes back.
    QTimer::singleShot(0, this, &PTPicManagerViewcontroller::layoutTiles);
}

// --- Panel placement and gestures ---

void PTPicManagerViewcontroller::setIsFullScreen(bool fullScreen)
{
    m_isFullScreen = fullScreen;
    m_fullCloseBtn->setEnabled(fullScreen);
    m_fullCloseBtn->setVisible(fullScreen);
    for (QWidget* part : {static_cast<QWidget*>(m_closeBtn), static_cast<QWidget*>(m_leftScaleView),
                          static_cast<QWidget*>(m_rightScaleView)})
        part->setHidden(fullScreen);
}

QWidget* PTPicManagerViewcontroller::leftScaleView() const
{
    return m_leftScaleView;
}

QWidget* PTPicManagerViewcontroller::rightScaleView() const
{
    return m_rightScaleView;
}

void PTPicManagerViewcontroller::updateFrameWindowWithFrame(const QRectF& frame, bool animated)
{
    updateFrameWindowWithFrame(frame, QRectF(0, 0, frame.width() - kStripInsetWidth, frame.height() - kStripInsetHeight),
                               animated);
}

void PTPicManagerViewcontroller::updateFrameWindowWithFrame(const QRectF& frame, const QRectF& /*stripFrame*/,
                                                            bool /*animated*/)
{
    // The strip always fills its context, which the panel's layout sizes with the inset; the scroll position
    // saved at the gesture's start comes back after the new layout.
    QWidget* window = m_view->window();
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect screen = primary ? primary->geometry() : QRect();
    const QRect qtFrame = SpecGeometry::toQt(frame, screen.height()).translated(screen.topLeft()).toRect();
    window->setGeometry(qtFrame);
    if (window != m_view)
        m_view->resize(qtFrame.size());
    setScrollValue(m_scrollValue);
}

void PTPicManagerViewcontroller::panelMouseDown(const QPointF& point, const QPointF& globalPoint)
{
    if (m_dataModel.extenDataModel() && m_dataModel.extenDataModel()->isFullScreen())
        return;
    m_moveOldPoint = globalPoint;
    m_scrollValue = scrollValue();
    m_leftScale = m_leftScaleView->geometry().contains(point.toPoint());
    m_rightScale = !m_leftScale && m_rightScaleView->geometry().contains(point.toPoint());
    setEventType(m_leftScale || m_rightScale ? 2 : 1);
}

void PTPicManagerViewcontroller::panelMouseDragged(const QPointF& globalPoint)
{
    if (!m_moveOldPoint)
        return;
    const QPointF delta = globalPoint - *m_moveOldPoint;
    if (m_leftScale || m_rightScale)
        windowScaleWithOffset(delta, m_leftScale);
    else
        windowShouldMove(delta);
    m_moveOldPoint = globalPoint;
}

void PTPicManagerViewcontroller::panelMouseUp(const QPointF& globalPoint)
{
    panelMouseDragged(globalPoint);
    m_leftScale = false;
    m_rightScale = false;
    m_moveOldPoint.reset();
    setEventType(0);
}

void PTPicManagerViewcontroller::windowShouldMove(const QPointF& delta)
{
    QWidget* window = m_view->window();
    window->move(window->pos() + delta.toPoint());
}

void PTPicManagerViewcontroller::windowScaleWithOffset(const QPointF& delta, bool isLeftBottom)
{
    // Measured on the screen, y down: the top edge stays, the bottom edge follows the pointer; the left
    // handle moves the left edge, the right one the right edge.
    QWidget* window = m_view->window();
    QRect frame = window->geometry();
    const int height = std::max(frame.height() + qRound(delta.y()), kMinimumSize.height());
    if (isLeftBottom) {
        const int width = std::max(frame.width() - qRound(delta.x()), kMinimumSize.width());
        frame.setLeft(frame.right() + 1 - width);
    } else {
        frame.setWidth(std::max(frame.width() + qRound(delta.x()), kMinimumSize.width()));
    }
    frame.setHeight(height);
    window->setGeometry(frame);
    if (window != m_view)
        m_view->resize(frame.size());
    setScrollValue(m_scrollValue);
}

void PTPicManagerViewcontroller::fullScreen()
{
    QWidget* window = m_view->window();
    const QScreen* screen = QGuiApplication::screenAt(window->mapToGlobal(m_fullScreenBtn->mapTo(window, QPoint(0, 0))));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect target = screen->availableGeometry();
    if (window->geometry() == target && m_oldRect) {
        window->setGeometry(*m_oldRect);
    } else {
        m_oldRect = window->geometry();
        window->setGeometry(target);
    }
    if (window != m_view)
        m_view->resize(window->size());
}
