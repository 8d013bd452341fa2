#pragma once

#include "canvas/ScaledImageCopy.h"

#include <QImage>
#include <QWidget>

// A view that draws one image. Stretch fills the view in both axes; caps keeps the image's ends (the
// given margins) unscaled and stretches only its middle, for bars and knobs of any length.
class ImageView : public QWidget {
    Q_OBJECT
public:
    explicit ImageView(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    QImage image() const { return m_image; }
    // Margins in image pixels at the left, top, right and bottom that stay unscaled.
    void setCaps(const QMargins& caps);

    // What a turn is about: the parent's centre (the view is part of a turned stack) or the view's own.
    enum class TurnCentre { Parent, Own };
    // Paints turned by `degrees`, anticlockwise on screen; 0 is upright. Only the painting turns: the view
    // keeps its place, and what turns out of it is cut off.
    void setTurn(qreal degrees, TurnCentre centre = TurnCentre::Parent);
    qreal turn() const { return m_turn; }

    // How opaque the view paints (1 opaque, 0 nothing, though the view stays in place). The view paints its
    // own alpha rather than carrying an opacity effect, which would render it offscreen for every repaint.
    void setOpacity(qreal opacity);
    qreal opacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    // The image at its size on screen, for the plain case (upright, no caps) that is repainted most.
    ScaledImageCopy m_scaled;
    QMargins m_caps;
    qreal m_turn = 0;
    TurnCentre m_turnCentre = TurnCentre::Parent;
    qreal m_opacity = 1;
};
