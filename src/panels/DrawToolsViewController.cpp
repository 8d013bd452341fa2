/*
 * The constructor forces the view to load, so loadView builds the parts at once. awakeFromNib then
 * gives them their tiles, makes the palette their delegate and reports the starting state. After
 * that, the setters and getters go straight to the parts, and each part's callback is passed on to
 * the palette's delegate, tagged with the slider it came from. Questions from a swatch bar handed
 * over before awakeFromNib go to the delegate when it also answers them.
 */
#include "panels/DrawToolsViewController.h"

#include "panels/BrushSelectView.h"
#include "panels/DrawToolsViewControllerDelegate.h"
#include "panels/ImageButton.h"
#include "panels/OpacitySliderView.h"
#include "panels/PTColorSelectView.h"
#include "panels/PTColorSelectedViewController.h"
#include "panels/SizeSliderView.h"
#include "platform/Resources.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// One gap, in points, between the parts at every level of the layout; the clip-tool button keeps a
// fixed height.
constexpr int kSpacing = 4;
constexpr int kButtonHeight = 30;

}  // namespace

const QStringList& DrawToolsViewController::brushTileNames()
{
    // Built once on the first call and then shared; a name's position is the brush index it shows,
    // so index 0 is the eraser tile and 7 the fill tool.
    static const QStringList names = {
        QStringLiteral("eraser01.png"), QStringLiteral("brush01.png"), QStringLiteral("brush02.png"),
        QStringLiteral("brush03.png"),  QStringLiteral("brush04.png"), QStringLiteral("brush05.png"),
        QStringLiteral("brush06.png"),  QStringLiteral("fill_tool01.png"),
    };
    return names;
}

DrawToolsViewController::DrawToolsViewController(QObject* parent)
    : PanelViewController(tr("Tool palette"), parent)
{
    // The setters work on the parts, so they are made with the palette.
    view();
}

// Every part is a child of the palette. The brush chooser takes the spare width on the left, the
// two sliders share the height to its right evenly, and the clip-tool button runs along the
// bottom.
QWidget* DrawToolsViewController::loadView()
{
    auto* palette = new QWidget;
    palette->setObjectName(QStringLiteral("toolPalette"));
    m_brushSelectView = new BrushSelectView(palette);
    m_sizeSlider = new SizeSliderView(palette);
    m_opacitySlider = new OpacitySliderView(palette);
    m_graphToolBtn = new ImageButton(palette);
    m_graphToolBtn->setObjectName(QStringLiteral("graphToolBtn"));
    m_graphToolBtn->setImage(Resources::image(QStringLiteral("alert_button.png")));
    m_graphToolBtn->setAlternateImage(Resources::image(QStringLiteral("alert_button_down.png")));
    m_graphToolBtn->setTitleColor(QColor(250, 240, 222));
    m_graphToolBtn->setText(tr("Clip Tool"));
    m_graphToolBtn->setToolTip(tr("Open or close the clip tool"));
    m_graphToolBtn->setAccessibleName(tr("Clip tool"));
    // Pressed while the tool is open; the click's own toggle is put right by graphToolAction.
    m_graphToolBtn->setCheckable(true);
    m_graphToolBtn->setFixedHeight(kButtonHeight);
    connect(m_graphToolBtn, &QAbstractButton::clicked, this, &DrawToolsViewController::graphToolAction);

    auto* sliders = new QVBoxLayout;
    sliders->setSpacing(kSpacing);
    sliders->addWidget(m_sizeSlider, 1);
    sliders->addWidget(m_opacitySlider, 1);
    auto* top = new QHBoxLayout;
    top->setSpacing(kSpacing);
    top->addWidget(m_brushSelectView, 1);
    top->addLayout(sliders);
    auto* layout = new QVBoxLayout(palette);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kSpacing);
    layout->addLayout(top, 1);
    layout->addWidget(m_graphToolBtn);
    return palette;
}

void DrawToolsViewController::awakeFromNib()
{
    // Until this runs the flag is false, and brushSelectViewShouldSelectBrush refuses every click
    // on a tile.
    m_needChangeBrush = true;
    m_brushSelectView->addBrushItemWithImageNames(brushTileNames());
    m_brushSelectView->setDelegate(this);
    m_sizeSlider->setDelegate(this);
    m_opacitySlider->setDelegate(this);
    // Without a bar no colour is reported, but the other three reports still go out.
    if (m_colorSelectVC) {
        m_colorSelectVC->setIsFullScreen(true);
        // Loaded first, so that the palette reports the bar's colour once, below.
        m_colorSelectVC->view();
        m_colorSelectVC->setDelegate(this);
    }
    // The delegate always hears the reports in this order: colour, brush, size, opacity. A
    // delegate set after this call hears none of them.
    if (m_delegate) {
        if (m_colorSelectVC)
            m_delegate->drawToolsViewControllerBrushColorDidChange(this, selectColor());
        m_delegate->drawToolsViewControllerDidSelectBrush(this, brushIndex());
        m_delegate->drawToolsViewControllerDidChange(this, sizeValue(), DrawToolsSliderTypeSize);
        m_delegate->drawToolsViewControllerDidChange(this, opacityValue(), DrawToolsSliderTypeOpacity);
    }
}

// The palette lets go of the old bar only while it is still that bar's delegate, so a bar handed
// to another delegate keeps it; the new bar becomes a child of the palette.
void DrawToolsViewController::setColorSelectVC(PTColorSelectedViewController* bar)
{
    if (m_colorSelectVC && m_colorSelectVC->delegate() == this)
        m_colorSelectVC->setDelegate(nullptr);
    m_colorSelectVC = bar;
    if (bar)
        bar->setParent(this);
}

QColor DrawToolsViewController::selectColor() const
{
    if (!m_colorSelectVC)
        return {};
    // The bar marks its tag as its view is made.
    m_colorSelectVC->view();
    // Null when no swatch carries the selected tag, and the returned colour is then invalid.
    const PTColorSelectView* swatch = m_colorSelectVC->colorSelectView(m_colorSelectVC->selectColorTag());
    return swatch ? swatch->color() : QColor();
}

void DrawToolsViewController::setDrawViewBrushColor(const QColor& color)
{
    if (m_delegate)
        m_delegate->drawToolsViewControllerBrushColorDidChange(this, color);
}

PTColorSelectedViewControllerDelegate* DrawToolsViewController::barOwner() const
{
    // Null when the delegate does not also answer a bar's questions; both questions below then get
    // no rectangle and no view.
    return dynamic_cast<PTColorSelectedViewControllerDelegate*>(m_delegate);
}

std::optional<QRectF> DrawToolsViewController::colorSelectedViewControllerShouldShowColorTicketsViewRect(
    PTColorSelectedViewController* bar, const QRectF& proposed)
{
    PTColorSelectedViewControllerDelegate* owner = barOwner();
    return owner ? owner->colorSelectedViewControllerShouldShowColorTicketsViewRect(bar, proposed) : std::nullopt;
}

QWidget* DrawToolsViewController::colorSelectedViewControllerShouldShowColorTicketsViewInView(
    PTColorSelectedViewController* bar, QWidget* proposed)
{
    PTColorSelectedViewControllerDelegate* owner = barOwner();
    return owner ? owner->colorSelectedViewControllerShouldShowColorTicketsViewInView(bar, proposed) : nullptr;
}

// These setters and the getters below reach into the parts that loadView made, and none of them
// reports to the delegate, so an owner that sets a value hears no echo.
void DrawToolsViewController::setMinSizeValue(float value)
{
    m_sizeSlider->setMinValue(value);
}

void DrawToolsViewController::setSizeValue(float value)
{
    m_sizeSlider->setValue(value);
}

void DrawToolsViewController::setOpacityValue(float value)
{
    m_opacitySlider->setValue(value);
}

void DrawToolsViewController::setBrushIndex(quint64 brushType)
{
    m_brushSelectView->setIndexOfSelected(brushType);
}

bool DrawToolsViewController::enableSizePresses() const
{
    return m_sizeSlider->effectEnable();
}

bool DrawToolsViewController::enableOpacityPresses() const
{
    return m_opacitySlider->effectEnable();
}

void DrawToolsViewController::setEnableSizePresses(bool enabled)
{
    m_sizeSlider->setEffectEnable(enabled);
}

void DrawToolsViewController::setEnableOpacityPresses(bool enabled)
{
    m_opacitySlider->setEffectEnable(enabled);
}

float DrawToolsViewController::minSizeValue() const
{
    return m_sizeSlider->minValue();
}

float DrawToolsViewController::sizeValue() const
{
    return m_sizeSlider->value();
}

float DrawToolsViewController::opacityValue() const
{
    return m_opacitySlider->value();
}

quint64 DrawToolsViewController::brushIndex() const
{
    return m_brushSelectView->indexOfSelected();
}

// The click has already toggled the checkable button. With the tool closed, a click checks it: if
// the delegate refuses, m_graphToolEnable unchecks it again; otherwise the state becomes true.
// DidOpen is sent on closing too, and with no delegate every click flips the tool.
void DrawToolsViewController::graphToolAction()
{
    if (m_delegate && !m_delegate->drawToolsViewControllerGraphToolShouldOpen(this)) {
        m_graphToolBtn->setChecked(m_graphToolEnable);
        return;
    }
    setGraphToolEnable(!m_graphToolEnable);
    if (m_delegate)
        m_delegate->drawToolsViewControllerGraphToolDidOpen(this);
}

void DrawToolsViewController::setGraphToolEnable(bool open)
{
    // Reports nothing, so the owner can call it when the tool closes by itself.
    m_graphToolEnable = open;
    m_graphToolBtn->setChecked(open);
}

DrawToolsSliderType DrawToolsViewController::typeOf(const PropertySliderView* slider) const
{
    // Any slider other than the size slider counts as the opacity slider.
    return slider == m_sizeSlider ? DrawToolsSliderTypeSize : DrawToolsSliderTypeOpacity;
}

bool DrawToolsViewController::brushSelectViewShouldSelectBrush(BrushSelectView*, quint64)
{
    return m_needChangeBrush;
}

void DrawToolsViewController::brushSelectViewDidSelectBrush(BrushSelectView*, quint64 index)
{
    if (m_delegate)
        m_delegate->drawToolsViewControllerDidSelectBrush(this, index);
}

void DrawToolsViewController::sliderViewDidBeginSlider(PropertySliderView* slider, float value)
{
    if (m_delegate)
        m_delegate->drawToolsViewControllerDidBeginChange(this, value, typeOf(slider));
}

void DrawToolsViewController::sliderViewValueDidChanged(PropertySliderView* slider, float value)
{
    if (m_delegate)
        m_delegate->drawToolsViewControllerDidChange(this, value, typeOf(slider));
}

void DrawToolsViewController::sliderViewDidFinishSlider(PropertySliderView* slider, float value)
{
    if (m_delegate)
        m_delegate->drawToolsViewControllerDidFinishChange(this, value, typeOf(slider));
}

bool DrawToolsViewController::sliderViewShouldUpdateEffectStatus(PropertySliderView*, bool)
{
    // Every pressure switch may be turned; sliderViewDidUpdateEffectStatus then passes the change
    // on.
    return true;
}

void DrawToolsViewController::sliderViewDidUpdateEffectStatus(PropertySliderView* slider, bool enabled)
{
    if (m_delegate)
        m_delegate->drawToolsViewControllerDidUpdateEffect(this, enabled, typeOf(slider));
}
