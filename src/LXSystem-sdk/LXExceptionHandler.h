#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

// Crash capture. A fatal signal (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) or an exception that reaches the
// top of any thread writes a crash record to a file opened in advance, using only async-signal-safe calls,
// and the signal is then raised again with the action it had before capture was armed (the default one in
// the application), so core dumps and the exit status stay what they would be without it. The next launch
// turns the records into crash-log entries for upload.
class LXExceptionHandler {
public:
    // Where a crash writes its record, in the Library folder.
    static constexpr const char* kPendingFileName = "bugReport.pending";

    // What one crash left in the pending file.
    struct PendingCrash {
        qint64 time = 0;  // seconds since 1970
        QString name;     // the exception's type, or the signal's name
        QString reason;   // the exception's message, or the signal's number and address
        QMap<QString, QString> facts;  // the run's facts, written at setup (process, platform, ...)
        QString stack;    // one frame per line
    };

    static LXExceptionHandler& sharedHandler();

    // Queues the crashes that earlier runs left, then arms capture for this run: prepares the run's facts,
    // opens the pending file and installs the handlers. Main thread.
    void setup();

    static QList<PendingCrash> readPending(const QByteArray& data);
    // The crash text of a record, in the service's format.
    static QString crashText(const PendingCrash& crash);

private:
    LXExceptionHandler() = default;
};
