#pragma once

#include "model/LayInfo.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <array>

// The lays' records by name, kept in shards that share their data apart: a copy (a save's state) costs the
// same for any number of lays, and changing one record while a copy is still read copies only that
// record's shard, not every record. Iteration is in no particular order; keys() and toMap() are sorted.
class LayTable {
public:
    using Map = QMap<QString, LayInfo>;

    LayTable() = default;
    LayTable(const LayTable&) = default;
    LayTable& operator=(const LayTable&) = default;
    // The table moved from is empty, and no longer a copy of the one moved to.
    LayTable(LayTable&& other) noexcept;
    LayTable& operator=(LayTable&& other) noexcept;
    ~LayTable() = default;

    static LayTable fromMap(const Map& lays);
    Map toMap() const;

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    bool contains(const QString& name) const { return shard(name).contains(name); }
    // Null when there is no record of the name. The mutable form copies the record's shard when shared.
    const LayInfo* constFind(const QString& name) const;
    LayInfo* find(const QString& name);
    void insert(const QString& name, const LayInfo& lay) { changing(name).insert(name, lay); }
    void remove(const QString& name) { changing(name).remove(name); }
    LayInfo take(const QString& name) { return changing(name).take(name); }
    void clear();
    QStringList keys() const;

    // A copy not changed since, and its original, compare at once (a quit compares the tables of thousands of
    // projects with those stored); other tables shard by shard, shared shards at once.
    friend bool operator==(const LayTable& a, const LayTable& b)
    {
        return a.m_stamp == b.m_stamp || a.m_shards == b.m_shards;
    }

    template <typename Visit>  // Visit(const QString& name, const LayInfo& lay)
    void forEach(Visit visit) const
    {
        for (const Map& part : m_shards) {
            for (auto it = part.cbegin(); it != part.cend(); ++it)
                visit(it.key(), *it);
        }
    }
    template <typename Visit>  // Visit(LayInfo& lay)
    void forEachRecord(Visit visit)
    {
        m_stamp = newStamp();
        for (Map& part : m_shards) {
            for (LayInfo& lay : part)
                visit(lay);
        }
    }


private:
    static constexpr std::size_t kShards = 128;

    // The shard of the name, about to change.
    Map& changing(const QString& name)
    {
        m_stamp = newStamp();
        return m_shards[index(name)];
    }
    const Map& shard(const QString& name) const { return m_shards[index(name)]; }
    static std::size_t index(const QString& name);
    // Never given twice in a process.
    static quint64 newStamp();

    std::array<Map, kShards> m_shards;
    // Shared by a table and its copies until either changes: whatever changes a table gives it a new one. The
    // empty tables made empty share 0.
    quint64 m_stamp = 0;
};
