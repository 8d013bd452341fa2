#pragma once

#include <QVariantMap>

#include <optional>

// Where the editor's current page goes when the frame manager has changed the pages ("PicManagerUpdateInfo"
// of a "PicManagerDidUpdateNotification"): it follows the page it showed through deletions, duplications,
// moves (-1 standing for the set-aside list) and repeat-count changes, and a page opened from its thumbnail
// is shown. Numbers are read as 32-bit integers.
namespace PicManagerUpdateMath {

enum PicManagerUpdateType {
    PicManagerUpdateTypeDelete = 0,
    PicManagerUpdateTypeDuplicate = 1,
    PicManagerUpdateTypeMove = 2,
    PicManagerUpdateTypeOpen = 3,
    PicManagerUpdateTypeInsert = 4,
    PicManagerUpdateTypeRepeatCount = 5,
};

struct PageChange {
    qint64 page = 1;                    // the current page after the change, before it is clamped
    std::optional<qint64> openedPage;   // a page to open, recorded as a page change
    // Only the pages' order changed: every layer file still holds the drawing it held, so a layer the editor
    // already shows needs no reading again.
    bool drawingsKept = false;
};

// `current` is the page shown when the notice came, `countBefore` the editor's page count until then and
// `countAfter` the project's page count now.
PageChange pageAfterUpdate(const QVariantMap& info, qint64 current, qint64 countBefore, qint64 countAfter);

}  // namespace PicManagerUpdateMath
