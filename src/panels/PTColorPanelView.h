#pragma once

#include "canvas/MoveView.h"

#include <QPointer>

// The colour-wheel panel, shared by the whole application. The wheel, its sliders and its swatches are
// the panel's own interface, still to come; what the editor needs now is the attachment of the eyedropper
// overlay, whose owner the panel becomes. Main thread only.
class PTColorPanelView : public MoveView {
    Q_OBJECT

public:
    static PTColorPanelView& sharedColorPanel();

    explicit PTColorPanelView(QWidget* parent = nullptr);

    // Not owned; the overlay's delegate becomes this panel once the overlay exists.
    virtual void setColorPickerView(QWidget* colorPickerView);
    QWidget* colorPickerView() const { return m_colorPickerView; }

private:
    QPointer<QWidget> m_colorPickerView;
};
