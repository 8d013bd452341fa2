/*
 * Renders the built-in background pictures into a folder. Each kScenes entry names a painting
 * function and a frame count; render paints one 1280 x 960 frame with it, and drawBackgrounds
 * saves every frame and a 133 x 93 thumbnail, then one fully transparent picture. Looping scenes
 * take all motion from a phase of 2π · frame / frames, so a frame number equal to the count would
 * match frame 0 and the loop closes. Random placement comes from a Dice built with a fixed seed on
 * every frame, so each frame draws the same flakes, clouds, weeds or fibres, only moved.
 */
#include "BackgroundArt.h"

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 960;
constexpr QSize kIconSize(133, 93);
constexpr double kTau = 2.0 * std::numbers::pi;

// The same seed gives the same sequence on every machine (mt19937 is fully specified; the standard
// distributions are not, so the mapping to [0, 1) is our own).
class Dice {
public:
    explicit Dice(std::uint32_t seed) : m_engine(seed) {}
    // Dividing the 32-bit engine output by 2^32 gives [0, 1), so the result is never `high`: for
    // range(2, 6), an engine value of 2^31 gives 4.
    double range(double low, double high) { return low + (high - low) * (m_engine() / 4294967296.0); }

private:
    std::mt19937 m_engine;
};

// A straight per-channel blend that includes alpha: t of 0 gives a, t of 1 gives b, and 0.5 gives
// the midpoint.
QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

void fillVertical(QPainter& p, const QRectF& rect, const QColor& top, const QColor& bottom)
{
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(rect, g);
}

// A hill line across the picture, filled down to the bottom edge.
void fillHills(QPainter& p, double baseY, double amplitude, double waves, double phase, const QColor& colour)
{
    QPainterPath path(QPointF(0, kHeight));
    // Samples every 8 pixels from x 0 to 1280 inclusive. The second sine is 2.3 times denser, and
    // the weights 0.6 and 0.4 add to 1, so the line never moves more than `amplitude` from baseY.
    for (int x = 0; x <= kWidth; x += 8) {
        const double u = double(x) / kWidth;
        const double y = baseY - amplitude * (0.6 * std::sin(kTau * waves * u + phase)
                                              + 0.4 * std::sin(kTau * waves * 2.3 * u + phase * 1.7));
        path.lineTo(x, y);
    }
    path.lineTo(kWidth, kHeight);
    path.closeSubpath();
    p.fillPath(path, colour);
}

void drawCloud(QPainter& p, QPointF centre, double scale)
{
    static constexpr std::array<std::array<double, 4>, 5> kPuffs{{
        {-70, 0, 70, 40}, {-25, -25, 60, 55}, {30, -15, 55, 45}, {70, 5, 50, 32}, {0, 10, 95, 35}}};
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(226, 234, 242, 200));
    for (const auto& puff : kPuffs)
        p.drawEllipse(centre + QPointF(puff[0], puff[1] + 6) * scale, puff[2] * scale, puff[3] * scale);
    p.setBrush(QColor(255, 255, 255, 235));
    for (const auto& puff : kPuffs)
        p.drawEllipse(centre + QPointF(puff[0], puff[1]) * scale, puff[2] * scale, puff[3] * scale);
}

// Built-in stopping background: the sun rises over hills and stays up on the last frame.
void paintSunrise(QPainter& p, int frame, int frames)
{
    // t runs from 0 on the first frame to 1 on the last; a single-frame scene takes 1, the risen
    // state. The smoothstep curve starts and ends slowly: t of 0.25 gives 0.15625, 0.5 gives 0.5.
    const double t = frames > 1 ? double(frame) / (frames - 1) : 1.0;
    const double eased = t * t * (3 - 2 * t);
    fillVertical(p, QRectF(0, 0, kWidth, kHeight), mix(QColor(0x6d7fb3), QColor(0xa9cdea), eased),
                 mix(QColor(0xf2b38a), QColor(0xfbe9c4), eased));
    // The sun climbs from y 760 to 300. It starts below the far hill's base line of 660 and is
    // painted before the hills, so it rises from behind them.
    const QPointF sun(820, 760 - 460 * eased);
    QRadialGradient glow(sun, 260);
    glow.setColorAt(0, QColor(255, 240, 190, 170));
    glow.setColorAt(1, QColor(255, 240, 190, 0));
    p.fillRect(QRectF(0, 0, kWidth, kHeight), glow);
    p.setPen(Qt::NoPen);
    p.setBrush(mix(QColor(0xffc56e), QColor(0xfff1b8), eased));
    p.drawEllipse(sun, 70, 70);
    fillHills(p, 660, 40, 1.5, 0.4, mix(QColor(0x9aa7c4), QColor(0xb4c9bc), eased));
    fillHills(p, 780, 30, 1.0, 2.1, mix(QColor(0x7f9f82), QColor(0xa6cc98), eased));
}

// Built-in looping background: snow falling on a winter field.
void paintSnowfall(QPainter& p, int frame, int frames)
{
    fillVertical(p, QRectF(0, 0, kWidth, kHeight), QColor(0x8ea6c4), QColor(0xd5dfeb));
    fillHills(p, 700, 35, 1.2, 1.0, QColor(0xe1e8f1));
    fillHills(p, 820, 20, 0.8, 2.8, QColor(0xf4f7fb));
    // Reseeded on every call, so all 160 flakes keep the same start, size and sway from frame to
    // frame. Their order of draws must stay fixed, because adding or moving a draw shifts every
    // value after it.
    Dice dice(1001);
    const double phase = kTau * frame / frames;
    const double fall = double(kHeight + 20);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 225));
    for (int i = 0; i < 160; ++i) {
        const double x0 = dice.range(0, kWidth);
        const double y0 = dice.range(0, fall);
        const double radius = dice.range(2, 6);
        const double sway = dice.range(5, 25);
        const double offset = dice.range(0, kTau);
        // Nearer flakes fall two heights per loop, far ones one, so every flake is back where it began.
        const int laps = radius > 4 ? 2 : 1;
        // The fall height is 980, so y stays between -10 and 970 and flakes leave below the
        // 960-pixel edge before wrapping back above the top. For example, y0 of 500 with 2 laps at
        // frame 15 of 30 gives (500 + 980) mod 980 - 10 = 490.
        const double y = std::fmod(y0 + laps * fall * frame / frames, fall) - 10;
        const double x = x0 + sway * std::sin(phase + offset);
        p.drawEllipse(QPointF(x, y), radius, radius);
    }
}

// Built-in looping background: clouds swaying over a light sky.
void paintClouds(QPainter& p, int frame, int frames)
{
    fillVertical(p, QRectF(0, 0, kWidth, kHeight), QColor(0x9cc7ee), QColor(0xe3f1fb));
    fillHills(p, 860, 25, 1.3, 0.7, QColor(0xcfe3c0));
    Dice dice(2002);
    const double phase = kTau * frame / frames;
    for (int i = 0; i < 7; ++i) {
        const QPointF base(dice.range(80, kWidth - 80), dice.range(90, 620));
        const double scale = dice.range(0.8, 1.7);
        const double amplitude = dice.range(20, 45);
        const double offset = dice.range(0, kTau);
        // Clouds drift sideways by up to `amplitude` and bob 4 pixels at twice that speed; both
        // complete whole cycles over the loop.
        drawCloud(p, base + QPointF(amplitude * std::sin(phase + offset), 4 * std::sin(2 * phase + offset)), scale);
    }
}

// Built-in looping background: waves rolling on a calm sea.
void paintSea(QPainter& p, int frame, int frames)
{
    constexpr double horizon = 520;
    fillVertical(p, QRectF(0, 0, kWidth, horizon), QColor(0xa8d4f0), QColor(0xeaf6fb));
    fillVertical(p, QRectF(0, horizon, kWidth, kHeight - horizon), QColor(0x86c3da), QColor(0x4f9cbf));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xfff4c8));
    p.drawEllipse(QPointF(300, 200), 40, 40);
    const double phase = kTau * frame / frames;
    for (int row = 0; row < 9; ++row) {
        const double depth = row / 8.0;
        // Rows crowd toward the horizon because depth is squared: row 0 lies at 540, row 4 at 650
        // and row 8 at 960, the bottom edge.
        const double baseY = horizon + 20 + 400 * depth * depth + 20 * depth;
        const double wavelength = 90 + 220 * depth;
        const double amplitude = 2 + 10 * depth;
        QPainterPath wave;
        for (int x = 0; x <= kWidth; x += 6) {
            // Each row has its own wavelength and a phase shifted by 1.3 per row, so the rows
            // never move in step.
            const double y = baseY + amplitude * std::sin(kTau * x / wavelength + phase + row * 1.3);
            if (x == 0)
                wave.moveTo(x, y);
            else
                wave.lineTo(x, y);
        }
        p.strokePath(wave, QPen(QColor(255, 255, 255, 110), 1.5 + 3 * depth, Qt::SolidLine, Qt::RoundCap));
    }
}

// Built-in looping background: bubbles rising through clear water.
void paintBubbles(QPainter& p, int frame, int frames)
{
    fillVertical(p, QRectF(0, 0, kWidth, kHeight), QColor(0xa3dede), QColor(0x4f9fae));
    const double phase = kTau * frame / frames;
    p.setPen(Qt::NoPen);
    for (int ray = 0; ray < 5; ++ray) {
        const double x = 150 + ray * 250;
        // Each ray's alpha swings between 14 and 42 around 28, offset by its index so the rays
        // flicker at different times.
        const int alpha = int(28 + 14 * std::sin(phase + ray));
        // The top of each beam spans x to x + 90 and the bottom spans x - 220 to x - 60, so every
        // beam slants down to the left.
        QPolygonF beam({QPointF(x, 0), QPointF(x + 90, 0), QPointF(x - 60, kHeight), QPointF(x - 220, kHeight)});
        p.setBrush(QColor(255, 255, 255, alpha));
        p.drawPolygon(beam);
    }
    fillHills(p, 890, 18, 1.1, 0.3, QColor(0xe6d6a8));
    Dice dice(3003);
    // Weeds and bubbles share one Dice, so the bubbles' values come after the 27 taken by the
    // weeds; changing the weed count moves every bubble.
    for (int weed = 0; weed < 9; ++weed) {
        const double x = dice.range(40, kWidth - 40);
        const double height = dice.range(120, 260);
        const double offset = dice.range(0, kTau);
        QPainterPath strand(QPointF(x, kHeight));
        for (int step = 1; step <= 12; ++step) {
            const double u = step / 12.0;
            // The sway grows with u, so each strand's root stays still while its top swings up to
            // 18 pixels.
            strand.lineTo(x + 18 * u * std::sin(phase + offset + 3 * u), kHeight - 40 - height * u);
        }
        p.strokePath(strand, QPen(QColor(0x5f9e6e), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    const double rise = double(kHeight + 40);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 60; ++i) {
        const double x0 = dice.range(0, kWidth);
        const double y0 = dice.range(0, rise);
        const double radius = dice.range(4, 16);
        // Unlike the snow, large bubbles make one lap and small ones two, so small bubbles rise
        // faster.
        const int laps = radius > 10 ? 1 : 2;
        // With a rise of 1000, y runs from 980 down to just above -20, so bubbles appear below the
        // bottom edge and leave past the top.
        const double y = rise - 20 - std::fmod(y0 + laps * rise * frame / frames, rise);
        const QPointF centre(x0 + 6 * std::sin(2 * phase + x0), y);
        p.setPen(QPen(QColor(255, 255, 255, 190), 2));
        p.drawEllipse(centre, radius, radius);
        p.setPen(QPen(QColor(255, 255, 255, 230), 2, Qt::SolidLine, Qt::RoundCap));
        // Qt angles are in sixteenths of a degree: a 60-degree highlight arc starting at the top,
        // on a circle 0.6 times the bubble's size.
        p.drawArc(QRectF(centre - QPointF(radius * 0.6, radius * 0.6), QSizeF(radius * 1.2, radius * 1.2)),
                  90 * 16, 60 * 16);
    }
}

// Built-in static background: plain warm paper with faint fibres.
void paintPaper(QPainter& p, int, int)
{
    p.fillRect(QRectF(0, 0, kWidth, kHeight), QColor(0xfbf6ea));
    Dice dice(4004);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 700; ++i) {
        const QPointF start(dice.range(0, kWidth), dice.range(0, kHeight));
        const double angle = dice.range(0, kTau);
        const double length = dice.range(10, 40);
        const QPointF end = start + QPointF(std::cos(angle), std::sin(angle)) * length;
        // The bend point moves the fibre's midpoint by up to 4 pixels each way, so fibres curve
        // slightly instead of being straight.
        const QPointF bend = (start + end) / 2 + QPointF(dice.range(-4, 4), dice.range(-4, 4));
        QPainterPath fibre(start);
        fibre.quadTo(bend, end);
        p.strokePath(fibre, QPen(QColor(0xd8, 0xcb, 0xae, 70), 1));
    }
}

// Built-in static background: a meadow under a soft sky.
void paintMeadow(QPainter& p, int, int)
{
    fillVertical(p, QRectF(0, 0, kWidth, kHeight), QColor(0xbfe0f5), QColor(0xf3f9fc));
    QRadialGradient sun(QPointF(180, 150), 200);
    sun.setColorAt(0, QColor(255, 250, 220, 230));
    sun.setColorAt(0.3, QColor(255, 250, 220, 120));
    sun.setColorAt(1, QColor(255, 250, 220, 0));
    p.fillRect(QRectF(0, 0, kWidth, kHeight), sun);
    drawCloud(p, QPointF(640, 170), 1.3);
    drawCloud(p, QPointF(1050, 300), 0.9);
    fillHills(p, 640, 45, 1.1, 1.9, QColor(0xcfe5bf));
    QLinearGradient grass(QPointF(0, 700), QPointF(0, kHeight));
    grass.setColorAt(0, QColor(0xb7d9a0));
    grass.setColorAt(1, QColor(0xa5cf8c));
    QPainterPath meadow(QPointF(0, kHeight));
    for (int x = 0; x <= kWidth; x += 8)
        meadow.lineTo(x, 740 - 25 * std::sin(kTau * x / 1500.0 + 0.5));
    meadow.lineTo(kWidth, kHeight);
    meadow.closeSubpath();
    p.fillPath(meadow, grass);
}

struct Scene {
    const char* name;
    int frames;  // 1 for a static background
    void (*paint)(QPainter&, int frame, int frames);
};

// Names and frame counts as the background library lists the built-ins.
constexpr std::array<Scene, 7> kScenes{{
    {"SCBackground000_", 30, paintSunrise},
    {"SDBackground000_", 30, paintSnowfall},
    {"SDBackground001_", 31, paintClouds},
    {"SDBackground002_", 31, paintSea},
    {"SDBackground003_", 30, paintBubbles},
    {"SSBackground000", 1, paintPaper},
    {"SSBackground001", 1, paintMeadow},
}};

QImage render(const Scene& scene, int frame)
{
    // RGB32 has no alpha channel, and the white fill shows wherever a scene leaves the picture
    // uncovered.
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    scene.paint(p, frame, scene.frames);
    return image;
}

bool save(const QImage& image, const QString& path)
{
    // JPEG at quality 88 when the path ends in .jpg; anything else is saved as PNG.
    return path.endsWith(QLatin1String(".jpg")) ? image.save(path, "JPG", 88) : image.save(path, "PNG");
}

}  // namespace

bool drawBackgrounds(const QString& outDir)
{
    const QDir dir(outDir);
    if (!dir.mkpath(QStringLiteral(".")))
        return false;
    bool ok = true;
    for (const Scene& scene : kScenes) {
        const QString name = QLatin1String(scene.name);
        for (int frame = 0; frame < scene.frames; ++frame) {
            // Animated backgrounds number their frames from 0; static ones have one unnumbered picture.
            const QString stem = scene.frames > 1 ? name + QString::number(frame) : name;
            const QString suffix = scene.frames > 1 ? QStringLiteral(".jpg") : QStringLiteral(".png");
            const QImage image = render(scene, frame);
            // Squeezes the 4:3 frame into 133 x 93 without keeping the proportions.
            const QImage icon = image.scaled(kIconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // The save comes before `&& ok`, so an earlier failure does not skip later saves
            // through short-circuiting; `ok` only records it.
            ok = save(image, dir.filePath(stem + suffix)) && ok;
            ok = save(icon, dir.filePath(stem + QStringLiteral("Icon") + suffix)) && ok;
        }
    }
    QImage blank(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    return save(blank, dir.filePath(QStringLiteral("emptyImage.png"))) && ok;
}
