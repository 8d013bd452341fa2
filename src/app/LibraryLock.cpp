#include "app/LibraryLock.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>

namespace {

// What a hand-over address can be: a socket path, never more than a line.
constexpr qint64 kLongestAddress = 4096;

}  // namespace

LibraryLock::LibraryLock(const QString& libraryDir)
    : m_libraryDir(libraryDir)
    , m_lockPath(QDir(libraryDir).filePath(QStringLiteral("Peltra.lock")))
    , m_addressPath(QDir(libraryDir).filePath(QStringLiteral("Peltra.lock.address")))
    , m_lock(m_lockPath)
{
    // A lock is stale only when the program that wrote it is gone, however long it has been held: a program
    // left running for days still holds its library.
    m_lock.setStaleLockTime(0);
}

LibraryLock::~LibraryLock()
{
    if (!m_held)
        return;
    QFile::remove(m_addressPath);
    m_lock.unlock();
}

LibraryLock::State LibraryLock::take(const QString& address)
{
    if (m_held)
        return State::Held;
    if (!m_lock.tryLock(0))
        return m_lock.error() == QLockFile::LockFailedError ? State::InUse : State::Unavailable;
    m_held = true;
    // A start that meets the lock reads where to hand its files; without it, that start only says that the
    // library is in use.
    if (address.isEmpty() || !AtomicFile::write(m_addressPath, QFile::encodeName(address)))
        QFile::remove(m_addressPath);
    return State::Held;
}

QString LibraryLock::holderAddress() const
{
    QFile file(m_addressPath);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLongestAddress)
        return {};
    return QFile::decodeName(file.readAll().trimmed());
}

qint64 LibraryLock::holderPid() const
{
    qint64 pid = 0;
    QString host;
    QString application;
    return m_lock.getLockInfo(&pid, &host, &application) ? pid : 0;
}

QString LibraryLock::holderHost() const
{
    qint64 pid = 0;
    QString host;
    QString application;
    return m_lock.getLockInfo(&pid, &host, &application) ? host : QString();
}

QString LibraryLock::inUseMessage() const
{
    const qint64 pid = holderPid();
    const QString host = holderHost();
    const QString holder = pid > 0 ? QStringLiteral(" (process %1%2)").arg(pid).arg(host.isEmpty() ? QString() : QStringLiteral(" on ") + host)
                                   : QString();
    return QStringLiteral("The Peltra library in \u201c%1\u201d is in use by another Peltra%2. Quit that one, or open "
                          "your files in it; nothing of the library was changed. If no other Peltra runs, remove "
                          "\u201c%3\u201d and start again.")
        .arg(QDir::toNativeSeparators(m_libraryDir), holder, QDir::toNativeSeparators(m_lockPath));
}
