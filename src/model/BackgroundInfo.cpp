/*
 * Converts a background record to and from its property-list dictionary, and builds the standard
 * record of a user static background. fromPlist takes the known keys out of the dictionary and
 * keeps what is left in `extra`. toPlist writes those leftovers back with the known fields laid
 * over them, so keys this code does not know survive a read and a write.
 */
#include "model/BackgroundInfo.h"

#include "model/BackgroundLibrary.h"
#include "model/PlistValue.h"

namespace {

// The on-disk key names; fromPlist and toPlist must use the same ones or a round trip loses
// fields.
const QString kNameKey = QStringLiteral("BackgroundName");
const QString kFormatKey = QStringLiteral("BackgroundFormat");
const QString kIconFormatKey = QStringLiteral("BackgroundIconFormat");
const QString kCountKey = QStringLiteral("BackgroundCount");
const QString kTypeKey = QStringLiteral("BackgroundType");

}  // namespace

BackgroundInfo BackgroundInfo::userStatic(const QString& name)
{
    BackgroundInfo info;
    info.backgroundName = name;
    // For a name "US42" this gives "US42.png" and "US42Icon.png", with no frame placeholder.
    info.backgroundFormat = name + QStringLiteral(".png");
    info.backgroundIconFormat = name + QStringLiteral("Icon.png");
    info.backgroundCount = 1;
    info.backgroundType = BackgroundLibrary::backgroundTypeWithBackgroundName(name);
    return info;
}

std::optional<BackgroundInfo> BackgroundInfo::fromPlist(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    BackgroundInfo info;
    // `take` removes each known key as it reads it, so `extra` ends up holding only the unknown
    // keys.
    info.extra = value.toMap();
    info.backgroundName = PlistValue::stringValue(info.extra.take(kNameKey));
    info.backgroundFormat = PlistValue::stringValue(info.extra.take(kFormatKey));
    info.backgroundIconFormat = PlistValue::stringValue(info.extra.take(kIconFormatKey));
    info.backgroundCount = PlistValue::integerValue(info.extra.take(kCountKey));
    info.backgroundType = PlistValue::integerValue(info.extra.take(kTypeKey));
    return info;
}

QVariantMap BackgroundInfo::toPlist() const
{
    // Starting from `extra` and inserting the fields afterwards means a known field always
    // overrides any stale copy of its key.
    QVariantMap map = extra;
    map.insert(kNameKey, backgroundName);
    map.insert(kFormatKey, backgroundFormat);
    map.insert(kIconFormatKey, backgroundIconFormat);
    map.insert(kCountKey, backgroundCount);
    map.insert(kTypeKey, backgroundType);
    return map;
}
