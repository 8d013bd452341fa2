#include "app/LibraryLock.h"

#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// What a hand-over address can be: a socket path, never more than a line.
constexpr qint64 kLongestAddress = 4096;

QString quotedList(const QStringList& paths)
{
    QStringList quoted;
    for (const QString& path : paths)
        quoted << QStringLiteral("\u201c%1\u201d").arg(QDir::toNativeSeparators(path));
    return quoted.join(QStringLiteral(", "));
}

}  // namespace

LibraryLock::LibraryLock(const QString& libraryDir)
    : m_libraryDir(libraryDir)
    , m_lockPath(QDir(libraryDir).filePath(QStringLiteral("Peltra.lock")))
    , m_addressPath(QDir(libraryDir).filePath(QStringLiteral("Peltra.lock.address")))
{
}

LibraryLock::~LibraryLock()
{
    if (!m_held)
        return;
    // While the lock is still held: the next holder's address is never the one removed.
    QFile::remove(m_addressPath);
    // The lock file stays: a start that opened it a moment ago waits on this very file, and a file made anew
    // in its place would let it and a third start both hold the library.
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

LibraryLock::State LibraryLock::take(int waitMsec)
{
    if (m_held)
        return State::Held;
    // Held only while the lock file is opened (and what stands at its name mended), by whoever starts here.
    auto folder = std::make_unique<FolderLock>(m_libraryDir, waitMsec);
    if (folder->state() == FolderLock::State::Unavailable)
        return State::Unavailable;
    // Past the wait: a holder that could make no lock file keeps the folder's lock for its whole run.
    if (folder->state() == FolderLock::State::Busy)
        return State::InUse;
    const int descriptor = openLockFile();
    if (descriptor >= 0) {
        int taken = 0;
        while ((taken = ::flock(descriptor, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (taken == 0) {
            m_descriptor = descriptor;
        } else {
            const bool inUse = errno == EWOULDBLOCK;
            ::close(descriptor);
            if (inUse)
                return State::InUse;
        }
    }
    if (m_descriptor < 0)
        m_folderLock = std::move(folder);
    m_held = true;
    // An address left by a holder that was killed names a socket nobody answers on, or soon someone else's.
    QFile::remove(m_addressPath);
    return State::Held;
}

int LibraryLock::openLockFile() const
{
    const QByteArray path = QFile::encodeName(m_lockPath);
    // A link (dangling or not), a FIFO, a socket or a device at the name is none of ours: it is removed and a
    // file made in its place. A link is never followed, wherever it points. A folder at the name is locked as
    // it is, whatever it holds.
    struct stat status = {};
    if (::lstat(path.constData(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
        ::unlink(path.constData());
    constexpr int kFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int descriptor = ::open(path.constData(), kFlags);
    if (descriptor < 0 && errno == ENOENT)
        descriptor = ::open(path.constData(), kFlags | O_CREAT, S_IRUSR | S_IWUSR);
    if (descriptor < 0)
        return -1;
    if (::fstat(descriptor, &status) != 0 || (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

void LibraryLock::publishAddress(const QString& address)
{
    if (!m_held)
        return;
    if (address.isEmpty() || !AtomicFile::write(m_addressPath, QFile::encodeName(address)))
        QFile::remove(m_addressPath);
}

QString LibraryLock::holderAddress() const
{
    // Read without waiting whatever stands there: a FIFO at the name would hold the start for ever.
    const std::optional<QByteArray> address = RegularFile::readAll(m_addressPath, kLongestAddress);
    return address ? QFile::decodeName(address->trimmed()) : QString();
}

QString LibraryLock::inUseMessage(const QStringList& notOpened) const
{
    const QString library = QDir::toNativeSeparators(m_libraryDir);
    if (notOpened.isEmpty()) {
        return QStringLiteral("The Peltra library in \u201c%1\u201d is in use by another Peltra, which did not "
                              "answer. Quit that one and start again; nothing of the library was changed.")
            .arg(library);
    }
    return QStringLiteral("The Peltra library in \u201c%1\u201d is in use by another Peltra, which did not take "
                          "%2. Open %3 in that one, or quit it and start again; nothing of the library was changed.")
        .arg(library, quotedList(notOpened), notOpened.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"));
}
