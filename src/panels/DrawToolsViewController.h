#pragma once

#include "panels/BrushSelectViewDelegate.h"
#include "panels/DrawToolsSliderType.h"
#include "panels/PanelViewController.h"
#include "panels/PropertySliderViewDelegate.h"

#include <QStringList>

class BrushSelectView;
class DrawToolsViewControllerDelegate;
class ImageButton;
class PropertySliderView;

// The tool palette: the brush tiles, the size and opacity sliders with a pressure toggle each, and the
// clip-tool button. It keeps no drawing state: it shows what its owner hands it, through setters that report
// nothing back, and reports every change the user makes to its delegate. Main thread only.
class DrawToolsViewController : public PanelViewController,
                                public BrushSelectViewDelegate,
                                public PropertySliderViewDelegate {
    Q_OBJECT

public:
    // The tiles, in brush order.
    static const QStringList& brushTileNames();

    explicit DrawToolsViewController(QObject* parent = nullptr);

    // Fills the chooser and makes the palette the owner of its parts, then reports where it starts to the
    // delegate: the chosen brush, then the size, then the opacity.
    void awakeFromNib();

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

protected:
    QWidget* loadView() override;

private:
    DrawToolsSliderType typeOf(const PropertySliderView* slider) const;

    DrawToolsViewControllerDelegate* m_delegate = nullptr;
    BrushSelectView* m_brushSelectView = nullptr;
    PropertySliderView* m_sizeSlider = nullptr;
    PropertySliderView* m_opacitySlider = nullptr;
    ImageButton* m_graphToolBtn = nullptr;
    bool m_graphToolEnable = false;
    bool m_needChangeBrush = false;
};
