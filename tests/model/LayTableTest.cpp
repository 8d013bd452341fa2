/*
 * Checks that LayTable behaves as the ordered map it is built from and turns back into: size,
 * sorted keys, lookups that give null for a missing name, take, insert, remove, visits to each
 * record, and clear. It also checks that a copy keeps its own records while the original changes.
 * Equality must follow the records once either side changes, including a change that puts a record
 * back exactly as it was.
 */
#include "model/LayTable.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Sets only the position and the marks; every other field keeps LayInfo's default.
LayInfo layAt(qint64 position, QList<qint64> marks = {})
{
    LayInfo lay;
    lay.layPosition = position;
    lay.refPageArray = std::move(marks);
    return lay;
}

// Names as the program issues them, enough that every shard holds several.
LayTable::Map manyLays()
{
    LayTable::Map lays;
    for (int i = 0; i < 2000; ++i)
        lays.insert(QStringLiteral("2026121409%1").arg(i, 7, 10, QLatin1Char('0')), layAt(1 + i % 2, {i}));
    return lays;
}

TEST(LayTable, HoldsWhatAMapHoldsAndListsItSorted)
{
    const LayTable::Map lays = manyLays();
    LayTable table = LayTable::fromMap(lays);
    EXPECT_EQ(table.size(), lays.size());
    EXPECT_EQ(table.toMap(), lays);
    // keys() must come out in the map's sorted order.
    EXPECT_EQ(table.keys(), lays.keys());

    const QString first = lays.firstKey();
    ASSERT_NE(table.constFind(first), nullptr);
    EXPECT_EQ(*table.constFind(first), lays.first());
    EXPECT_EQ(table.find(QStringLiteral("none")), nullptr);
    EXPECT_FALSE(table.contains(QStringLiteral("none")));

    const LayInfo taken = table.take(first);
    EXPECT_EQ(taken, lays.first());
    table.insert(QStringLiteral("renamed"), taken);
    table.remove(lays.lastKey());
    LayTable::Map expected = lays;
    expected.remove(first);
    expected.remove(lays.lastKey());
    expected.insert(QStringLiteral("renamed"), taken);
    EXPECT_EQ(table.toMap(), expected);

    // forEachRecord changes records in place; forEach then sees each one emptied and visits 2000 -
    // 2 + 1 = 1999 of them.
    table.forEachRecord([](LayInfo& lay) { lay.refPageArray.clear(); });
    qsizetype visited = 0;
    table.forEach([&visited](const QString&, const LayInfo& lay) {
        ++visited;
        EXPECT_TRUE(lay.refPageArray.isEmpty());
    });
    EXPECT_EQ(visited, expected.size());
    table.clear();
    EXPECT_TRUE(table.isEmpty());
}

// A save reads a copy while the window changes the table: each side keeps its own records.
TEST(LayTable, ACopyKeepsItsRecordsWhileTheOriginalChanges)
{
    const LayTable::Map lays = manyLays();
    LayTable live = LayTable::fromMap(lays);
    // The copy is made before any change; writes through live's find pointers must not reach it.
    const LayTable saved = live;

    const QString name = lays.keys().at(7);
    live.find(name)->isLayOpen = false;
    live.find(name)->refPageArray.append(99);
    live.insert(QStringLiteral("fresh"), layAt(2));
    live.remove(lays.firstKey());

    EXPECT_EQ(saved.toMap(), lays);
    EXPECT_EQ(live.constFind(name)->isLayOpen, false);
    // Record 7 started with marks {7} from manyLays; appending 99 gives {7, 99}.
    EXPECT_EQ(live.constFind(name)->refPageArray, (QList<qint64>{7, 99}));
    EXPECT_TRUE(live.contains(QStringLiteral("fresh")));
    EXPECT_FALSE(live.contains(lays.firstKey()));
}

// A table and its copy compare equal until either changes, by whatever change; then they compare by their records.
TEST(LayTable, ACopyComparesEqualUntilEitherChanges)
{
    const LayTable::Map lays = manyLays();
    const QString name = lays.keys().at(3);
    struct Case {
        const char* name;
        std::function<void(LayTable&)> change;
        bool sameRecords;
    };
    // Putting a record back unchanged still counts as a change, but the records stay the same, so
    // the tables compare equal; every other change leaves them unequal.
    const Case cases[] = {
        {"a record changed through find", [&](LayTable& t) { t.find(name)->layPosition = 9; }, false},
        {"a record's marks changed through find", [&](LayTable& t) { t.find(name)->refPageArray.append(5); }, false},
        {"a record inserted", [](LayTable& t) { t.insert(QStringLiteral("fresh"), layAt(1)); }, false},
        {"a record put back as it was", [&](LayTable& t) { t.insert(name, *t.constFind(name)); }, true},
        {"a record removed", [&](LayTable& t) { t.remove(name); }, false},
        {"a record taken", [&](LayTable& t) { t.take(name); }, false},
        {"every record changed", [](LayTable& t) { t.forEachRecord([](LayInfo& lay) { lay.isLayOpen = true; }); }, false},
        {"emptied", [](LayTable& t) { t.clear(); }, false},
        {"moved away", [](LayTable& t) { const LayTable elsewhere = std::move(t); }, false},
        {"moved onto", [](LayTable& t) { t = LayTable::fromMap({{QStringLiteral("other"), layAt(2)}}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool original : {true, false}) {
            SCOPED_TRACE(original ? "the original changed" : "the copy changed");
            LayTable live = LayTable::fromMap(lays);
            LayTable saved = live;
            EXPECT_TRUE(live == saved);
            // Only one side changes, each side in turn, and equality must agree with comparing the
            // two maps.
            c.change(original ? live : saved);
            EXPECT_EQ(live == saved, c.sameRecords);
            EXPECT_EQ(live == saved, live.toMap() == saved.toMap());
        }
    }
    // Tables made apart with the same records are equal too.
    EXPECT_TRUE(LayTable::fromMap(lays) == LayTable::fromMap(lays));
    // A table made by default equals one built from an empty map.
    EXPECT_TRUE(LayTable() == LayTable::fromMap({}));
}

}  // namespace
