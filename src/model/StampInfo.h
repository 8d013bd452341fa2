#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// The record of one stamp set, stored as "StampInfo.plist" in the set's folder. A field is absent (empty
// optional) when the record lacks its key or holds something other than a string (or, for the names, a
// list of strings) under it.
struct StampInfo {
    std::optional<QString> stampPosterImageName;     // "StampPosterImageName"
    std::optional<QString> stampThumnailsComponent;  // "StampThumnailsComponent"
    std::optional<QString> stampImagesComponent;     // "StampImagesComponent"
    std::optional<QStringList> stampImageNames;      // "StampImageNames": the picture list, when present
    QVariantMap extra;                               // kept as read, written back unchanged

    // Empty when the value is not a dictionary.
    static std::optional<StampInfo> fromPlist(const QVariant& value);
    QVariantMap toPlist() const;

    friend bool operator==(const StampInfo&, const StampInfo&) = default;
};
