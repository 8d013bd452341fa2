#pragma once

#include "model/ArchiveEntryBounds.h"

#include "platform/PropertyList.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// What a project's "Project.plist" can hold, and the one reading of it that holds it to that: a list that
// asks for more (a million pages in a few kilobytes, two million keys) is refused as soon as it passes what
// any project holds, with a sentence that says so, before it costs minutes or gigabytes; texts longer than a
// person reads in a project are read cut.
namespace ProjectPlistBounds {

// The layer panel's page counter is laid out for four digits.
inline constexpr qint64 kMostPages = ArchiveEntryBounds::kLongestAnimationPages;
// The set-aside list's own limit (kMaxTemporaryPages).
inline constexpr qint64 kMostSetAsidePages = 12;
// Every page draws two lays of its own at most; a repeated page shares its key frame's.
inline constexpr qint64 kMostLays = 2 * (kMostPages + kMostSetAsidePages);
// In the program's own form a page takes 13 values with its two names, and each of its lays 8 with its mark:
// 29 a page. Twice that, and a little more, leaves room for the keys a later version may add.
inline constexpr qint64 kMostValues = 64 * (kMostPages + kMostSetAsidePages);
// A description is a note on the project: some four printed pages, far more than its card and its editor
// show at once. Every other text a project holds (lay, icon, background and sound names) is a file name of
// at most 255 characters.
inline constexpr qsizetype kLongestDescription = 10000;

// The bounds the property list itself is read within: 64 MiB, kMostValues, no text beyond the description's.
PropertyList::Bounds parseBounds();

struct Reading {
    std::optional<QVariantMap> plist;
    // Why there is none, for the person: what the list holds beyond what a project can, or what is damaged.
    QString problem;
    bool beyondBounds = false;
    // Texts that were longer than any a project holds, read cut.
    qint64 textsCut = 0;
};

// Reads the list at `path` within the bounds, then holds its pages, set-aside pages and lays to them.
Reading read(const QString& path);
// The sentence for a list whose pages, set-aside pages or lays pass what a project holds; empty when they
// do not.
QString countsBeyondBounds(const QVariantMap& plist);

}  // namespace ProjectPlistBounds
