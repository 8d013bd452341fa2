/*
 * Converts a swatch colour record to and from its plist dictionary, seeds records from the
 * built-in swatch table, and uses ColorWheel to keep the stored panel point matched to the colour.
 * Unknown keys ride along in `extra`: fromPlist takes each known key out of it, and toPlist starts
 * from it and writes the known keys over it.
 */
#include "model/ColorInfo.h"

#include "model/ColorWheel.h"
#include "model/DefaultSwatches.h"
#include "model/PlistValue.h"

namespace {

const QString kAlphaKey = QStringLiteral("PTColorAlphaValueKey");
const QString kRedKey = QStringLiteral("PTColorRedValueKey");
const QString kGreenKey = QStringLiteral("PTColorGreenValueKey");
const QString kBlueKey = QStringLiteral("PTColorBlueValueKey");
const QString kSlideKey = QStringLiteral("PTColorPanelSlideValueKey");
const QString kPositionXKey = QStringLiteral("PTColorPanelColorPositionXKey");
const QString kPositionYKey = QStringLiteral("PTColorPanelColorPositionYKey");

// Takes the key out of `rest` and answers its number, or `fallback` when it is not a number.
double takeNumber(QVariantMap& rest, const QString& key, double fallback)
{
    // Taking the key, rather than reading it, leaves only unknown keys in `extra`, so records
    // holding the same values compare equal.
    const QVariant value = rest.take(key);
    return PlistValue::isNumber(value) ? PlistValue::doubleValue(value) : fallback;
}

}  // namespace

ColorInfo ColorInfo::defaultForTag(int tag)
{
    ColorInfo info;
    // An out-of-range tag returns the default-constructed record, which is opaque black.
    if (tag < 0 || tag >= int(kDefaultSwatches.size()))
        return info;
    const DefaultSwatch& swatch = kDefaultSwatches[std::size_t(tag)];
    // Swatch channels are bytes scaled to 0..1; for example, 255 gives 1.0 and 128 about 0.502.
    // Alpha keeps its default of 1.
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
    // Stored reals from a damaged file may lie outside 0..1; for example, a red of 1.4 is shown as
    // 1.0.
    const auto unit = [](double v) { return float(qBound(0.0, v, 1.0)); };
    return QColor::fromRgbF(unit(red), unit(green), unit(blue), unit(alpha));
}

void ColorInfo::setColor(const QColor& color)
{
    // The colour is converted to RGB first, so one given in HSV or another spec still yields its
    // RGB components.
    const QColor rgb = color.toRgb();
    alpha = rgb.alphaF();
    red = rgb.redF();
    green = rgb.greenF();
    blue = rgb.blueF();
}

ColorInfo ColorInfo::placedOnWheel() const
{
    const QColor shown = color();
    // A point and brightness that already reproduce the colour are kept, so the user's own pick
    // stays where it was; only otherwise does locate compute a new place.
    if (ColorWheel::givesBack(panelColorPosition, panelSlideValue, shown))
        return *this;
    const ColorWheel::Place place = ColorWheel::locate(shown);
    ColorInfo placed = *this;
    placed.panelColorPosition = place.point;
    placed.panelSlideValue = place.brightness;
    return placed;
}
