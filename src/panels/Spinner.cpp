/*
 * Draws a ring of spokes whose brightness steps around the circle on each tick of a repeating
 * timer. The timer alone decides whether it animates: startAnimation and stopAnimation drive it,
 * and paintEvent reads isAnimating to choose between the fading trail and a uniform resting grey.
 */
#include "panels/Spinner.h"

#include <QPainter>

#include <cmath>

namespace {
constexpr int kSpokes = 12;
constexpr int kStepMilliseconds = 80;
}  // namespace

Spinner::Spinner(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer.setInterval(kStepMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Wraps after the last spoke, so the step always stays between 0 and 11.
        m_step = (m_step + 1) % kSpokes;
        update();
    });
}

void Spinner::startAnimation()
{
    // Starting a running QTimer would restart its interval, so repeated calls leave the rhythm
    // alone.
    if (!m_timer.isActive())
        m_timer.start();
}

void Spinner::stopAnimation()
{
    m_timer.stop();
    // Repaints once so the spokes drop to the resting grey right away.
    update();
}

void Spinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    const qreal inner = side * 0.24;
    const qreal outer = side * 0.46;
    QPen pen(palette().color(QPalette::WindowText));
    pen.setWidthF(std::max(1.5, side * 0.085));
    pen.setCapStyle(Qt::RoundCap);
    for (int i = 0; i < kSpokes; ++i) {
        // The spoke at the current step is darkest; the ones behind it fade out. At rest all spokes are the
        // same soft grey, as a still indicator should look.
        const int age = (m_step - i + kSpokes) % kSpokes;
        // The age counts how far a spoke lies behind the current one: age 0 draws at full alpha,
        // age 11 at 1 - 0.75 = 0.25.
        const qreal alpha = isAnimating() ? 1.0 - 0.75 * age / (kSpokes - 1) : 0.35;
        QColor c = pen.color();
        c.setAlphaF(float(alpha));
        QPen spoke = pen;
        spoke.setColor(c);
        painter.setPen(spoke);
        // Spoke 0 points straight up, and the spokes run clockwise on screen: spoke 3 lies at
        // pi/2, with direction (1, 0), to the right.
        const qreal angle = 2 * M_PI * i / kSpokes;
        const QPointF dir(std::sin(angle), -std::cos(angle));
        painter.drawLine(dir * inner, dir * outer);
    }
}
