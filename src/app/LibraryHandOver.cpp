#include "app/LibraryHandOver.h"

#include "app/DocumentOpenRouter.h"
#include "app/LibraryLock.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {

// A holder writes its address right after it takes the lock: the start looks again this often meanwhile.
constexpr int kLookAgainMsec = 20;

}  // namespace

LibraryHandOver::Outcome LibraryHandOver::toHolder(LibraryLock& lock, const QStringList& files, QStringList* left,
                                                   int addressWaitMsec)
{
    const QDeadlineTimer deadline(addressWaitMsec);
    QStringList notTaken = files;
    Outcome outcome = Outcome::NotHandedOver;
    for (;;) {
        // An address read before the holder replaced it names a socket nobody answers on any more: the next
        // look finds the holder's own.
        if (const QString address = lock.holderAddress(); !address.isEmpty()) {
            QStringList unanswered;
            if (DocumentOpenRouter(address).handOver(notTaken, &unanswered)) {
                notTaken.clear();
                outcome = Outcome::HandedOver;
                break;
            }
            notTaken = unanswered;
        }
        // A holder that quit meanwhile (it takes no files once its way out has begun) leaves the library to
        // this start.
        if (lock.take(0) == LibraryLock::State::Held) {
            outcome = Outcome::Held;
            break;
        }
        if (deadline.hasExpired())
            break;
        QThread::msleep(kLookAgainMsec);
    }
    if (left)
        *left = notTaken;
    return outcome;
}
