/*
 * Implements the sharded lay table. Each name hashes to one fixed shard. Every change draws a new
 * stamp from a process-wide counter, so equal stamps prove two tables share unchanged state.
 */
#include "model/LayTable.h"

#include <QHash>

#include <algorithm>
#include <atomic>

LayTable::LayTable(LayTable&& other) noexcept : m_shards(std::move(other.m_shards)), m_stamp(other.m_stamp)
{
    // Giving the source a fresh stamp stops it from comparing equal to the table it was moved
    // into.
    other.m_stamp = newStamp();
}

LayTable& LayTable::operator=(LayTable&& other) noexcept
{
    m_shards = std::move(other.m_shards);
    m_stamp = other.m_stamp;
    other.m_stamp = newStamp();
    return *this;
}

quint64 LayTable::newStamp()
{
    // Atomic so that tables on different threads never draw the same stamp. The first stamp given
    // is 1, which leaves 0 to default-made tables.
    static std::atomic<quint64> last = 0;
    return ++last;
}

LayTable LayTable::fromMap(const Map& lays)
{
    LayTable table;
    for (auto it = lays.cbegin(); it != lays.cend(); ++it)
        table.insert(it.key(), *it);
    return table;
}

LayTable::Map LayTable::toMap() const
{
    Map lays;
    forEach([&lays](const QString& name, const LayInfo& lay) { lays.insert(name, lay); });
    return lays;
}

qsizetype LayTable::size() const
{
    qsizetype count = 0;
    for (const Map& part : m_shards)
        count += part.size();
    return count;
}

const LayInfo* LayTable::constFind(const QString& name) const
{
    const Map& part = shard(name);
    const auto it = part.constFind(name);
    return it == part.cend() ? nullptr : &*it;
}

LayInfo* LayTable::find(const QString& name)
{
    // The record found may be changed through the pointer.
    Map& part = changing(name);
    // Looked up first: a name with no record leaves a shared shard shared.
    if (!std::as_const(part).contains(name))
        return nullptr;
    // Non-const find on the shard detaches it when it is shared, so writes through the pointer
    // reach only this table.
    return &*part.find(name);
}

void LayTable::clear()
{
    m_stamp = newStamp();
    for (Map& part : m_shards)
        part.clear();
}

QStringList LayTable::keys() const
{
    QStringList names;
    names.reserve(size());
    forEach([&names](const QString& name, const LayInfo&) { names.append(name); });
    // Shards are visited in hash order, so the names are sorted here.
    std::sort(names.begin(), names.end());
    return names;
}

std::size_t LayTable::index(const QString& name)
{
    return qHash(name) % kShards;
}
