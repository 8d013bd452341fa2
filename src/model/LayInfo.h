#pragma once

#include <QList>
#include <QVariantMap>

#include <algorithm>
#include <optional>

// The record of one lay (a layer image shared by the pages that name it) as "Project.plist" stores it.
// Unknown keys travel in `extra`.
struct LayInfo {
    qint64 layPosition = 0;            // "LayPosition": the layer position the lay was made for
    QList<qint64> refPageArray;        // "RefPageArray": the lay's marks, page-list pages that draw it
    std::optional<bool> isLayOpen;     // "isLayOpen": absent = shown
    QVariantMap extra;

    static LayInfo fromPlist(const QVariantMap& plist);
    QVariantMap toPlist() const;

    friend bool operator==(const LayInfo& a, const LayInfo& b)
    {
        // Element by element: Qt 6.4 compares two empty lists of numbers with memcmp on null pointers.
        return a.layPosition == b.layPosition
            && std::equal(a.refPageArray.cbegin(), a.refPageArray.cend(), b.refPageArray.cbegin(), b.refPageArray.cend())
            && a.isLayOpen == b.isLayOpen && a.extra == b.extra;
    }
};
