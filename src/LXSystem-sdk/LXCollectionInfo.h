#pragma once

#include "LXSystem-sdk/LXQueueFile.h"
#include "LXSystem-sdk/LXServiceManager.h"

#include <QVariantList>

struct LXReply;

// Runs the library's launch sequence, and measures how long the application is used: timing starts at
// launch, and each time the application is hidden the interval becomes one usage record in the queue file,
// uploaded at the next launch. Quitting records nothing.
class LXCollectionInfo : public LXServiceManager {
    Q_OBJECT
public:
    static constexpr const char* kQueueFileName = "StatisticsInfo.plist";
    // Records the queue keeps, the oldest going first. Until a service accepts them (never, with no service
    // address set) each hide adds one, and the file is written whole each time and sent whole in one request:
    // 200 records of about 300 bytes are weeks of use, and the oldest intervals are the least worth telling.
    static constexpr qsizetype kMaxQueuedRecords = 200;
    // A record is five short texts; another program's record larger than this is left out.
    static constexpr qint64 kMaxRecordBytes = 4096;

    static LXCollectionInfo& sharedManager();

    explicit LXCollectionInfo(QObject* parent = nullptr);

    // Keeps the application's identity, arms crash capture, starts the registrations still missing, offers
    // what earlier runs queued, checks the device record and starts the usage timing. Returns at once.
    void startLXBy(const QString& name, const QString& appID);

    // Starts an interval of use now.
    void launchAppTime();
    // Ends the interval (the application was hidden) and queues its record; the next interval starts at once.
    void onEnteredBackground();
    void saveCacheData();
    void pushStatisticsInfomation();
    // The same with the queue's records read already (the launch reads the queues on a worker).
    void pushStatisticsInfomation(const QVariantList& queued);
    const LXQueueFile& queue() const { return m_queue; }

private:
    void uploadQueuesRead();
    void requestFinished(const LXReply& reply, const QVariantList& sent);

    LXQueueFile m_queue;
    QVariantList m_requestStatisticArray;
    double m_startAppTime = 0;  // monotonic seconds
    QString m_appID;
};
