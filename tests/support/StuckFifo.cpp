/*
 * Makes a FIFO with mode 0600, and only if that works starts a stand-by thread that waits on
 * m_finished for up to msec. The destructor sets m_done under the mutex, wakes the thread and
 * joins it, so the thread never outlives the object.
 */
#include "support/StuckFifo.h"

#include <QFile>

#include <chrono>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

StuckFifo::StuckFifo(QString path, int msec) : m_path(std::move(path))
{
    const QByteArray encoded = QFile::encodeName(m_path);
    // mkfifo fails when the path already exists; then no thread starts and isMade() answers false.
    m_made = ::mkfifo(encoded.constData(), 0600) == 0;
    if (!m_made)
        return;
    m_standBy = std::thread([this, encoded, msec] {
        std::unique_lock lock(m_mutex);
        // The predicate also covers a notify sent before the wait began; true means the destructor
        // asked the thread to stop.
        if (m_finished.wait_for(lock, std::chrono::milliseconds(msec), [this] { return m_done; }))
            return;
        // Succeeds only while a reader waits in its open; the reader then reads the end of the file.
        const int writer = ::open(encoded.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) {
            m_released = true;
            ::close(writer);
        }
    });
}

StuckFifo::~StuckFifo()
{
    {
        const std::lock_guard lock(m_mutex);
        // Set under the mutex, so the thread cannot check m_done and then miss the notify.
        m_done = true;
    }
    m_finished.notify_all();
    if (m_standBy.joinable())
        m_standBy.join();
}
