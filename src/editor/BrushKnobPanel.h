#pragma once

#include <QPointF>
#include <QWidget>

class ImageButton;
class ImageView;
class QLabel;

// The size and opacity knobs with their labels and the two pressure toggles. The knobs are placed in the
// desk's y-up numbers; the panel stands for the part of the desk whose bottom-left corner is its design
// origin, so a desk point is converted once here into the panel's own coordinates. The desk shows the tool
// palette's sliders and toggles in its place: the editor keeps the knobs in step and works the toggles.
class BrushKnobPanel : public QWidget {
    Q_OBJECT

public:
    explicit BrushKnobPanel(QWidget* parent = nullptr);

    // The desk point at the panel's bottom-left corner and the desk's scale.
    void setDesignOrigin(QPointF origin, double k);
    QPointF designOrigin() const { return m_designOrigin; }
    // Moves a knob to a y-up desk origin, keeping its size.
    void placeKnob(QWidget* knob, QPointF deskOrigin);
    // The y-up desk point of a point in the panel's own coordinates.
    QPointF deskPoint(QPointF local) const;

    QLabel* sizeLbl() const { return m_sizeLbl; }
    ImageView* sizeBar() const { return m_sizeBar; }
    QLabel* opacityLbl() const { return m_opacityLbl; }
    ImageView* opacityBar() const { return m_opacityBar; }
    ImageButton* ecPressureBtn() const { return m_ecPressureBtn; }
    ImageButton* eoPressureBtn() const { return m_eoPressureBtn; }

private:
    // The track a knob runs on, in the panel's own coordinates.
    QRectF trackRect(const QWidget* knob) const;
    void placeLabels();

    QPointF m_designOrigin;
    double m_scale = 1;
    QLabel* m_sizeLbl = nullptr;
    ImageView* m_sizeBar = nullptr;
    QLabel* m_opacityLbl = nullptr;
    ImageView* m_opacityBar = nullptr;
    ImageButton* m_ecPressureBtn = nullptr;
    ImageButton* m_eoPressureBtn = nullptr;
};
