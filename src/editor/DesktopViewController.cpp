#include "editor/DesktopViewController.h"

#include "canvas/PressHold.h"
#include "canvas/Quartz2DDrawView.h"
#include "editor/BrushKnobPanel.h"
#include "editor/BrushKnobTrack.h"
#include "editor/DeskInputMonitor.h"
#include "editor/DeskLayout.h"
#include "editor/DrawToolHost.h"
#include "editor/ViewAlpha.h"
#include "model/ExtenDataModel.h"
#include "media/PTPlayView.h"
#include "model/PTDataModel.h"
#include "model/PTUndoManager.h"
#include "model/ProjectDataModel.h"
#include "panels/ActivityView.h"
#include "panels/BackgroundManagerVC.h"
#include "panels/ColorPickerView.h"
#include "panels/DrawToolsViewController.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "panels/LayerViewController.h"
#include "panels/PTColorPanelView.h"
#include "panels/PTColorSelectedViewController.h"
#include "panels/PTMenuUpdate.h"
#include "panels/RollView.h"
#include "panels/Slider.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/Resources.h"
#include "platform/SpecGeometry.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kButtonHeight = 30;
constexpr int kButtonSpacing = 4;
constexpr double kOnionSkinAlpha = 0.3;
constexpr QSize kButtonImageSize(120, 30);
constexpr int kStripGap = 18;
constexpr int kTitleButtonWidth = 130;
constexpr int kLayerSwitchWidth = 34;
constexpr QSize kRollerSize(24, 47);
constexpr int kSpeedBarHeight = 26;
constexpr int kZoomIn = 2;
// The part of the desk that the knob panel stands for: its bottom-left corner and its height, in the
// desk's design numbers (the tracks run from 390 to 590, the knobs at 1066 and 1110).
constexpr QPointF kKnobPanelOrigin(1041, 362);
constexpr double kKnobPanelHeight = 258;

// The strip's buttons: a light card, darker while chosen. Drawn once and shared by every button.
QImage drawButtonImage(bool chosen)
{
    QImage image(kButtonImageSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(150, 130, 100));
    painter.setBrush(chosen ? QColor(214, 196, 166) : QColor(250, 247, 240));
    painter.drawRoundedRect(QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    return image;
}

const QImage& buttonImage(bool chosen)
{
    static const QImage plain = drawButtonImage(false);
    static const QImage darker = drawButtonImage(true);
    return chosen ? darker : plain;
}

struct StripEntry {
    ImageButton* button;
    QString title;
    // What the button does, in the words its tool tip and accessible name give a person.
    QString tip;
};

// One line of a strip; its buttons share the line's width.
QHBoxLayout* stripLine(QWidget* strip, const QList<StripEntry>& line)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(kButtonSpacing);
    for (const StripEntry& entry : line) {
        entry.button->setParent(strip);
        entry.button->setText(entry.title);
        entry.button->setToolTip(entry.tip);
        entry.button->setAccessibleName(entry.tip);
        entry.button->setImage(buttonImage(false));
        entry.button->setAlternateImage(buttonImage(true));
        entry.button->setTitleColor(Qt::black);
        entry.button->setMinimumSize(kButtonHeight - 4, kButtonHeight);
        // The layer buttons hide while the player plays; the others keep their places under the pointer.
        QSizePolicy policy = entry.button->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        entry.button->setSizePolicy(policy);
        entry.button->show();
        row->addWidget(entry.button);
    }
    return row;
}

}  // namespace

DesktopViewController::DesktopViewController(PTDataModel& dataModel, PTUndoManager& undoManager, QObject* parent)
    : ModelViewController(dataModel, undoManager, parent)
{
    auto* backgrounds = new BackgroundManagerVC(dataModel, this);
    backgrounds->setDelegate(this);
    backgrounds->setDataSource(this);
    setBackgroundManager(backgrounds);
    buildStrip();
    buildToolColumn();
    buildBrushChooser();
    buildRotation();
    // The busy indicator lies over the whole desk while it runs, so nothing below takes a press.
    m_activityView = new ActivityView(view());
    // The eyedropper's overlay lies over everything of the desk while it runs.
    m_colorPickerView = new ColorPickerView(view());
    PTColorPanelView::setSharedColorPickerView(m_colorPickerView);
    // The bar hands the brush the saved colour as it appears.
    m_colorSelectVC = new PTColorSelectedViewController(dataModel.extenDataModel(), this);
    m_colorSelectVC->setDelegate(this);
    m_colorSelectVC->view()->setParent(view());
    m_colorSelectVC->view()->show();
    buildTitleBar();
    buildFullScreenPanel();
    buildRollersAndTags();
    updateLayState(dataModel.layPosition() != LayPositionForeground);
    addLocalMonitor();
    m_pageRollView = new ImageView(view());
    m_pageRollView->setObjectName(QStringLiteral("pageRollView"));
    m_pageRollView->setImage(Resources::image(QStringLiteral("desktop_Roller01.png")));
    m_pageRollView->setToolTip(tr("Drag up to turn a page back, down to turn a page on"));
    m_pageRollView->setAccessibleName(tr("Page roller"));
    // The desk's own presses: its painted controls and the empty desk, which moves the window; any press
    // there (not on a control or the canvas, which take their presses) closes the pop-ups.
    view()->installEventFilter(this);
    new PressHold(this, view(), [this] { deskPressTaken(); });
    // Every control and menu item shows its true state from the first frame, before a project is bound.
    setState(EditorStateEditing);
    showOnionButtons();
    PTMenuUpdate::updateForgroundItem(dataModel.layPosition() == LayPositionForeground);
}

DesktopViewController::~DesktopViewController()
{
    m_colorSelectVC->setDelegate(nullptr);
    // The palette and its swatch bar go after the desk's part of the controller.
    outlets().fullToolsVC->setDelegate(nullptr);
}

void DesktopViewController::setPrjModel(std::shared_ptr<ProjectDataModel> project)
{
    ModelViewController::setPrjModel(project);
    // Not at once: a stroke of the project left may still be on its way to its store, with its step.
    bindHistoryAfterStores(project);
    refreshUndoButtons();
}

void DesktopViewController::buildStrip()
{
    const ModelViewOutlets& o = outlets();
    m_strip = new QWidget(view());
    m_strip->setObjectName(QStringLiteral("deskStrip"));
    auto* layout = new QVBoxLayout(m_strip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kButtonSpacing);
    m_zoomBtn = new ImageButton(m_strip);
    m_zoomBtn->setObjectName(QStringLiteral("zoomBtn"));
    m_zoomBtn->setCheckable(true);
    m_rotateBtn = new ImageButton(m_strip);
    m_rotateBtn->setObjectName(QStringLiteral("rotateBtn"));
    m_rotateBtn->setCheckable(true);
    m_fileButton = new ImageButton(m_strip);
    m_fileButton->setObjectName(QStringLiteral("fileButton"));
    m_picButton = new ImageButton(m_strip);
    m_picButton->setObjectName(QStringLiteral("picButton"));
    // One line of the strip each.
    const QList<QList<StripEntry>> lines = {
        {{o.playBtn, tr("Play"), tr("Play the animation")}},
        {{o.reseveBtn, tr("Play in Reverse"), tr("Play the animation backwards")}},
        {{o.loopBtn, tr("Loop"), tr("Play the animation over and over")}},
        {{o.firstFrameBtn, tr("|<"), tr("First page")}, {o.lastFrameBtn, tr(">|"), tr("Last page")}},
        {{o.frameNewBtn, tr("New"), tr("New page after this one")},
         {o.frameCopyBtn, tr("Copy"), tr("Duplicate this page")}},
        {{o.frameDeleteBtn, tr("Delete"), tr("Delete this page")},
         {o.frameClearBtn, tr("Clear"), tr("Clear this page's layer")}},
        {{o.displayABtn, tr("A"), tr("Onion skin: the two pages before")},
         {o.displayBBtn, tr("B"), tr("Onion skin: the page before and the page after")},
         {o.displayCBtn, tr("C"), tr("Onion skin: the two pages after")}},
        {{o.middlegroundBtn, tr("Middle"), tr("Draw on the middle ground")},
         {o.openMiddleGroundBtn, tr("On"), tr("Show or hide the middle ground")}},
        {{o.foregroundBtn, tr("Front"), tr("Draw on the foreground")},
         {o.openForeGroundBtn, tr("On"), tr("Show or hide the foreground")}},
        {{o.backgroundBtn, tr("Background"), tr("Draw the background")},
         {o.openBackgroundBtn, tr("On"), tr("Show or hide the background")}},
        {{o.undoBtn, tr("Undo"), tr("Undo")}, {o.redoBtn, tr("Redo"), tr("Redo")}},
        {{m_zoomBtn, tr("Zoom"), tr("Zoom tool: click to zoom in, Alt-click to zoom out")},
         {m_rotateBtn, tr("Rotate"), tr("Rotate the canvas: drag across the picture to turn it, click again to draw")}},
        {{m_fileButton, tr("Projects"), tr("Show or hide the project manager")},
         {m_picButton, tr("Pages"), tr("Show or hide the frame manager")}},
    };
    // The page shown out of the project's pages.
    o.pageMark->setParent(m_strip);
    o.pageMark->setAlignment(Qt::AlignCenter);
    o.pageMark->show();
    layout->addWidget(o.pageMark);
    for (const QList<StripEntry>& line : lines) {
        QHBoxLayout* row = stripLine(m_strip, line);
        layout->addLayout(row);
        // The speed follows the way of playing.
        if (line.first().button == o.loopBtn)
            layout->addLayout(speedLine());
        // The page roller, which steps through the desk's step buttons, stands between the first and the
        // last page's buttons.
        if (line.first().button == o.firstFrameBtn) {
            o.rollView->setParent(m_strip);
            o.rollView->show();
            row->insertWidget(1, o.rollView);
            for (ImageButton* end : {o.firstFrameBtn, o.lastFrameBtn})
                row->setAlignment(end, Qt::AlignVCenter);
        }
    }
    layout->addStretch();

    // Each layer's switch, on while the layer shows, is a small square beside its button.
    for (ImageButton* layerSwitch : {o.openMiddleGroundBtn, o.openForeGroundBtn, o.openBackgroundBtn})
        layerSwitch->setFixedWidth(kLayerSwitchWidth);
    // The managers' buttons hide only in full screen, where the board's handles stand for them; the strip's
    // height is wanted there, under the roller on a low board.
    for (ImageButton* manager : {m_fileButton, m_picButton}) {
        QSizePolicy policy = manager->sizePolicy();
        policy.setRetainSizeWhenHidden(false);
        manager->setSizePolicy(policy);
    }
    // The chosen layer's button is disabled (a second click does nothing) but shows plainly as chosen.
    for (ImageButton* layerButton : {o.middlegroundBtn, o.foregroundBtn, o.backgroundBtn})
        layerButton->setDisabledOpacity(1.0);
    connectCommandButtons();
    for (ImageButton* deskButton : {m_picButton, m_fileButton})
        connect(deskButton, &QAbstractButton::clicked, this, [this, deskButton] { buttonPressed(deskButton); });
    o.fpsSliderBar->setDelegate(this);
    // The onion skin is a faint trace of the pages around, under the page being drawn.
    for (ImageView* onion : {o.backFrame, o.nextFrame})
        ViewAlpha::setAlpha(onion, kOnionSkinAlpha);
    connect(o.backgroundBtn, &QAbstractButton::clicked, this, &DesktopViewController::selectBackground);
    titlePlayButton(o.playBtn, tr("Play"));
    titlePlayButton(o.reseveBtn, tr("Play in Reverse"));
    o.playView->installEventFilter(this);
    connect(m_zoomBtn, &QAbstractButton::clicked, this, [this] {
        setZoomState(kZoomIn);
        m_zoomBtn->setChecked(session().zoomState() != 0);
    });
}

void DesktopViewController::buildTitleBar()
{
    // Along the top: the project's name, the safe frame and the switch to full screen and back.
    const ModelViewOutlets& o = outlets();
    m_titleBar = new QWidget(view());
    m_titleBar->setObjectName(QStringLiteral("titleBar"));
    m_titleBar->setAttribute(Qt::WA_StyledBackground);
    m_titleBar->setStyleSheet(QStringLiteral("#titleBar { background: rgba(60, 40, 20, 150); border-radius: 8px; }"));
    m_titleBar->resize(DeskLayout::kTitleBarSize.toSize());
    auto* layout = new QHBoxLayout(m_titleBar);
    layout->setContentsMargins(12, 2, 4, 2);
    o.jobNameTF->setParent(m_titleBar);
    o.jobNameTF->setAlignment(Qt::AlignCenter);
    o.jobNameTF->setStyleSheet(QStringLiteral("color: rgb(240, 230, 210); font-weight: bold;"));
    o.jobNameTF->show();
    layout->addWidget(o.jobNameTF, 1);
    QHBoxLayout* buttons = stripLine(m_titleBar, {{o.safeFrameBtn, tr("Safe Frame"), tr("Show the part of the page every screen shows")},
                                               {o.zoomMaxBtn, tr("Full Screen"), tr("Full screen")}});
    for (ImageButton* button : {o.safeFrameBtn, o.zoomMaxBtn})
        button->setFixedWidth(kTitleButtonWidth);
    layout->addLayout(buttons);
    connect(o.zoomMaxBtn, &QAbstractButton::clicked, this, [this] { buttonPressed(outlets().zoomMaxBtn); });
    setNeedSafeFrame(needSafeFrame());
    m_titleBar->show();
}

QHBoxLayout* DesktopViewController::speedLine()
{
    // The speed's label beside its bar, wide enough for the fastest speed and for an earlier file's speed
    // between two whole numbers, which reads to a tenth.
    const ModelViewOutlets& o = outlets();
    auto* row = new QHBoxLayout;
    row->setSpacing(kButtonSpacing);
    o.fpsMark->setAlignment(Qt::AlignCenter);
    o.fpsMark->setFixedWidth(o.fpsMark->fontMetrics().horizontalAdvance(QStringLiteral("88.8 FPS")) + kButtonSpacing);
    o.fpsSliderBar->setFixedHeight(kSpeedBarHeight);
    o.fpsSliderBar->setToolTip(tr("Frames per second"));
    for (QWidget* widget : {static_cast<QWidget*>(o.fpsMark), static_cast<QWidget*>(o.fpsSliderBar)}) {
        widget->setParent(m_strip);
        widget->show();
        row->addWidget(widget);
    }
    return row;
}

void DesktopViewController::buildToolColumn()
{
    const ModelViewOutlets& o = outlets();
    m_toolColumn = new QWidget(view());
    m_toolColumn->setObjectName(QStringLiteral("deskToolColumn"));
    auto* layout = new QVBoxLayout(m_toolColumn);
    layout->setContentsMargins(0, 0, 0, 0);
    DrawToolsViewController* palette = o.fullToolsVC;
    palette->view()->setParent(m_toolColumn);
    palette->view()->show();
    layout->addWidget(palette->view(), 1);
    layout->addLayout(stripLine(m_toolColumn, {{o.frameAddBtn, tr("Import Pictures…"), tr("Add pages from pictures")}}));
    // The palette's clip-tool button stands for the desk's, which opens the tool and marks where the
    // closing tool goes: it lies out of sight within the palette's.
    ImageButton* graphToolBtn = palette->graphToolBtn();
    auto* drawToolButton = new ImageButton(graphToolBtn);
    drawToolButton->setObjectName(QStringLiteral("drawToolButton"));
    drawToolButton->hide();
    m_drawToolHost = new DrawToolHost(view(), o.drawContentView, o.drawView, canvasPreferences(),
                                      &dataModel().stampLibrary(), dataModel().photoGallery(), drawToolButton, this);
    connect(drawToolButton, &QAbstractButton::clicked, this, [this, drawToolButton] { buttonPressed(drawToolButton); });
    connect(m_drawToolHost, &DrawToolHost::toolOpenChanged, palette, &DrawToolsViewController::setGraphToolEnable);
    palette->setEnableSizePresses(session().sizeEnablePressure());
    palette->setEnableOpacityPresses(session().opacityEnablePressure());
    palette->setDelegate(this);
}

PTColorSelectedViewController* DesktopViewController::fColorSelectVC() const
{
    return outlets().fullToolsVC->colorSelectVC();
}

void DesktopViewController::setDrawViewBrushColor(const QColor& color)
{
    outlets().drawView->setBrushColor(color);
}

std::optional<QRectF> DesktopViewController::colorSelectedViewControllerShouldShowColorTicketsViewRect(
    PTColorSelectedViewController* bar, const QRectF& proposed)
{
    // y-up in the desk, level with the bar: the list's right edge 20 right of the paper's. A bar that stands
    // left of the paper (the full-screen panel's) has the list's left edge 20 left of the paper's instead, so
    // that the list opens beside the bar rather than across the paper from it.
    constexpr qreal kOverPaperEdge = 20;
    const qreal height = view()->height();
    const QRectF paper = SpecGeometry::fromQt(QRectF(outlets().drawContentView->geometry()), height);
    const QWidget* barView = bar->view();
    const QRectF barFrame =
        SpecGeometry::fromQt(QRectF(barView->mapTo(view(), QPoint(0, 0)), QSizeF(barView->size())), height);
    const bool barLeftOfPaper = barFrame.center().x() < paper.center().x();
    const qreal x = barLeftOfPaper ? paper.left() - kOverPaperEdge
                                   : paper.left() + paper.width() + kOverPaperEdge - proposed.width();
    return QRectF(x, barFrame.y(), proposed.width(), proposed.height());
}

QWidget* DesktopViewController::colorSelectedViewControllerShouldShowColorTicketsViewInView(
    PTColorSelectedViewController*, QWidget*)
{
    // The desk's overlay view lets every press through, so the pop-ups open in the desk's own view, on top.
    return view();
}

void DesktopViewController::placeKnobs()
{
    // The panel stands for the part of the desk around the two tracks.
    const double k = BrushKnobTrack::scale(view()->width());
    BrushKnobPanel* knobs = brushKnobs();
    knobs->setFixedHeight(qRound(kKnobPanelHeight * k));
    knobs->setDesignOrigin(kKnobPanelOrigin * k, k);
    if (const ExtenDataModel* preferences = dataModel().extenDataModel()) {
        const int type = preferences->curBrushType();
        setSize(static_cast<float>(preferences->brushSize(type)));
        setOpacity(preferences->brushOpacity(type));
    }
}

void DesktopViewController::titlePlayButton(ImageButton* button, const QString& title)
{
    // On while the player plays in the button's direction, when it offers to stop.
    connect(button, &QAbstractButton::toggled, button,
            [button, title](bool playing) { button->setText(playing ? tr("Stop") : title); });
}

bool DesktopViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_deskWindow && event->type() == QEvent::WindowStateChange)
        windowStateChanged(static_cast<QWindowStateChangeEvent*>(event)->oldState());
    if (watched == m_deskWindow && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        deskWindowMoved();
    if (watched == view() && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove
                              || event->type() == QEvent::MouseButtonRelease))
        return deskMouseEvent(static_cast<QMouseEvent*>(event));
    if (watched == view() && event->type() == QEvent::ToolTip && deskToolTip(static_cast<QHelpEvent*>(event)))
        return true;
    PTPlayView* player = outlets().playView;
    if (watched == player && event->type() == QEvent::MouseButtonPress && player->isPlaying()) {
        player->stop();
        return true;
    }
    // A press of another button on the desk itself closes the pop-ups too, as the left one does.
    if (watched == view() && event->type() == QEvent::MouseButtonPress)
        NotificationCenter::defaultCenter().postNotification(kDesktopBaseViewDidTouchNotification);
    return ModelViewController::eventFilter(watched, event);
}

ImageButton* DesktopViewController::drawToolButton() const
{
    return m_drawToolHost->drawToolButton();
}

void DesktopViewController::setSize(float size)
{
    ModelViewController::setSize(size);
    if (m_drawToolHost)
        m_drawToolHost->setSize(size);
}

void DesktopViewController::setOpacity(float opacity)
{
    ModelViewController::setOpacity(opacity);
    if (m_drawToolHost)
        m_drawToolHost->setOpacity(opacity);
}

void DesktopViewController::layOutDesk(const QRect& sheet, bool swatchesUnderTools)
{
    // The desk moves or scales (full screen, a side window that came out): a press held on it ends first, as
    // its release would, where it was drawn or dragged, and the rest of it reaches nothing.
    PressHold::takeWithin(view());
    m_sheet = sheet;
    m_swatchesUnderTools = swatchesUnderTools;
    m_colorSelectVC->setIsCompact(swatchesUnderTools);
    // Under the tools the bar is as wide as they are.
    m_colorSelectVC->setScale(swatchesUnderTools ? kColumnWidth / ColorSelectedLayout::kFullScreenBarSize.width()
                                                 : 1.0);
    // The desk follows its window in and out of full screen.
    if (QWidget* window = view()->window(); window != m_deskWindow) {
        if (m_deskWindow)
            m_deskWindow->removeEventFilter(this);
        m_deskWindow = window;
        window->installEventFilter(this);
    }
    outlets().outView->setGeometry(QRect(QPoint(0, 0), view()->size()));
    m_activityView->resize(view()->size());
    m_colorPickerView->setGeometry(QRect(QPoint(0, 0), view()->size()));
    updateContentView();
    placeKnobs();
    placeRotation();
    // The roller stands in the wood left of the paper, halfway up, as large as the strip's roller wheel.
    m_pageRollView->setGeometry(sheet.left() - kStripGap - kRollerSize.width() / 2,
                                sheet.center().y() - kRollerSize.height() / 2, kRollerSize.width(), kRollerSize.height());
    // Last: giving way lays the desk out again for the room left.
    const int paper = isFullScreen() ? outlets().drawContentView->width() : sheet.width();
    if (paper < DeskLayout::kLeastPaperWidth)
        giveWayToThePaper();
}

int DesktopViewController::minimumSheetHeight() const
{
    const int tools = m_toolColumn->minimumSizeHint().height();
    const auto underTools = static_cast<int>(std::ceil(ColorSelectedLayout::kFullScreenBarSize.height() * kColumnWidth
                                                       / ColorSelectedLayout::kFullScreenBarSize.width()));
    return std::max({m_strip->minimumSizeHint().height(), tools, tools + kColumnGap + underTools + brushChooserRoom()});
}

int DesktopViewController::minimumDeskHeight() const
{
    return static_cast<int>(std::ceil(DeskLayout::minimumDeskHeight(minimumSheetHeight())));
}

void DesktopViewController::placeColumns(const QRect& area)
{
    if (isFullScreen()) {
        // The tool column over the full-screen swatch bar in the board's left margin, the strip in its right,
        // clear of the tabs beside them and never over the page (the page's own pixels decide).
        const QRect border = outlets().fullBorderView->geometry();
        QWidget* bar = fColorSelectVC()->view();
        DeskLayout::FullMargins margins = DeskLayout::fullMargins(QSizeF(view()->size()));
        margins.pageLeft = area.left();
        margins.pageRight = area.right() + 1;
        const int left = static_cast<int>(std::floor(DeskLayout::leftColumnX(margins, kColumnWidth)));
        const int right = static_cast<int>(std::ceil(DeskLayout::rightColumnX(margins, kColumnWidth)));
        // Both columns reach down to the foot of the board, above the frame strip's handle along the screen's
        // bottom. The swatch bar stands at the tool column's foot, low enough to clear the tucked-away project
        // strip's tab at the screen's left edge, so it may reach left to the board's edge: centred between the
        // tab and the page where it fits, drawn smaller where the margin is narrower than the bar, never off the
        // board nor over the page.
        const int foot = std::min(border.bottom(), view()->height() - outlets().fullPicItem->height()) - kColumnGap;
        const int barLeft = border.left() + kColumnGap;
        const int barRight = area.left() - kColumnGap;
        fColorSelectVC()->setScale(
            std::clamp((barRight - barLeft) / ColorSelectedLayout::kFullScreenBarSize.width(), 0.0, 1.0));
        const int clear = std::max(static_cast<int>(std::ceil(margins.leftClear)), barLeft);
        const int centred = clear + (area.left() - clear - bar->width()) / 2;
        bar->move(std::max(barLeft, std::min(centred, barRight - bar->width())), foot + 1 - bar->height());
        // Under the roller, where the board's top margin is too low to hold it.
        const double height = view()->height();
        const QRectF roller =
            DeskLayout::fullRollerFrame(QSizeF(view()->size()), QSizeF(outlets().fullRollView->size()));
        const QRectF page = SpecGeometry::fromQt(QRectF(area), height);
        const QRectF strip = DeskLayout::fullStripFrame(page, right, kColumnWidth, roller, height - (foot + 1));
        m_strip->setGeometry(SpecGeometry::toQt(strip, height).toRect());
        m_toolColumn->setGeometry(left, area.top(), kColumnWidth, bar->y() - kColumnGap - area.top());
        bar->raise();
    } else {
        // Level with the paper; on a narrow window, where the paper is lower than the columns, they keep their
        // height and reach below it. The swatch bar stands beside the tools, or under them on a narrow desk.
        const int x = area.right() + 1 + kStripGap;
        const QRectF paper = SpecGeometry::fromQt(QRectF(area), view()->height());
        const QRectF columns = DeskLayout::deskColumnsBand(QSizeF(view()->size()), paper, minimumSheetHeight());
        const QRect band = SpecGeometry::toQt(columns, view()->height()).toRect();
        m_strip->setGeometry(x, band.top(), kColumnWidth, band.height());
        const int tools = x + kColumnWidth + kColumnGap;
        QWidget* bar = m_colorSelectVC->view();
        if (m_swatchesUnderTools) {
            // The bar under the tools, the brush chooser under the bar, as it stands beside them.
            bar->move(tools, band.bottom() + 1 - brushChooserRoom() - bar->height());
            m_toolColumn->setGeometry(tools, band.top(), kColumnWidth, bar->y() - kColumnGap - band.top());
        } else {
            m_toolColumn->setGeometry(tools, band.top(), kColumnWidth, band.height());
            bar->move(tools + kColumnWidth + kColumnGap, band.top());
        }
        bar->raise();
    }
    m_strip->raise();
    m_toolColumn->raise();
    m_toolColumn->layout()->activate();
    drawToolButton()->setGeometry(outlets().fullToolsVC->graphToolBtn()->rect());
    // The pop-ups stay above the controls, the eyedropper's overlay above everything.
    PTColorPanelView* panel = PTColorPanelView::existingColorPanel();
    if (panel && panel->parentWidget() == view())
        panel->raise();
    m_colorPickerView->raise();
}

bool DesktopViewController::layerViewControllerShouldUpdateSelectStatus(LayerViewController* panel, bool selected,
                                                                         int layType)
{
    if (layType == LayTypeBackground) {
        selectBackground();
        return false;
    }
    return ModelViewController::layerViewControllerShouldUpdateSelectStatus(panel, selected, layType);
}
