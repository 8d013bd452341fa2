/*
 * Converts a lay's plist record to and from LayInfo. fromPlist reads the three known keys and
 * keeps every other key in extra. toPlist starts from extra and writes the known keys back over
 * it, so unknown keys survive a round trip.
 */
#include "model/LayInfo.h"

#include "model/PlistValue.h"

namespace {

const QString kLayPositionKey = QStringLiteral("LayPosition");
const QString kRefPageArrayKey = QStringLiteral("RefPageArray");
const QString kIsLayOpenKey = QStringLiteral("isLayOpen");

}  // namespace

LayInfo LayInfo::fromPlist(const QVariantMap& plist)
{
    LayInfo lay;
    lay.layPosition = PlistValue::integerValue(plist.value(kLayPositionKey));
    for (const QVariant& mark : plist.value(kRefPageArrayKey).toList())
        lay.refPageArray.append(PlistValue::integerValue(mark));
    // isLayOpen stays empty when the key is absent, so toPlist leaves the key out again rather
    // than writing a default.
    const auto open = plist.constFind(kIsLayOpenKey);
    if (open != plist.constEnd())
        lay.isLayOpen = PlistValue::boolValue(*open);
    lay.extra = plist;
    for (const QString& key : {kLayPositionKey, kRefPageArrayKey, kIsLayOpenKey})
        lay.extra.remove(key);
    return lay;
}

QVariantMap LayInfo::toPlist() const
{
    QVariantMap plist = extra;
    plist.insert(kLayPositionKey, layPosition);
    QVariantList marks;
    marks.reserve(refPageArray.size());
    for (qint64 mark : refPageArray)
        marks.append(mark);
    plist.insert(kRefPageArrayKey, marks);
    if (isLayOpen)
        plist.insert(kIsLayOpenKey, *isLayOpen);
    return plist;
}
