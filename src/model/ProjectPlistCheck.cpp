/*
 * Tells which top-level keys of a "Project.plist" that has been read hold the wrong kind of value.
 * It does this with a table that pairs each known key with a predicate, built from small ones: a
 * plain kind, a list whose every entry passes a check, and a dictionary record whose named keys
 * pass their checks. damagedKeys walks the dictionary in its own key order and looks each key up
 * in the table. A key the table does not name is never reported.
 */
#include "model/ProjectPlistCheck.h"

#include "model/PlistValue.h"

#include <algorithm>
#include <functional>

namespace {

using Check = std::function<bool(const QVariant&)>;

// Defers to PlistValue, so the rule that any numeric kind reads as a number lives in one place.
bool isNumber(const QVariant& value)
{
    return PlistValue::isNumber(value);
}

bool isString(const QVariant& value)
{
    return value.typeId() == QMetaType::QString;
}

bool isList(const QVariant& value)
{
    // A list of strings can arrive as either variant type; both are accepted, and toList below
    // reads either one.
    return value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList;
}

bool isListOf(const QVariant& value, const Check& entry)
{
    if (!isList(value))
        return false;
    const QVariantList list = value.toList();
    // all_of is true on an empty list, so an empty list is never damage.
    return std::all_of(list.cbegin(), list.cend(), entry);
}

// A dictionary whose keys named in `checks` hold what their check takes, when present.
bool isRecord(const QVariant& value, const QList<std::pair<const char*, Check>>& checks)
{
    // A key the record lacks passes. A present key of the wrong kind fails the whole record, so
    // one bad page marks all of "ImagesArray" as damaged.
    if (value.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap record = value.toMap();
    return std::all_of(checks.cbegin(), checks.cend(), [&record](const auto& check) {
        const auto it = record.constFind(QLatin1String(check.first));
        return it == record.cend() || check.second(*it);
    });
}

bool isPage(const QVariant& value)
{
    // Keys are compared exactly, so each must be spelled as the files hold it; the static table is
    // built once, on the first call.
    static const QList<std::pair<const char*, Check>> checks = {
        {"LaysArray", [](const QVariant& lays) { return isListOf(lays, isString); }},
        {"IconName", isString},
        {"kFrameInfo", isNumber},
        {"kReapeatNumber", isNumber},
        {"ImageLayOpenMarkKey", isNumber},
    };
    return isRecord(value, checks);
}

bool isLay(const QVariant& value)
{
    static const QList<std::pair<const char*, Check>> checks = {
        {"LayPosition", isNumber},
        {"RefPageArray", [](const QVariant& marks) { return isListOf(marks, isNumber); }},
        {"isLayOpen", isNumber},
    };
    return isRecord(value, checks);
}

bool isLays(const QVariant& value)
{
    // A dictionary whose every value is a lay record. Its keys, the lay names, are not checked,
    // and an empty dictionary passes.
    if (value.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap lays = value.toMap();
    return std::all_of(lays.cbegin(), lays.cend(), isLay);
}

// What each key of "Project.plist" holds, as the program writes it.
const QList<std::pair<const char*, Check>>& keyChecks()
{
    static const QList<std::pair<const char*, Check>> checks = {
        {"AppVersion", isNumber},
        {"FrameLayCount", isNumber},
        {"AnimationSpeed", isNumber},
        {"ImagesArray", [](const QVariant& pages) { return isListOf(pages, isPage); }},
        {"temporarysArray", [](const QVariant& pages) { return isListOf(pages, isPage); }},
        {"LaysDictionary", isLays},
        {"AudioName", isString},
        {"BackgroundName", isString},
        {"BackgroundColor", [](const QVariant& color) { return isListOf(color, isNumber); }},
        {"BackgroundType", isNumber},
        {"Description", isString},
        {"ProjectDataVersion", isNumber},
        {"DataType", isNumber},
        {"isBackgroundOpen", isNumber},
    };
    return checks;
}

}  // namespace

QStringList ProjectPlistCheck::damagedKeys(const QVariantMap& plist)
{
    QStringList damaged;
    for (auto it = plist.cbegin(); it != plist.cend(); ++it) {
        const auto& checks = keyChecks();
        const auto check = std::find_if(checks.cbegin(), checks.cend(),
                                        [&it](const auto& c) { return it.key() == QLatin1String(c.first); });
        // A key with no entry in the table is skipped, not counted as damaged.
        if (check != checks.cend() && !check->second(it.value()))
            damaged.append(it.key());
    }
    return damaged;
}
