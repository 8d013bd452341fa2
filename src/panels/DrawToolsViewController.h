#pragma once

#include "panels/PanelViewController.h"

class DrawToolsViewControllerDelegate;

// The full-screen tool palette: brush tiles, size and opacity sliders with a pressure switch each, the
// colour and the clip-tool button. The setters move its controls without reporting back; the controls
// themselves come with the palette's own interface. Main thread only.
class DrawToolsViewController : public PanelViewController {
    Q_OBJECT

public:
    explicit DrawToolsViewController(QObject* parent = nullptr);

    virtual void setMinSizeValue(float value);
    virtual void setSizeValue(float value);
    virtual void setOpacityValue(float value);
    virtual void setBrushIndex(quint64 brushType);
    // The states of the two pressure switches.
    virtual bool enableSizePresses() const { return m_enableSizePresses; }
    virtual bool enableOpacityPresses() const { return m_enableOpacityPresses; }

    float minSizeValue() const { return m_minSizeValue; }
    float sizeValue() const { return m_sizeValue; }
    float opacityValue() const { return m_opacityValue; }
    quint64 brushIndex() const { return m_brushIndex; }

    DrawToolsViewControllerDelegate* delegate() const { return m_delegate; }
    // Not owned; the owner clears it before it goes away.
    void setDelegate(DrawToolsViewControllerDelegate* delegate) { m_delegate = delegate; }

private:
    DrawToolsViewControllerDelegate* m_delegate = nullptr;
    float m_minSizeValue = 0;
    float m_sizeValue = 0;
    float m_opacityValue = 0;
    quint64 m_brushIndex = 0;
    bool m_enableSizePresses = true;
    bool m_enableOpacityPresses = true;
};
