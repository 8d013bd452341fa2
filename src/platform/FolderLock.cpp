/*
 * Opens the folder read-only and retries a non-blocking exclusive flock every kRetryMsec until the
 * deadline. The descriptor stays open only while the lock is held, so the destructor's close is
 * what gives the lock back.
 */
#include "platform/FolderLock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Holders keep the lock for a few system calls: a waiter looks again this often.
constexpr int kRetryMsec = 5;

}  // namespace

FolderLock::FolderLock(const QString& path, int waitMsec)
{
    m_descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_descriptor < 0)
        return;
    const QDeadlineTimer deadline(waitMsec);
    for (;;) {
        if (::flock(m_descriptor, LOCK_EX | LOCK_NB) == 0) {
            m_state = State::Held;
            return;
        }
        // A signal that interrupted the call is retried at once and does not count as a failed
        // attempt.
        if (errno == EINTR)
            continue;
        // Any error other than "held elsewhere" leaves the state Unavailable.
        if (errno != EWOULDBLOCK)
            break;
        if (deadline.hasExpired()) {
            m_state = State::Busy;
            break;
        }
        QThread::msleep(kRetryMsec);
    }
    ::close(m_descriptor);
    m_descriptor = -1;
}

FolderLock::~FolderLock()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}
