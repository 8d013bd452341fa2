/*
 * Keeps a speed value between 1/24 and 1 and shows it as a bar image over a track, with the
 * frames-per-second count beside it. Mouse and touch input both go through follow, which turns the
 * pointer's x into a value by setSliderBarWithPosition. setValue then holds that value in range,
 * writes the speed to the current project, sets the number and moves the parts through placeParts.
 * A resize only places the parts again. While disabled, the view ignores the pointer and an
 * opacity effect dims it.
 */
#include "panels/FPSSliderView.h"

#include "model/PTDataModel.h"
#include "model/ProjectDataModel.h"
#include "panels/ImageView.h"
#include "platform/Resources.h"
#include "platform/SpecGeometry.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QTouchEvent>

#include <algorithm>
#include <cmath>

namespace {

// A value of 1 is 24 frames per second, and a project speed of 1 is 12 frames per second, so the
// full bar gives a speed of 2.
constexpr int kFramesPerSecondMax = 24;
constexpr double kFramesPerSpeedUnit = 12.0;
// The bar's centre travels over this share of the view; the number stands in the rest.
constexpr qreal kTravelShare = 0.8;
constexpr QSize kBarSize(20, 22);
constexpr int kTrackHeight = 3;

}  // namespace

FPSSliderView::FPSSliderView(PTDataModel& model, QWidget* parent)
    : MoveView(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("fpsSliderView"));
    setAttribute(Qt::WA_AcceptTouchEvents);
    m_track = new ImageView(this);
    m_track->setImage(Resources::image(QStringLiteral("slider_line_horizontal.png")));
    m_sliderBar = new ImageView(this);
    m_sliderBar->setObjectName(QStringLiteral("sliderBar"));
    m_sliderBar->setImage(Resources::image(QStringLiteral("slider_horizontal.png")));
    m_fpsTF = new QLabel(this);
    m_fpsTF->setObjectName(QStringLiteral("fpsTF"));
    m_fpsTF->setAlignment(Qt::AlignCenter);
    // The parts are pictures of the bar: every press on them is the bar's.
    for (QWidget* part : {static_cast<QWidget*>(m_track), static_cast<QWidget*>(m_sliderBar),
                          static_cast<QWidget*>(m_fpsTF)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_sliderBar->resize(kBarSize);
    m_opacity = new QGraphicsOpacityEffect(this);
    m_opacity->setOpacity(1.0);
    m_opacity->setEnabled(false);
    setGraphicsEffect(m_opacity);
}

int FPSSliderView::framesPerSecond(float value)
{
    return static_cast<int>(value * static_cast<float>(kFramesPerSecondMax));
}

void FPSSliderView::setValue(float value)
{
    // Values above 1 are held at 1 here, and anything at or below 1/24, negatives included,
    // becomes 1/24 on the next test.
    float held = value > 1.0f ? 1.0f : value;
    // Also catches a value that is not a number.
    if (!(held > kMinValue))
        held = kMinValue;
    m_value = held;
    // The clamp keeps the number at least 1 even if the float product for 1/24 truncates to 0. For
    // example, 0.5 gives 12 fps and a speed of 12 / 12 = 1.
    const int fps = std::clamp(framesPerSecond(m_value), 1, kFramesPerSecondMax);
    // With no current project the value and the number still change, but no speed is written.
    if (const std::shared_ptr<ProjectDataModel> project = m_model.currentProjectDataModel())
        project->setAnimationSpeed(static_cast<float>(static_cast<double>(fps) / kFramesPerSpeedUnit));
    m_fpsTF->setText(QString::number(fps));
    placeParts();
}

void FPSSliderView::setEnabled(bool enabled)
{
    m_enabled = enabled;
    m_opacity->setOpacity(alpha());
    // An effect at full strength would only cost a redraw through an offscreen picture.
    m_opacity->setEnabled(!enabled);
}

void FPSSliderView::setSliderBarWithPosition(QPointF point, bool)
{
    const qreal travel = width() * kTravelShare;
    // For example, a 200-wide view travels 160, so x = 80 gives 0.5 and any x past 160 gives 1. An
    // x at or left of 0 gives 0, which setValue raises to 1/24.
    const qreal share = travel > 0 ? std::min<qreal>(1, point.x() / travel) : 0;
    setValue(share > 0 ? static_cast<float>(share) : 0.0f);
}

void FPSSliderView::placeParts()
{
    const qreal travel = width() * kTravelShare;
    const QRectF bar(m_value * travel - m_sliderBar->width() / 2.0, 0, m_sliderBar->width(), m_sliderBar->height());
    // The bar is centred on value × travel in y-up numbers and converted by the view's height. At
    // width 200 and value 0.5 its left edge is 80 − 10 = 70.
    m_sliderBar->setGeometry(SpecGeometry::toQt(bar, height()).toRect());
    m_track->setGeometry(QRect(0, (height() - kTrackHeight) / 2, static_cast<int>(travel), kTrackHeight));
    // The number fills what lies right of the travel plus half a bar: at width 200 that is 200 −
    // 160 − 10 = 30 wide, and never negative.
    m_fpsTF->setGeometry(QRect(static_cast<int>(travel) + m_sliderBar->width() / 2, 0,
                               std::max(0, width() - static_cast<int>(travel) - m_sliderBar->width() / 2), height()));
}

void FPSSliderView::resizeEvent(QResizeEvent* event)
{
    MoveView::resizeEvent(event);
    // The travel follows the width, so every resize moves the parts.
    placeParts();
}

void FPSSliderView::follow(QPointF position, Gesture gesture)
{
    if (!m_enabled)
        return;
    setSliderBarWithPosition(SpecGeometry::fromQt(position, height()), gesture == Gesture::Ends);
    // Only a press or a drag leaves isChanging set; any ending clears it after the last value is
    // taken.
    m_isChanging = gesture == Gesture::Moves;
}

void FPSSliderView::mouseDown(QMouseEvent* event)
{
    follow(event->position(), Gesture::Moves);
}

void FPSSliderView::mouseDragged(QMouseEvent* event)
{
    follow(event->position(), Gesture::Moves);
}

void FPSSliderView::mouseUp(QMouseEvent* event)
{
    follow(event->position(), Gesture::Ends);
}

void FPSSliderView::touchesBeganWithEvent(QTouchEvent* event)
{
    // Only the first touch point counts, and its global position is mapped into the view so it
    // matches mouse positions.
    if (!event->points().isEmpty())
        follow(mapFromGlobal(event->points().constFirst().globalPosition()), Gesture::Moves);
}

void FPSSliderView::touchesMovedWithEvent(QTouchEvent* event)
{
    if (!event->points().isEmpty())
        follow(mapFromGlobal(event->points().constFirst().globalPosition()), Gesture::Moves);
}

void FPSSliderView::touchesEndedWithEvent(QTouchEvent* event)
{
    if (!event->points().isEmpty())
        follow(mapFromGlobal(event->points().constFirst().globalPosition()), Gesture::EndsWithoutFlag);
}

void FPSSliderView::touchesCancelledWithEvent(QTouchEvent* event)
{
    if (!event->points().isEmpty())
        follow(mapFromGlobal(event->points().constFirst().globalPosition()), Gesture::Ends);
}
