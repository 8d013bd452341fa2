#pragma once

#include "platform/PooledQueue.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>

// Reads the player's images on a queue of its own, whose jobs run on the few threads every player shares: a list
// of thousands of cards, each with its player, keeps as many threads as one card. Each slot (background, page)
// keeps only its newest request: a request still queued when a newer one arrives is skipped, and a result that
// arrives after a newer request is dropped by the receiver, which compares generations. Pictures read ahead
// (the page after the one shown) are kept in a small cache and handed out at once when asked for.
class PlayImageLoader {
public:
    enum Slot { Background = 0, Page = 1 };
    // Called on the context's thread with the slot, the request's generation and the image (null for a
    // missing or unreadable file).
    using Delivery = std::function<void(Slot, quint64, const QImage&)>;

    // The most threads the players' reads ever take, however many players there are.
    static constexpr int kMaxThreads = 2;

    PlayImageLoader(QObject* context, Delivery deliver);
    // Drops the reads still queued, then waits for the one under way.
    ~PlayImageLoader();
    PlayImageLoader(const PlayImageLoader&) = delete;
    PlayImageLoader& operator=(const PlayImageLoader&) = delete;

    // Asks for a picture from the context's thread and answers the request's generation. A picture read
    // ahead, and an empty path (a null image), are delivered before this returns; others are queued.
    quint64 request(Slot slot, const QString& path);
    // Drops the slot's request still queued or under way: its picture, when read, is not delivered.
    void forget(Slot slot) { ++m_latest[slot]; }
    // Reads a picture of the slot's kind into the cache unless it is there already.
    void prefetch(const QString& path, Slot slot = Page);
    // Forgets the pictures read ahead (their files may have been rewritten since).
    void clearCache();
    // Runs `wait` on the worker ahead of every read asked for after this call, which then sees the files it
    // waited for; nothing for an empty one.
    void waitBeforeReads(std::function<void()> wait);
    quint64 latest(Slot slot) const { return m_latest[slot].load(); }
    // Waits until every request made so far has been read and its result posted to the context.
    void waitForIdle();

private:
    QImage cached(const QString& path) const;

    QPointer<QObject> m_context;
    Delivery m_deliver;
    std::array<std::atomic<quint64>, 2> m_latest{};
    mutable std::mutex m_cacheMutex;
    std::atomic<quint64> m_epoch{0};
    std::deque<std::pair<QString, QImage>> m_cache;
    PooledQueue m_queue;
};
