#pragma once

#include "platform/SerialQueue.h"

#include <QFuture>
#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <array>
#include <atomic>
#include <functional>
#include <optional>

// Reads the pictures of a page change that are only looked at (the other layer, the background frame, the
// layer panel's thumbnails, the onion skin) on one worker, and hands each to the main thread. Every view is
// a slot; a newer load of a slot supersedes the older ones, whose pictures are then dropped unread or
// undelivered, so the views end on the last page asked for however quickly pages change. The edited layer
// is read on a worker of its own, so that a wait for it never waits behind these.
class PageImageLoader : public QObject {
    Q_OBJECT

public:
    enum Slot : int {
        OtherLay,
        BackgroundFrame,
        BackgroundRow,
        ForegroundRow,
        MiddleGroundRow,
        BackFrame,
        NextFrame,
        SlotCount,
    };
    // Per slot: nothing (the view keeps what it shows), or the file to read; an empty path or a file that
    // cannot be read hands over a null picture, which empties the view.
    using Request = std::array<std::optional<QString>, SlotCount>;
    // Runs on the main thread with each picture that is still the newest of its slot.
    using Deliver = std::function<void(Slot, const QImage&)>;

    explicit PageImageLoader(Deliver deliver, QObject* parent = nullptr);
    // Drops what is pending and waits for the worker.
    ~PageImageLoader() override;

    // Runs on the worker before the onion skin's page snapshots are read, and names them there: a store still
    // under way rewrites them, and a redraw of a page's images gives them a new name.
    using NameSnapshots = std::function<void(Request&)>;
    // Main thread only.
    void load(const Request& request, const NameSnapshots& nameSnapshots = {});
    // The picture in the layer file `path`, or a cleared layer when there is none; cancelling the future
    // skips a read not yet begun.
    QFuture<QImage> readLay(const QString& path);
    // The view of `slot` was just given a newer picture than any pending read can bring (a stored change):
    // what is pending for it is dropped. Main thread only.
    void supersede(Slot slot);

private:
    Deliver m_deliver;
    quint64 m_lastGeneration = 0;
    // The newest generation of each slot, read by the worker to skip superseded reads.
    std::array<std::atomic<quint64>, SlotCount> m_latest{};
    SerialQueue m_queue;
    // One thread, so that a turn that supersedes a read does not start another beside it.
    QThreadPool m_layReads;
};
