/*
 * Converts one brush record to and from a plist dictionary: fromPlist takes the size and opacity
 * keys out of a copy of the dictionary and leaves every other key in `extra`, and toPlist writes
 * both keys back on top of it.
 */
#include "model/BrushInfo.h"

#include "model/PlistValue.h"

#include <limits>

namespace {
const QString kSizeKey = QStringLiteral("BrushSizeKey");
const QString kOpacityKey = QStringLiteral("BrushOpacityKey");
}  // namespace

BrushInfo BrushInfo::fromPlist(const QVariant& value)
{
    BrushInfo info;
    if (value.typeId() != QMetaType::QVariantMap)
        return info;
    info.extra = value.toMap();
    const QVariant size = info.extra.take(kSizeKey);
    const QVariant opacity = info.extra.take(kOpacityKey);
    // A negative size, or one beyond int's range, keeps the default instead of being cut down; for
    // example, a stored 5000000000 leaves the size at 32.
    const qint64 storedSize = PlistValue::integerValue(size);
    if (PlistValue::isNumber(size) && storedSize >= 0 && storedSize <= std::numeric_limits<int>::max())
        info.size = int(storedSize);
    if (PlistValue::isNumber(opacity))
        info.opacity = PlistValue::doubleValue(opacity);
    return info;
}

QVariantMap BrushInfo::toPlist() const
{
    QVariantMap map = extra;
    map.insert(kSizeKey, qint64(size));
    map.insert(kOpacityKey, opacity);
    return map;
}
