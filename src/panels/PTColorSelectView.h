#pragma once

#include "panels/PTColorPanelViewDelegate.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QWidget>

struct Notification;
class PTColorSelectViewDelegate;

// One swatch of a swatch bar: its mask picture filled with its colour. It also keeps where the colour panel
// showed the colour (brightness and wheel point), so the panel opens on it again. A click selects it; a
// second click within 0.3 s of the one before opens the colour panel on it, and the panel's colours then
// come back to it. Swatches of the same colour tag in other bars follow its edits. Main thread only.
class PTColorSelectView : public QWidget, public PTColorPanelViewDelegate {
    Q_OBJECT

public:
    static constexpr double kDoubleClickSeconds = 0.3;

    explicit PTColorSelectView(QWidget* parent = nullptr);
    ~PTColorSelectView() override;

    // The mask of the swatch's shape; a null image shows nothing.
    void setImage(const QImage& mask);
    // The mask filled with the colour, as shown.
    QImage image() const;

    // Keeps the colour, redraws and tells the delegate.
    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    float panelSlideValue() const { return m_panelSlideValue; }
    void setPanelSlideValue(float value) { m_panelSlideValue = value; }
    QPointF panelColorPosition() const { return m_panelColorPosition; }
    void setPanelColorPosition(QPointF position) { m_panelColorPosition = position; }
    int colorTag() const { return m_colorTag; }
    void setColorTag(int tag) { m_colorTag = tag; }

    PTColorSelectViewDelegate* delegate() const { return m_delegate; }
    // Not owned; the bar owns the swatch.
    void setDelegate(PTColorSelectViewDelegate* delegate) { m_delegate = delegate; }

    // A press at a time in seconds (any steady clock): selects, or opens the colour panel when it comes
    // within 0.3 s of the previous press.
    void mouseDownAt(double seconds);

    // PTColorPanelViewDelegate: both take the panel's colour, brightness and wheel point together.
    void colorPanelViewValueChanging(PTColorPanelView* panel, const QColor& color) override;
    void colorPanelViewValueChanged(PTColorPanelView* panel, const QColor& color) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void colorUpdate(const Notification& notification);
    void openColorPanel(PTColorPanelView& panel);
    void select();

    QImage m_originImage;
    // The filled mask, made when first painted or asked for after a change of mask or colour.
    mutable QImage m_image;
    mutable bool m_imageStale = false;
    PTColorSelectViewDelegate* m_delegate = nullptr;
    double m_inter = -1e9;
    QColor m_color = Qt::red;
    float m_panelSlideValue = 1;
    QPointF m_panelColorPosition{255, 50};
    int m_colorTag = 0;
};
