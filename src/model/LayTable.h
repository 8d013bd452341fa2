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

    static LayTable fromMap(const Map& lays);
    Map toMap() const;

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    bool contains(const QString& name) const { return shard(name).contains(name); }
    // Null when there is no record of the name. The mutable form copies the record's shard when shared.
    const LayInfo* constFind(const QString& name) const;
    LayInfo* find(const QString& name);
    void insert(const QString& name, const LayInfo& lay) { shard(name).insert(name, lay); }
    void remove(const QString& name) { shard(name).remove(name); }
    LayInfo take(const QString& name) { return shard(name).take(name); }
    void clear();
    QStringList keys() const;

    // Shards shared between the two tables compare at once.
    friend bool operator==(const LayTable&, const LayTable&) = default;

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
        for (Map& part : m_shards) {
            for (LayInfo& lay : part)
                visit(lay);
        }
    }


private:
    static constexpr std::size_t kShards = 128;

    Map& shard(const QString& name) { return m_shards[index(name)]; }
    const Map& shard(const QString& name) const { return m_shards[index(name)]; }
    static std::size_t index(const QString& name);

    std::array<Map, kShards> m_shards;
};
