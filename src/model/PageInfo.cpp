#include "model/PageInfo.h"

#include "model/PlistValue.h"

namespace {

const QString kLaysArrayKey = QStringLiteral("LaysArray");
const QString kIconNameKey = QStringLiteral("IconName");
const QString kFrameInfoKey = QStringLiteral("kFrameInfo");
const QString kRepeatNumberKey = QStringLiteral("kReapeatNumber");
const QString kLayOpenMarkKey = QStringLiteral("ImageLayOpenMarkKey");

// A key of the wrong kind reads as absent: the project's repair then gives it its default.
std::optional<qint64> optionalInteger(const QVariantMap& plist, const QString& key)
{
    const auto it = plist.constFind(key);
    if (it == plist.constEnd() || !PlistValue::isNumber(*it))
        return std::nullopt;
    return PlistValue::integerValue(*it);
}

}  // namespace

PageInfo PageInfo::fromPlist(const QVariantMap& plist)
{
    PageInfo page;
    // A name of the wrong kind becomes an empty one, which the project replaces by a fresh lay.
    for (const QVariant& name : plist.value(kLaysArrayKey).toList())
        page.laysArray.append(PlistValue::stringValue(name));
    page.iconName = PlistValue::stringValue(plist.value(kIconNameKey));
    page.frameInfo = optionalInteger(plist, kFrameInfoKey);
    page.repeatNumber = optionalInteger(plist, kRepeatNumberKey);
    page.layOpenMark = optionalInteger(plist, kLayOpenMarkKey);
    page.extra = plist;
    for (const QString& key : {kLaysArrayKey, kIconNameKey, kFrameInfoKey, kRepeatNumberKey, kLayOpenMarkKey})
        page.extra.remove(key);
    return page;
}

QVariantMap PageInfo::toPlist() const
{
    QVariantMap plist = extra;
    QVariantList lays;
    lays.reserve(laysArray.size());
    for (const QString& name : laysArray)
        lays.append(name);
    plist.insert(kLaysArrayKey, lays);
    plist.insert(kIconNameKey, iconName);
    if (frameInfo)
        plist.insert(kFrameInfoKey, *frameInfo);
    if (repeatNumber)
        plist.insert(kRepeatNumberKey, *repeatNumber);
    if (layOpenMark)
        plist.insert(kLayOpenMarkKey, *layOpenMark);
    return plist;
}
