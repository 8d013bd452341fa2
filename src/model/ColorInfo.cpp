#include "model/ColorInfo.h"

#include "model/PlistValue.h"

#include <array>

namespace {

const QString kAlphaKey = QStringLiteral("PTColorAlphaValueKey");
const QString kRedKey = QStringLiteral("PTColorRedValueKey");
const QString kGreenKey = QStringLiteral("PTColorGreenValueKey");
const QString kBlueKey = QStringLiteral("PTColorBlueValueKey");
const QString kSlideKey = QStringLiteral("PTColorPanelSlideValueKey");
const QString kPositionXKey = QStringLiteral("PTColorPanelColorPositionXKey");
const QString kPositionYKey = QStringLiteral("PTColorPanelColorPositionYKey");

struct DefaultSwatch {
    int red, green, blue;
    double slide, x, y;
};

constexpr std::array<DefaultSwatch, 10> kDefaultSwatches{{
    {233, 0, 22, 0.91, 258, 49},
    {209, 49, 207, 0.84, 121, 41},
    {195, 63, 27, 0.77, 285, 90},
    {47, 50, 172, 0.72, 49, 117},
    {193, 160, 54, 0.76, 298, 151},
    {47, 137, 218, 0.88, 47, 171},
    {28, 185, 60, 0.73, 233, 266},
    {128, 128, 128, 0.5, 150, 150},
    {255, 255, 255, 1.0, 150, 150},
    {0, 0, 0, 0.0, 149, 120},
}};

// Takes the key out of `rest` and answers its number, or `fallback` when it is not a number.
double takeNumber(QVariantMap& rest, const QString& key, double fallback)
{
    const QVariant value = rest.take(key);
    return PlistValue::isNumber(value) ? PlistValue::doubleValue(value) : fallback;
}

}  // namespace

ColorInfo ColorInfo::defaultForTag(int tag)
{
    ColorInfo info;
    if (tag < 0 || tag >= int(kDefaultSwatches.size()))
        return info;
    const DefaultSwatch& swatch = kDefaultSwatches[std::size_t(tag)];
    info.red = swatch.red / 255.0;
    info.green = swatch.green / 255.0;
    info.blue = swatch.blue / 255.0;
    info.panelSlideValue = swatch.slide;
    info.panelColorPosition = QPointF(swatch.x, swatch.y);
    return info;
}

ColorInfo ColorInfo::fromPlist(const QVariant& value, const ColorInfo& fallback)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return fallback;
    ColorInfo info;
    info.extra = value.toMap();
    info.alpha = takeNumber(info.extra, kAlphaKey, fallback.alpha);
    info.red = takeNumber(info.extra, kRedKey, fallback.red);
    info.green = takeNumber(info.extra, kGreenKey, fallback.green);
    info.blue = takeNumber(info.extra, kBlueKey, fallback.blue);
    info.panelSlideValue = takeNumber(info.extra, kSlideKey, fallback.panelSlideValue);
    info.panelColorPosition.setX(takeNumber(info.extra, kPositionXKey, fallback.panelColorPosition.x()));
    info.panelColorPosition.setY(takeNumber(info.extra, kPositionYKey, fallback.panelColorPosition.y()));
    return info;
}

QVariantMap ColorInfo::toPlist() const
{
    QVariantMap map = extra;
    map.insert(kAlphaKey, alpha);
    map.insert(kRedKey, red);
    map.insert(kGreenKey, green);
    map.insert(kBlueKey, blue);
    map.insert(kSlideKey, panelSlideValue);
    map.insert(kPositionXKey, panelColorPosition.x());
    map.insert(kPositionYKey, panelColorPosition.y());
    return map;
}

QColor ColorInfo::color() const
{
    const auto unit = [](double v) { return float(qBound(0.0, v, 1.0)); };
    return QColor::fromRgbF(unit(red), unit(green), unit(blue), unit(alpha));
}

void ColorInfo::setColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    alpha = rgb.alphaF();
    red = rgb.redF();
    green = rgb.greenF();
    blue = rgb.blueF();
}
