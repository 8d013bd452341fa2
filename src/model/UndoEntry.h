#pragma once

#include "model/UndoDrawingTarget.h"
#include "model/UndoType.h"

#include <QList>
#include <QString>
#include <QStringList>

// One step of the project history. Entries live in memory only; the fields are named after the keys the
// history has always used, and each kind fills only its own.
struct UndoEntry {
    // A page deleted (kind 2) or imported (kind 6), or a page that was duplicated (kind 3: `page` only).
    struct PageRecord {
        qint64 page = 0;              // "PageKey": its position in its list
        bool fromTemp = false;        // "FromTempKey": a set-aside page
        QStringList laysName;         // "LaysNameKey": undo-folder names of its lays, position 1 first
        QString iconName;             // "IconNameKey": undo-folder base name of its icon and snapshot
        qint64 keyFrameDupCount = 0;  // "KeyFrameDupCountKey": the repeat count of its group

        friend bool operator==(const PageRecord&, const PageRecord&) = default;
    };

    UndoType type = UndoTypePageChange;  // "UndoTypeKey"

    qint64 page = 0;              // "PageKey": kinds 0 (the page before), 4, 7 and 8
    qint64 newPage = 0;           // "NewPageKey": kind 0
    qint64 layPosition = 0;       // "LayPositionKey": kind 7
    UndoDrawingTarget target;     // kind 1: the page and layer position, or the background, drawn on
    QString imageName;            // "ImageNameKey": kind 1, the set-aside lay or background image
    QString iconName;             // "IconNameKey": kind 1, the set-aside icon (and snapshot)
    bool open = false;            // "LayOpenMarkKey" (7), "BackgroundOpenMarkKey" (9): the new visibility
    qint64 keyFrameNewDupCount = 0;  // "KeyFrameNewDupCountKey": kind 8
    qint64 keyFrameDupCount = 0;     // "KeyFrameDupCountKey": kind 8, the count before
    QList<qint64> pagesFrom;      // "PagesFromKey": kind 5, ascending
    bool fromTemp = false;        // "FromTempKey": kind 5
    qint64 pageTo = 0;            // "PageToKey": kind 5, where the moved pages begin now
    bool toTemp = false;          // "ToTempKey": kind 5
    QList<PageRecord> pages;      // kinds 2, 3 and 6

    // The manager's page, the page the desk shows, when the step was made and once it was made: an undo shows
    // the first, a redo the second, so that what they change is in sight.
    qint64 shownBefore = 0;
    qint64 shownAfter = 0;
};
