// DesktopViewController: the desk's layout in its two modes. On the desk the canvas lies on the sheet of
// paper the backdrop draws, the strip and the tool column beside it; in full screen a board scaled to
// the screen holds the canvas in its player area, the tool column and the full-screen swatch bar on its
// left, the strip on its right. The title bar and the page slider run along the top in both.

#include "editor/DesktopViewController.h"

#include "canvas/Quartz2DDrawView.h"
#include "editor/DeskLayout.h"
#include "editor/PageSlider.h"
#include "model/PTDataModel.h"
#include "panels/DrawToolsViewController.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "panels/PTColorSelectedViewController.h"
#include "panels/VerticalLabel.h"
#include "platform/Resources.h"
#include "platform/SpecGeometry.h"

namespace {

constexpr int kTrackHeight = 3;
// The frame strip's handle along the bottom of the full-screen layer.
constexpr int kPicItemHeight = 26;

QRect toQt(const QRectF& yUp, const QWidget* parent)
{
    return SpecGeometry::toQt(yUp, parent->height()).toRect();
}

}  // namespace

void DesktopViewController::buildFullScreenPanel()
{
    const ModelViewOutlets& o = outlets();
    m_fullContentView = new QWidget(view());
    m_fullContentView->setObjectName(QStringLiteral("fullContentView"));
    m_fullContentView->hide();
    // A walnut board, so that the white page and the light controls stand out on it.
    o.fullBorderView->setParent(m_fullContentView);
    o.fullBorderView->setAttribute(Qt::WA_StyledBackground);
    o.fullBorderView->setStyleSheet(QStringLiteral("#fullBorderView { background: rgb(74, 55, 40); border-radius: 14px; }"));
    o.fullBorderView->show();
    // The sheet of paper the page lies on, as the desk's backdrop draws it on the desk.
    auto* paper = new ImageView(o.fullBorderView);
    paper->setObjectName(QStringLiteral("fullDrawBackgroundIV"));
    paper->setImage(Resources::image(QStringLiteral("fullscreen_panel.png")));
    // The tool palette's swatch bar stands on the board; the palette reports its colours.
    QWidget* bar = fColorSelectVC()->view();
    bar->setParent(m_fullContentView);
    bar->show();

    buildFullScreenItems();

    // The page slider: a brass line and its knob, which a drag on the track moves and which shows the page
    // under it.
    m_pageTrack = new ImageView(view());
    m_pageTrack->setObjectName(QStringLiteral("pageTrack"));
    m_pageTrack->setImage(Resources::image(QStringLiteral("slider_line_horizontal.png")));
    m_pageTrack->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pageTrack->show();
    o.slideBar->setImage(Resources::image(QStringLiteral("slider_horizontal.png")));
    o.slideBar->resize(DeskLayout::kPageKnobSize.toSize());
    // The knob lets presses through to the desk, which takes them on the whole track, the knob included;
    // the desk shows this tip over the track.
    o.slideBar->setToolTip(tr("Drag to go to a page"));
    o.slideBar->show();
}

void DesktopViewController::buildFullScreenItems()
{
    // The full-screen layer's handles of the side windows, in place of the desk's buttons: dark tabs, each
    // button over the whole of its tab; the side tabs' titles run up them.
    const ModelViewOutlets& o = outlets();
    const struct {
        QWidget* item;
        ImageButton* button;
        VerticalLabel* title;
        QString text;
        QString tip;
    } handles[] = {
        {o.fullNavigatorItem, o.fullNavigatorBtn, o.fullNavigatorTF, tr("Navigator"),
         tr("Show or tuck away the navigator")},
        {o.fullFilesItem, o.fullFilesBtn, o.fullFilesTF, tr("Projects"), tr("Show the project manager")},
        {o.fullPicItem, o.fullPicBtn, nullptr, tr("Pages"), tr("Show the frame manager")},
    };
    for (const auto& handle : handles) {
        handle.item->setParent(m_fullContentView);
        handle.item->setAttribute(Qt::WA_StyledBackground);
        handle.item->setStyleSheet(
            QStringLiteral("#%1 { background: rgba(60, 40, 20, 190); border-radius: 6px; }").arg(handle.item->objectName()));
        handle.button->setToolTip(handle.tip);
        handle.button->setAccessibleName(handle.tip);
        handle.button->setTitleColor(QColor(240, 230, 210));
        handle.button->setCursor(Qt::PointingHandCursor);
        handle.button->show();
        if (handle.title) {
            handle.title->setText(handle.text);
            handle.title->setStyleSheet(QStringLiteral("color: rgb(240, 230, 210);"));
            handle.title->show();
        } else {
            handle.button->setText(handle.text);
        }
    }
    o.fullPicItem->resize(0, kPicItemHeight);
    updateFullScreenHandles();
    for (ImageButton* button : {o.fullFilesBtn, o.fullPicBtn})
        connect(button, &QAbstractButton::clicked, this, [this, button] { buttonPressed(button); });
}

void DesktopViewController::placeFullScreenItems(const QSizeF& screen)
{
    const ModelViewOutlets& o = outlets();
    const std::pair<QWidget*, QRectF> frames[] = {
        {o.fullNavigatorItem, DeskLayout::fullNavigatorItemFrame(screen)},
        {o.fullFilesItem, DeskLayout::fullFilesItemFrame(screen)},
        {o.fullPicItem, DeskLayout::fullPicItemFrame(screen, o.fullPicItem->height())},
    };
    for (const auto& [item, frame] : frames) {
        item->setGeometry(SpecGeometry::toQt(frame, screen.height()).toRect());
        for (QWidget* part : item->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            part->setGeometry(item->rect());
        item->raise();
    }
}

void DesktopViewController::updateContentView()
{
    const ModelViewOutlets& o = outlets();
    const bool full = isFullScreen();
    o.fullToolsVC->setBrushIndex(static_cast<quint64>(o.drawView->brushType()));
    m_colorSelectVC->view()->setHidden(full);
    fColorSelectVC()->view()->setHidden(!full);
    m_fullContentView->setGeometry(view()->rect());

    const QSizeF desk(view()->size());
    m_titleBar->setGeometry(toQt(DeskLayout::titleBarFrame(full, desk, DeskLayout::kTitleBarSize), view()));
    m_titleBar->raise();
    // The desk's own buttons of the managers give way to the full-screen layer's handles, and in full screen
    // their room in the strip too: hidden before the columns are laid out, which need the strip's height.
    m_fileButton->setHidden(full);
    m_picButton->setHidden(full);
    updateDrawContentView();

    const PageSliderTrack track = PageSlider::track(full, DeskLayout::fullBoard(desk).page, desk);
    const QSizeF knob(o.slideBar->size());
    m_pageTrack->setGeometry(
        toQt(QRectF(track.x0, track.y + (knob.height() - kTrackHeight) / 2, track.length, kTrackHeight), view()));
    const qreal knobX = PageSlider::knobX(cuPage(), toPage(), knob.width(), track);
    o.slideBar->setGeometry(toQt(QRectF(QPointF(knobX, track.y), knob), view()));
    m_pageTrack->raise();
    o.slideBar->raise();
    if (full)
        placeFullScreenItems(QSizeF(view()->size()));
    updateFullScreenHandles();
    // The board covers the wood the roller is painted on and has a roller of its own.
    m_pageRollView->setHidden(full);
    placeRollersAndTags();
    placeBrushChooser();
}

void DesktopViewController::updateDrawContentView()
{
    const ModelViewOutlets& o = outlets();
    QRect area = m_sheet;
    if (isFullScreen()) {
        const DeskLayout::FullBoard board = DeskLayout::fullBoard(QSizeF(view()->size()));
        const QRectF& border = board.border;
        const QRectF& player = board.page;
        o.fullBorderView->setGeometry(toQt(border, view()));
        if (auto* paper = o.fullBorderView->findChild<ImageView*>(QStringLiteral("fullDrawBackgroundIV")))
            paper->setGeometry(SpecGeometry::toQt(player.translated(-border.topLeft()), border.height()).toRect());
        area = toQt(player, view());
    }
    o.drawContentView->setGeometry(area);
    o.drawRectView->setGeometry(QRect(QPoint(0, 0), area.size()));
    o.drawView->setFrame(QRectF(QPointF(0, 0), QSizeF(area.size())));
    placeColumns(area);
    // The canvas fits the navigator's mark again.
    if (NavigatorViewController* navigator = navigatorVC())
        navigatorViewControllerDidZoomWithMarkRect(navigator, navigator->markRect(), navigator->contextRect());
}
