#pragma once

#include "panels/BrushSelectViewDelegate.h"
#include "panels/DrawToolsSliderType.h"
#include "panels/PTColorSelectedViewControllerDelegate.h"
#include "panels/PanelViewController.h"
#include "panels/PropertySliderViewDelegate.h"

#include <QColor>
#include <QStringList>

class BrushSelectView;
class DrawToolsViewControllerDelegate;
class ImageButton;
class PTColorSelectedViewController;
class PropertySliderView;

// The tool palette: the brush tiles, the size and opacity sliders with a pressure toggle each, the clip-tool
// button and the full-screen swatch bar it holds. It keeps no drawing state: it shows what its owner hands
// it, through setters that report nothing back, and reports every change the user makes to its delegate,
// the colour its swatch bar chooses included. Where its bar's view stands is its owner's choice (the board
// of the full-screen layout). Main thread only.
class DrawToolsViewController : public PanelViewController,
                                public BrushSelectViewDelegate,
                                public PropertySliderViewDelegate,
                                public PTColorSelectedViewControllerDelegate {
    Q_OBJECT

public:
    // The tiles, in brush order.
    static const QStringList& brushTileNames();

    explicit DrawToolsViewController(QObject* parent = nullptr);

    // Fills the chooser, makes the palette the owner of its parts and turns its swatch bar into the
    // full-screen one, then reports where it starts to the delegate: the bar's colour, the chosen brush,
    // the size, then the opacity.
    void awakeFromNib();

    // The swatch bar the palette holds (set before awakeFromNib, as the palette's outlet); the palette owns
    // it from then on.
    void setColorSelectVC(PTColorSelectedViewController* bar);
    PTColorSelectedViewController* colorSelectVC() const { return m_colorSelectVC; }
    // The colour of the bar's selected swatch; invalid without a bar.
    QColor selectColor() const;

    virtual void setMinSizeValue(float value);
    virtual void setSizeValue(float value);
    virtual void setOpacityValue(float value);
    virtual void setBrushIndex(quint64 brushType);
    virtual bool enableSizePresses() const;
    virtual bool enableOpacityPresses() const;
    void setEnableSizePresses(bool enabled);
    void setEnableOpacityPresses(bool enabled);

    float minSizeValue() const;
    float sizeValue() const;
    float opacityValue() const;
    quint64 brushIndex() const;

    bool graphToolEnable() const { return m_graphToolEnable; }
    // The owner tells whether the clip tool is open (it may also close by itself); the button shows it
    // pressed while it is.
    void setGraphToolEnable(bool open);
    // Whether a click may change the chosen brush.
    bool needChangeBrush() const { return m_needChangeBrush; }
    void setNeedChangeBrush(bool allowed) { m_needChangeBrush = allowed; }

    BrushSelectView* brushSelectView() const { return m_brushSelectView; }
    PropertySliderView* sizeSlider() const { return m_sizeSlider; }
    PropertySliderView* opacitySlider() const { return m_opacitySlider; }
    ImageButton* graphToolBtn() const { return m_graphToolBtn; }

    DrawToolsViewControllerDelegate* delegate() const { return m_delegate; }
    // Not owned; the owner clears it before it goes away.
    void setDelegate(DrawToolsViewControllerDelegate* delegate) { m_delegate = delegate; }

    // The clip-tool button's action: the delegate may refuse; otherwise the state flips and is reported.
    void graphToolAction();

    bool brushSelectViewShouldSelectBrush(BrushSelectView* chooser, quint64 index) override;
    void brushSelectViewDidSelectBrush(BrushSelectView* chooser, quint64 index) override;
    void sliderViewDidBeginSlider(PropertySliderView* slider, float value) override;
    void sliderViewValueDidChanged(PropertySliderView* slider, float value) override;
    void sliderViewDidFinishSlider(PropertySliderView* slider, float value) override;
    bool sliderViewShouldUpdateEffectStatus(PropertySliderView* slider, bool enabled) override;
    void sliderViewDidUpdateEffectStatus(PropertySliderView* slider, bool enabled) override;

    // The swatch bar's colour becomes brushColorDidChange to the delegate. Where the bar's palette list
    // opens is the delegate's to say when it answers the bar's own questions (the palette has no opinion).
    void setDrawViewBrushColor(const QColor& color) override;
    std::optional<QRectF> colorSelectedViewControllerShouldShowColorTicketsViewRect(PTColorSelectedViewController* bar,
                                                                                    const QRectF& proposed) override;
    QWidget* colorSelectedViewControllerShouldShowColorTicketsViewInView(PTColorSelectedViewController* bar,
                                                                         QWidget* proposed) override;

protected:
    QWidget* loadView() override;

private:
    DrawToolsSliderType typeOf(const PropertySliderView* slider) const;
    // The delegate as the owner of a swatch bar, when it is one.
    PTColorSelectedViewControllerDelegate* barOwner() const;

    DrawToolsViewControllerDelegate* m_delegate = nullptr;
    BrushSelectView* m_brushSelectView = nullptr;
    PropertySliderView* m_sizeSlider = nullptr;
    PropertySliderView* m_opacitySlider = nullptr;
    ImageButton* m_graphToolBtn = nullptr;
    PTColorSelectedViewController* m_colorSelectVC = nullptr;
    bool m_graphToolEnable = false;
    bool m_needChangeBrush = false;
};
