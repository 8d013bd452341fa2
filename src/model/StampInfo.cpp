/*
 * Converts a stamp set's property-list dictionary into a StampInfo and back. fromPlist copies the
 * dictionary into extra, then takes each known key out of it, but only when the key's value has
 * the expected type. What is left in extra is every other key, plus any known key that held the
 * wrong type. toPlist starts from extra and puts back only the fields that are present, so reading
 * and then writing a record keeps keys this code does not know.
 */
#include "model/StampInfo.h"

namespace {

const QString kPosterKey = QStringLiteral("StampPosterImageName");
const QString kThumbnailsKey = QStringLiteral("StampThumnailsComponent");
const QString kImagesKey = QStringLiteral("StampImagesComponent");
const QString kImageNamesKey = QStringLiteral("StampImageNames");

// Takes a string field out of the record; a value of another kind stays among the unknown keys.
std::optional<QString> takeString(QVariantMap& map, const QString& key)
{
    const auto found = map.constFind(key);
    if (found == map.constEnd() || found->typeId() != QMetaType::QString)
        return std::nullopt;
    return map.take(key).toString();
}

// Accepts only a list whose entries are all strings. One non-string entry, for example ["a.png",
// 3], answers empty and leaves the whole key in the map, so it is written back untouched.
std::optional<QStringList> takeNames(QVariantMap& map, const QString& key)
{
    const auto found = map.constFind(key);
    if (found == map.constEnd() || found->typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList names;
    for (const QVariant& entry : found->toList()) {
        if (entry.typeId() != QMetaType::QString)
            return std::nullopt;
        names.append(entry.toString());
    }
    // The key is removed only after every entry has passed, so a rejected list is never half
    // taken.
    map.remove(key);
    return names;
}

}  // namespace

std::optional<StampInfo> StampInfo::fromPlist(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    StampInfo info;
    info.extra = value.toMap();
    info.stampPosterImageName = takeString(info.extra, kPosterKey);
    info.stampThumnailsComponent = takeString(info.extra, kThumbnailsKey);
    info.stampImagesComponent = takeString(info.extra, kImagesKey);
    info.stampImageNames = takeNames(info.extra, kImageNamesKey);
    return info;
}

QVariantMap StampInfo::toPlist() const
{
    QVariantMap map = extra;
    if (stampPosterImageName)
        map.insert(kPosterKey, *stampPosterImageName);
    if (stampThumnailsComponent)
        map.insert(kThumbnailsKey, *stampThumnailsComponent);
    if (stampImagesComponent)
        map.insert(kImagesKey, *stampImagesComponent);
    // Each name goes back as a QVariant string, matching the list shape that takeNames accepts on
    // the next read.
    if (stampImageNames) {
        QVariantList names;
        for (const QString& name : *stampImageNames)
            names.append(name);
        map.insert(kImageNamesKey, names);
    }
    return map;
}
