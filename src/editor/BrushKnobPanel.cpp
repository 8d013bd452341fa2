/*
 * Builds the two value labels, the two knob images and the hidden pressure toggles as children of
 * the panel. It positions them by converting desk y-up points through the design origin and the
 * panel's height. Each origin change or knob move re-runs placeLabels, which centres each label
 * just above its knob's track, so the labels follow the knobs' x and the current scale.
 */
#include "editor/BrushKnobPanel.h"

#include "editor/BrushKnobTrack.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "platform/SpecGeometry.h"

#include <QLabel>
#include <QPainter>

namespace {

constexpr QSize kKnobSize(26, 14);
constexpr qreal kLabelHeight = 20;
constexpr qreal kLabelGap = 4;
// The labels reach this far beside a track.
constexpr qreal kGrabMargin = 8;

QImage knobImage()
{
    // Drawn at twice the knob widget's size, 52x28.
    QImage image(kKnobSize * 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(90, 62, 36), 2));
    painter.setBrush(QColor(196, 150, 98));
    // Inset by half the 2-point pen so the stroke is not clipped at the image's edges.
    painter.drawRoundedRect(QRectF(image.rect()).adjusted(1, 1, -1, -1), 8, 8);
    painter.setPen(QPen(QColor(120, 84, 50), 2));
    const qreal middle = image.height() / 2.0;
    painter.drawLine(QPointF(image.width() * 0.3, middle), QPointF(image.width() * 0.7, middle));
    return image;
}

QLabel* valueLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    // Presses pass through the label to the widget beneath it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

ImageView* knob(QWidget* parent, const char* name)
{
    auto* view = new ImageView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setImage(knobImage());
    view->resize(kKnobSize);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}

// The pressure toggles have no place on the panel yet; the tool palette shows the switches.
ImageButton* hiddenToggle(QWidget* parent, const char* name)
{
    auto* button = new ImageButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCheckable(true);
    button->hide();
    return button;
}

}  // namespace

BrushKnobPanel::BrushKnobPanel(QWidget* parent)
    : QWidget(parent)
    , m_sizeLbl(valueLabel(this, "sizeLbl"))
    , m_sizeBar(knob(this, "sizeBar"))
    , m_opacityLbl(valueLabel(this, "opacityLbl"))
    , m_opacityBar(knob(this, "opacityBar"))
    , m_ecPressureBtn(hiddenToggle(this, "ecPressureBtn"))
    , m_eoPressureBtn(hiddenToggle(this, "eoPressureBtn"))
{
    setObjectName(QStringLiteral("brushKnobPanel"));
}

void BrushKnobPanel::setDesignOrigin(QPointF origin, double k)
{
    m_designOrigin = origin;
    m_scale = k;
    // The labels depend on both the origin and the scale, through trackRect.
    placeLabels();
    update();
}

void BrushKnobPanel::placeKnob(QWidget* knob, QPointF deskOrigin)
{
    // The knob's frame relative to the panel's bottom-left: with an origin of (1000, 300), a desk
    // origin of (1066, 390) becomes (66, 90).
    const QRectF local(deskOrigin - m_designOrigin, QSizeF(knob->size()));
    knob->move(SpecGeometry::toQt(local, height()).topLeft().toPoint());
    placeLabels();
    update();
}

QPointF BrushKnobPanel::deskPoint(QPointF local) const
{
    return SpecGeometry::fromQt(local, height()) + m_designOrigin;
}

QRectF BrushKnobPanel::trackRect(const QWidget* knob) const
{
    // Only the heights come from the desk; the x and width come from the knob's current place. At
    // k = 1 and an origin height of 300, the track runs 90 .. 290 in y-up numbers.
    const qreal bottom = BrushKnobTrack::trackBottom(m_scale) - m_designOrigin.y();
    const qreal top = BrushKnobTrack::trackTop(m_scale) - m_designOrigin.y();
    const QRectF yUp(knob->x(), bottom, knob->width(), top - bottom);
    return SpecGeometry::toQt(yUp, height());
}

void BrushKnobPanel::placeLabels()
{
    for (const auto& [label, bar] : {std::pair{m_sizeLbl, m_sizeBar}, std::pair{m_opacityLbl, m_opacityBar}}) {
        const QRectF track = trackRect(bar);
        // A 26-point track gives a 42-point label, centred on the track, its bottom 4 points above
        // the track's top.
        const qreal width = track.width() + 2 * kGrabMargin;
        label->setGeometry(QRectF(track.center().x() - width / 2, track.top() - kLabelGap - kLabelHeight, width,
                                  kLabelHeight)
                               .toRect());
    }
}
