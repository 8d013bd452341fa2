#pragma once

#include "canvas/MoveView.h"
#include "panels/ColorPickerViewDelegate.h"

#include <QImage>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>

class ColorPickerView;
class ImageButton;
class ImageView;
class PTColorPanelViewDelegate;

// The application's one colour chooser: a wheel, a brightness strip with its knob, and the eyedropper
// button. Presses and drags on the wheel pick a point, on the strip a brightness; every change goes to the
// delegate as a colour (the wheel's pixel times the brightness). The eyedropper's samples go the same way.
// The panel closes 2 s after it was fetched, the last release in it or the pointer's last move over it
// (fading out), but never while the pointer rests on it; a press while it fades keeps it. It closes at once
// when the desk is touched, on Escape, and when its eyedropper button hands over to the eyedropper.
// Colours are read from the panel's own copy of the wheel's picture, never from the screen. Main thread only.
class PTColorPanelView : public MoveView, public ColorPickerViewDelegate {
    Q_OBJECT

public:
    static constexpr int kFadeMilliseconds = 250;

    // The one panel, made on first use; every call sets layout type 0 (or the given one), cancels a fade
    // under way and restarts the hide timer.
    static PTColorPanelView& sharedColorPanel();
    static PTColorPanelView& sharedColorPanelWithType(int type);
    // The shared panel as it is, when made; nothing is reset.
    static PTColorPanelView* existingColorPanel();
    // The eyedropper's overlay of the shared panel, handed over now or when the panel is first made: the
    // panel is built only when it is first shown, not with the desk.
    static void setSharedColorPickerView(ColorPickerView* colorPickerView);
    // Forgets `delegate` wherever the shared panel holds it, for a delegate that goes away.
    static void forgetDelegate(const PTColorPanelViewDelegate* delegate);

    explicit PTColorPanelView(QWidget* parent = nullptr);

    // Layout type 1 is the background manager's on the desk; any other value is type 0.
    void updateViewToType(int type);
    int type() const { return m_type; }

    // Not owned; the overlay's delegate becomes this panel.
    void setColorPickerView(ColorPickerView* colorPickerView);
    ColorPickerView* colorPickerView() const;

    // Places the panel in `superview` with its top-left at `topLeft` (the superview's own coordinates), on top.
    void showInView(QWidget* superview, QPoint topLeft);
    bool isOpen() const { return parentWidget() != nullptr && !isHidden(); }
    bool isFading() const { return m_fade != nullptr; }

    void restartTimer();
    void removeTimer();
    bool hideTimerActive() const { return m_removeTimer.isActive(); }
    // The hide timer's action: fades the panel out, then closes it and forgets the delegate; with the pointer
    // on the open panel it waits another 2 s instead.
    void remove();
    // Closes the panel; while the eyedropper runs the delegate hears its last sample as a final colour.
    void removeFromSuperview();
    // The eyedropper button's action: closes the panel and starts the eyedropper 1 s later.
    void showPicker();
    void picker();

    void setBrightnessValue(float value);
    float brightnessValue() const { return m_brightnessValue; }
    // Sets the brightness from a point of the strip (the strip's own y-up coordinates); answers false.
    bool setBrightnessBarPosition(QPointF point);
    // Moves the ring to a point of the wheel (its own y-up coordinates); false outside the pickable circle.
    bool setColorSelectPosition(QPointF point);
    QPointF colorSelectPosition() const { return m_colorSelectPosition; }
    // The wheel's colour under the ring, at full brightness.
    QColor selectedColor() const;
    // The colour the panel reports: the selected colour at the brightness.
    QColor color() const;
    // The picture with its red, green and blue multiplied by the colour's.
    static QImage blendImageWithImage(const QImage& image, const QColor& color);

    // Replaces the picture colours are read from, drawn into the wheel's bounds.
    void setWheelImage(const QImage& image);

    PTColorPanelViewDelegate* delegate() const { return m_delegate; }
    // Not owned; a delegate that goes away first calls forgetDelegate.
    void setDelegate(PTColorPanelViewDelegate* delegate) { m_delegate = delegate; }

    // The parts' frames, y-up in the panel.
    QRectF wheelFrame() const;
    QRectF stripFrame() const;
    QRectF ringFrame() const { return m_ringFrame; }
    QRectF knobFrame() const { return m_knobFrame; }
    double blackMaskAlpha() const { return m_blackMaskAlpha; }

    // ColorPickerViewDelegate
    void colorPickerViewColorChanging(ColorPickerView* view, const QColor& color) override;
    void colorPickerViewColorDidChange(ColorPickerView* view, const QColor& color) override;
    void colorPickerViewDidFinished(ColorPickerView* view) override;

protected:
    void mouseDown(QMouseEvent* event) override;
    void mouseDragged(QMouseEvent* event) override;
    void mouseUp(QMouseEvent* event) override;
    void mouseMoved(QMouseEvent* event) override;

private:
    void applyLayout();
    void place(QWidget* view, const QRectF& frame);
    void setRingFrame(const QRectF& frame);
    void setKnobFrame(const QRectF& frame);
    void cancelFade();
    void reportChanging();
    // A point of the panel (Qt's coordinates) in the wheel's or the strip's y-up coordinates.
    QPointF wheelPoint(QPointF position) const;
    QPointF stripPoint(QPointF position) const;

    ImageView* m_bgImageView = nullptr;
    ImageView* m_colorImageView = nullptr;
    ImageView* m_whiteMaskView = nullptr;
    ImageView* m_blackMaskView = nullptr;
    ImageView* m_selectImageView = nullptr;
    ImageView* m_sliderView = nullptr;
    ImageView* m_sliderBar = nullptr;
    ImageButton* m_colorPickerBtn = nullptr;
    QImage m_blackImage;
    QImage m_stripImage;
    QImage m_wheelBitmap;
    QRectF m_ringFrame;
    QRectF m_knobFrame;
    double m_blackMaskAlpha = 0;
    bool m_selectColor = false;
    bool m_selectBrightness = false;
    QTimer m_removeTimer;
    QPointer<QPropertyAnimation> m_fade;
    PTColorPanelViewDelegate* m_delegate = nullptr;
    QPointF m_colorSelectPosition;
    float m_brightnessValue = 1;
    int m_type = 0;
    QPointer<ColorPickerView> m_colorPickerView;
};
