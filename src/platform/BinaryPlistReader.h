#pragma once

#include "platform/PropertyList.h"

#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <optional>
#include <unordered_map>

// The binary form of a property list ("bplist00"), read straight into QVariants and held to the list's bounds
// as it goes: an object shared by many references is read once and counted once for each of them, so a few
// hundred bytes that stand for millions of values are refused at the bound, after as much work as the bound
// allows. libplist 2.2's reader took a process down on a dictionary key holding a NUL (an assertion), dropped
// lone surrogates, read 16-byte integers as their low half (-1 as 2^64 - 1), and copied a shared object out
// once for every reference before anything could be counted.
//
// It reads what the reference readers (libplist, Python's plistlib) read, to the same values, and refuses
// what both refuse. Where they differ, or where a value has no form here, this reader keeps to one rule,
// written beside each kind in the reader:
// - null and fill objects are refused (libplist refuses them; plistlib reads None and empty data, which no
//   XML list can hold);
// - a set reads as an array, as libplist reads it (plistlib refuses sets);
// - dictionary keys must be texts, as in the XML form and in libplist (plistlib takes any value as a key);
// - a text holding a NUL is refused: no XML list can hold one, and the next write would cut the text there;
// - 16-byte integers read as plistlib reads them, signed, and one beyond the 64-bit ranges is refused;
// - a UID reads as its XML spelling, a one-key dictionary {"CF$UID": n}, and counts as one: three values
//   and one level of depth;
// - an object that would run on into the trailer (a text longer than the units left, a dictionary with fewer
//   references than two for each entry) is refused, as libplist refuses it (plistlib reads the trailer's bytes
//   as the rest of it).
class BinaryPlistReader {
public:
    explicit BinaryPlistReader(const PropertyList::Bounds& bounds) : m_bounds(bounds) {}

    static bool isBinary(QByteArrayView data) { return data.startsWith("bplist00"); }

    std::optional<QVariant> read(QByteArrayView data, PropertyList::Report* report);

private:
    // An object read once, for every further reference to it: what it holds once copied out.
    struct Object {
        bool reading = true;  // still being read: a reference to it now is a cycle
        QVariant value;
        qint64 values = 0;
        int height = 0;  // containers from it down to its deepest leaf, itself included
        qint64 textsCut = 0;
    };
    // A count that follows a marker: its low four bits, or an integer object after it. Empty past the end.
    struct Count {
        quint64 value = 0;
        quint64 start = 0;  // where what it counts begins
    };

    bool fail(const QString& error, bool beyondBounds = false);
    quint64 number(quint64 at, int size) const;
    std::optional<Count> count(quint64 offset) const;
    // Reads object `index` below `depth` open containers; empty on a fault (reported).
    const Object* object(quint64 index, int depth);
    bool readScalar(quint64 offset, Object& into);
    bool readText(quint64 offset, bool utf16, Object& into);
    bool readContainer(quint64 offset, bool dictionary, int depth, Object& into);
    bool countValues(qint64 values);

    PropertyList::Bounds m_bounds;
    PropertyList::Report* m_report = nullptr;
    QByteArrayView m_data;
    int m_offsetSize = 0;
    int m_refSize = 0;
    quint64 m_count = 0;
    quint64 m_table = 0;
    quint64 m_end = 0;
    qint64 m_values = 0;
    qint64 m_textsCut = 0;
    // Only the objects reached: each one reached costs at least a value, so the bound on values bounds this.
    // A node map, so that an object stays where it is while the objects below it are read.
    std::unordered_map<quint64, Object> m_objects;
};
