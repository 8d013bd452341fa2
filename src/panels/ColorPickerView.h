#pragma once

#include "canvas/MoveView.h"

#include <QColor>

#include <optional>

class ColorPickerViewDelegate;
class PressHold;

// The colour panel's screen eyedropper: a transparent overlay over the editor's window. While it runs it
// takes every press (the pointer is held, so a press anywhere on the screen reaches it), reads the colour
// under the pointer from the picture of the screen taken when it began, and reports it; a right press or
// Escape ends it. Idle, it is hidden and lets every press through. Main thread only.
class ColorPickerView : public MoveView {
    Q_OBJECT

public:
    explicit ColorPickerView(QWidget* parent = nullptr);
    ~ColorPickerView() override;

    // Shows the overlay; when not yet running, takes the picture of the screen and the eyedropper cursor.
    void beginPicker();
    // Hides the overlay; when running, reports the end, drops the picture and gives the arrow back.
    void endPicker();
    bool isRunning() const;

    // The last colour sampled since picking began; none before the first sample.
    std::optional<QColor> color() const { return m_color; }
    // Keeps the colour and reports it as a sample in progress.
    void setColor(const QColor& color);

    ColorPickerViewDelegate* delegate() const { return m_delegate; }
    // Not owned; the owner clears it before it goes away.
    void setDelegate(ColorPickerViewDelegate* delegate) { m_delegate = delegate; }

protected:
    void mouseDown(QMouseEvent* event) override;
    void mouseDragged(QMouseEvent* event) override;
    void mouseUp(QMouseEvent* event) override;
    void mouseMoved(QMouseEvent* event) override;
    void mouseEntered(QEnterEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Samples the point of a press, drag or release; a point outside the picture gives no sample.
    bool sample(QMouseEvent* event);
    void showPickerCursor();
    void keepPickerCursor();

    ColorPickerViewDelegate* m_delegate = nullptr;
    std::optional<QColor> m_color;
    // Held from the begin to the end of picking.
    PressHold* m_pointerHold = nullptr;
};
