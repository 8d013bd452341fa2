#include "app/LibraryHandOver.h"

#include "app/DocumentOpenRouter.h"
#include "app/LibraryLock.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {

// A holder writes its address right after it takes the lock: the start looks again this often meanwhile.
constexpr int kLookAgainMsec = 20;

}  // namespace

bool LibraryHandOver::toHolder(const LibraryLock& lock, const QStringList& files, QStringList* notOpened,
                               int addressWaitMsec)
{
    const QDeadlineTimer deadline(addressWaitMsec);
    QStringList left = files;
    for (;;) {
        // An address read before the holder replaced it names a socket nobody answers on any more: the next
        // look finds the holder's own.
        if (const QString address = lock.holderAddress(); !address.isEmpty()) {
            QStringList notTaken;
            if (DocumentOpenRouter(address).handOver(left, &notTaken))
                return true;
            left = notTaken;
        }
        if (deadline.hasExpired())
            break;
        QThread::msleep(kLookAgainMsec);
    }
    if (notOpened)
        *notOpened = left;
    return false;
}
