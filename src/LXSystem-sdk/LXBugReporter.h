#pragma once

#include "LXSystem-sdk/LXQueueFile.h"
#include "LXSystem-sdk/LXServiceManager.h"

#include <QVariantList>

struct LXReply;

// Keeps the crash records in their queue file and uploads them at each launch after the first.
class LXBugReporter : public LXServiceManager {
    Q_OBJECT
public:
    static constexpr const char* kQueueFileName = "bugReport.plist";
    // Records the queue keeps, the oldest going first. Each carries a stack of several kilobytes, and a crash
    // at every start would add one a run for ever: the newest 20 tell what goes wrong now.
    static constexpr qsizetype kMaxQueuedRecords = 20;
    // A record with its crash text, which is cut to fit: the facts and 64 frames of a stack take some 20 KB.
    static constexpr qint64 kMaxRecordBytes = 64 * 1024;

    static LXBugReporter& sharedManager();

    explicit LXBugReporter(QObject* parent = nullptr);

    // Queues one crash record: the crash's date ("yyyy-MM-dd HH:mm:ss") and its crash text. False when the
    // queue file could not be written.
    bool pushBugReportInfo(const QString& date, const QString& description);
    void postBugReportToServer();
    // The same with the queue's records read already.
    void postBugReportToServer(const QVariantList& queued);
    const LXQueueFile& queue() const { return m_queue; }

private:
    void requestFinished(const LXReply& reply, const QVariantList& sent);

    LXQueueFile m_queue;
    QVariantList m_requestBugReportArray;
};
