#pragma once

#include "sharing/AtomFeed.h"
#include "sharing/VideoSortType.h"

#include <QList>
#include <QString>

// What the gallery shows of the service's lists: the community's animations, the local search over what is
// loaded, and the order of a grid.
namespace GalleryFilter {

// The entries, in order, that carry the keyword "peltra" or "animation" exactly, or whose description holds
// "Animation".
QList<AtomFeed::Entry> videoFromPeltra(const QList<AtomFeed::Entry>& entries);
// Every entry whose title, keyword list or description holds `key` (case-sensitive), own uploads first;
// an empty key takes every entry. An entry in both lists is found twice.
QList<AtomFeed::Entry> arrayWithKey(const QList<AtomFeed::Entry>& own, const QList<AtomFeed::Entry>& community,
                                    const QString& key);
// The indices of `entries` in the order a grid places them, first slot first: the largest key first, or
// the list's last entry first without a sort.
QList<int> placementOrder(const QList<AtomFeed::Entry>& entries, VideoSortType sortType);

}  // namespace GalleryFilter
