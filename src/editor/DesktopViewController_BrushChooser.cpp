// DesktopViewController: the sliding brush chooser. Holding the button on it pops a strip of the pen and
// the five brushes up beside it; dragging steps through them and each step chooses that tool at once.

#include "editor/DesktopViewController.h"

#include "canvas/PressHold.h"
#include "canvas/SelectView.h"
#include "canvas/SelectViewLayout.h"
#include "editor/ViewAlpha.h"
#include "panels/BrushSelectView.h"
#include "panels/DrawToolsViewController.h"
#include "panels/ImageButton.h"
#include "panels/PTColorSelectedViewController.h"
#include "panels/PopUpEscape.h"
#include "platform/Resources.h"

#include <QLayout>

#include <algorithm>

namespace {

// The chooser's items in order, as BrushType numbers: the pen, then the five brushes.
constexpr int kFirstChooserBrush = BrushTypePen;
constexpr int kChooserBrushCount = BrushTypeBrush5 - BrushTypePen + 1;
constexpr int kPreviewShift = 20;
constexpr int kChooserHeight = 52;
constexpr int kChooserGap = 12;
// The tile shows right-aligned; left of it lies room for the strip, which stands 20 points in from the
// chooser's left edge, so that it never covers the tile.
constexpr int kChooserWidth = BrushSelectView::kTileWidth + kPreviewShift + 5;
// The chooser steps once per this many points of drag: the factor of its height that one brush takes. The
// factor a fresh chooser starts with would step through all six in 6 points.
constexpr float kChooserFrequencyFactor = 16.0f / kChooserHeight;
constexpr double kUnchosenAlpha = 0.5;

}  // namespace

void DesktopViewController::buildBrushChooser()
{
    m_brushChooser = new SelectView(canvasPreferences(), view());
    m_brushChooser->setObjectName(QStringLiteral("brushSelectView"));
    m_brushChooser->setToolTip(tr("Pen and brushes: hold the button and drag up or down to choose"));
    m_brushChooser->setAccessibleName(tr("Brush chooser"));
    m_brushChooser->resize(kChooserWidth, kChooserHeight);
    m_brushChooser->setFrequencyFactor(kChooserFrequencyFactor);
    m_brushChooser->setOrientation(SelectViewLayout::OrientationLeft);
    // The tool palette's tiles, in BrushType order; drawn at twice the size they show at.
    QList<QImage> tiles;
    for (int brush = kFirstChooserBrush; brush < kFirstChooserBrush + kChooserBrushCount; ++brush) {
        QImage tile = Resources::image(DrawToolsViewController::brushTileNames()[brush]);
        if (!tile.isNull())
            tile.setDevicePixelRatio(static_cast<qreal>(tile.width()) / BrushSelectView::kTileWidth);
        tiles.append(tile);
    }
    m_brushChooser->setItemsWithImages(tiles);
    m_brushChooser->setDelegate(this);
    m_brushChooser->show();
    // Escape closes the strip held open as letting the button go does, on the brush it shows; the rest of the
    // press chooses nothing.
    PopUpEscape::add(m_brushChooser->preView(), [chooser = m_brushChooser] { PressHold::takeWithin(chooser); });
}

void DesktopViewController::placeBrushChooser()
{
    // The strip pops up left of the chooser, level with it (selectViewShouldShowPreViewInRect keeps it on the
    // desk). On the desk the chooser stands under the swatch bar, its tile centred on the bar: beside the tools
    // low enough for the strip's top to clear the bar, under them (a narrow desk) just under it. In full
    // screen its tile stands in the column of buttons, under them, and the strip pops up over the canvas
    // beside the column. The chooser itself stays whole on the desk.
    int centre = 0;
    int x = 0;
    if (isFullScreen()) {
        m_strip->layout()->activate();
        const int buttonsBottom = m_strip->y() + m_strip->childrenRect().bottom() + 1;
        // Never over the canvas, where it would take the canvas's presses.
        x = std::max(m_strip->x() - kPreviewShift, outlets().drawContentView->geometry().right() + 1);
        centre = buttonsBottom + kChooserGap + kChooserHeight / 2;
    } else {
        const QRect bar = m_colorSelectVC->view()->geometry();
        const int half = m_brushChooser->preView()->height() / 2;
        const int clearOfBar = std::max(half - m_brushChooser->stripRect().top(), kChooserHeight / 2);
        const int reachUp = m_swatchesUnderTools ? kChooserHeight / 2 : clearOfBar;
        x = bar.center().x() - (kChooserWidth - BrushSelectView::kTileWidth / 2);
        centre = bar.bottom() + 1 + kChooserGap + reachUp;
    }
    m_brushChooser->move(x, std::min(centre - kChooserHeight / 2, view()->height() - kChooserHeight));
    m_brushChooser->raise();
}

int DesktopViewController::brushChooserRoom() const
{
    return kChooserGap + kChooserHeight;
}

void DesktopViewController::selectViewDidSelectIndex(SelectView*, quint64 index)
{
    const ModelViewOutlets& o = outlets();
    const QList<ImageButton*> brushes = {o.penBtn, o.brush1Btn, o.brush2Btn, o.brush3Btn, o.brush4Btn, o.brush5Btn};
    // A chooser given more items than the desk's brushes has nothing to press for the others.
    if (index >= static_cast<quint64>(brushes.size()))
        return;
    buttonPressed(brushes[static_cast<qsizetype>(index)]);
}

std::optional<QRectF> DesktopViewController::selectViewShouldShowPreViewInRect(SelectView* chooser, QWidget*,
                                                                               const QRectF& proposed)
{
    // y-up in the desk's view; the strip, inside the preview (y-down there), stays whole on the desk: near the
    // desk's foot or top it stands higher or lower than the chooser.
    QRectF shown = proposed.translated(kPreviewShift, 0);
    const QRect strip = chooser->stripRect();
    const double foot = shown.y() + shown.height() - (strip.y() + strip.height());
    const double top = shown.y() + shown.height() - strip.y();
    if (foot < 0)
        shown.translate(0, -foot);
    else if (top > view()->height())
        shown.translate(0, view()->height() - top);
    return shown;
}

QWidget* DesktopViewController::selectViewShouldShowPreViewInView(SelectView*, QWidget*, QWidget*)
{
    // The overlay takes no press, so it may stand over the tool column that the strip reaches over.
    outlets().outView->raise();
    return outlets().outView;
}

void DesktopViewController::brushDidChange(BrushType brushType)
{
    if (!m_brushChooser)
        return;
    // The eraser and the fill tool are not in the chooser: it keeps the last brush, faded as an unchosen
    // tool is.
    const int item = static_cast<int>(brushType) - kFirstChooserBrush;
    const bool inChooser = item >= 0 && item < kChooserBrushCount;
    if (inChooser)
        m_brushChooser->setSelectIndex(static_cast<quint64>(item));
    ViewAlpha::setAlpha(m_brushChooser, inChooser ? 1.0 : kUnchosenAlpha);
}
