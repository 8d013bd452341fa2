#pragma once

#include "canvas/MoveView.h"

class ImageView;
class PTDataModel;
class QLabel;
class QGraphicsOpacityEffect;

// A speed bar of its own kind, apart from the slider family: a bar image that a press or a drag moves along
// the first 80 % of the view, and a number beside it. Its value, 1/24 to 1, is the share of 24 frames per
// second; every value it takes, from the pointer or from code, sets the current project's speed at once to
// the whole number of frames per second it shows (the speed is that number over 12). It has no delegate:
// its owner learns of a change only through the project's speed. Nothing in the program places one. Main
// thread only.
class FPSSliderView : public MoveView {
    Q_OBJECT

public:
    static constexpr float kMinValue = 1.0f / 24.0f;

    // `model` is not owned and must outlive the view.
    explicit FPSSliderView(PTDataModel& model, QWidget* parent = nullptr);

    float value() const { return m_value; }
    // Held inside 1/24 .. 1, shown, and given to the current project as its speed.
    void setValue(float value);
    // The whole frames per second of a value, 1 to 24 (truncated).
    static int framesPerSecond(float value);

    bool enabled() const { return m_enabled; }
    // A disabled bar is drawn at 0.7 and ignores the pointer.
    void setEnabled(bool enabled);
    qreal alpha() const { return m_enabled ? 1.0 : 0.7; }
    bool isChanging() const { return m_isChanging; }
    void setIsChanging(bool changing) { m_isChanging = changing; }

    ImageView* sliderBar() const { return m_sliderBar; }
    QLabel* fpsTF() const { return m_fpsTF; }

    // The value from a point of the view (y-up; only x counts). `end` marks the end of a gesture and
    // changes nothing in the result.
    void setSliderBarWithPosition(QPointF point, bool end);

protected:
    void mouseDown(QMouseEvent* event) override;
    void mouseDragged(QMouseEvent* event) override;
    void mouseUp(QMouseEvent* event) override;
    void touchesBeganWithEvent(QTouchEvent* event) override;
    void touchesMovedWithEvent(QTouchEvent* event) override;
    void touchesEndedWithEvent(QTouchEvent* event) override;
    void touchesCancelledWithEvent(QTouchEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Gesture { Moves, Ends, EndsWithoutFlag };
    void follow(QPointF position, Gesture gesture);
    void placeParts();

    PTDataModel& m_model;
    ImageView* m_track = nullptr;
    ImageView* m_sliderBar = nullptr;
    QLabel* m_fpsTF = nullptr;
    QGraphicsOpacityEffect* m_opacity = nullptr;
    float m_value = 0;
    bool m_enabled = true;
    bool m_isChanging = false;
};
