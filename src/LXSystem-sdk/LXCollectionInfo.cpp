/*
 * Runs the library's launch sequence and times how long the application is in use. startLXBy
 * stores the launch values in one batched write, arms crash capture and starts whatever
 * registrations are missing. On launches after the first it reads the three queue files on a
 * worker and sends them from the main thread. Each hide or close notification ends a usage
 * interval and queues a record of it. The records are uploaded to the device's user_informations
 * address, and they leave the queue only when the service accepts them.
 */
#include "LXSystem-sdk/LXCollectionInfo.h"

#include "LXSystem-sdk/LXAppInDeviceInformation.h"
#include "LXSystem-sdk/LXAppInformation.h"
#include "LXSystem-sdk/LXBugReporter.h"
#include "LXSystem-sdk/LXClock.h"
#include "LXSystem-sdk/LXCustomEvent.h"
#include "LXSystem-sdk/LXDefaults.h"
#include "LXSystem-sdk/LXDeviceInfomation.h"
#include "LXSystem-sdk/LXExceptionHandler.h"
#include "LXSystem-sdk/LXServiceRequest.h"
#include "LXSystem-sdk/LXSystemManager.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <array>

#include <algorithm>

namespace {

// The same key names the usage list in the queue file and in the upload body.
const QString kListKey = QStringLiteral("user_information");

}  // namespace

LXCollectionInfo& LXCollectionInfo::sharedManager()
{
    return LXSystemManager::sharedManager().collectionInfo();
}

LXCollectionInfo::LXCollectionInfo(QObject* parent)
    : LXServiceManager(LXNotificationNames::kSubmitUserInfo, parent)
    , m_queue(QString::fromLatin1(kQueueFileName), kListKey, {kMaxQueuedRecords, kMaxRecordBytes})
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Both notifications end the current interval through onEnteredBackground.
    for (const char* name : {LXNotificationNames::kApplicationDidHide, LXNotificationNames::kCloseApp})
        center.addObserver(QString::fromLatin1(name), this, [this](const Notification&) { onEnteredBackground(); });
}

void LXCollectionInfo::startLXBy(const QString& name, const QString& appID)
{
    m_appID = appID;
    // The old flag is read before the batch overwrites it, so kFirstLaunch is true only on the
    // launch that first sets kEverLaunched.
    const bool everLaunched = LXDefaults::boolean(LXDefaults::kEverLaunched);
    {
        // The launch's own values reach the disk in one write (a write waits for the disk), before any
        // request below goes out.
        const LXDefaults::Batch batch;
        LXDefaults::setText(LXDefaults::kAppName, name);
        LXDefaults::setText(LXDefaults::kAppID, appID);
        LXDefaults::setBoolean(LXDefaults::kEverLaunched, true);
        LXDefaults::setBoolean(LXDefaults::kFirstLaunch, !everLaunched);
        // The start time of use is written inside the batch, in the same disk write as the
        // identity values.
        launchAppTime();
    }
    LXExceptionHandler::sharedHandler().setup();

    // A launch after the first looks up the product if its id is missing. With a device id it
    // repeats the app-in-device report until one is accepted; without one it registers the device.
    // Then it uploads the queues.
    if (everLaunched) {
        if (LXDefaults::text(LXDefaults::kProductId).isEmpty())
            LXAppInformation::sharedManager().getAppInfo(m_appID);
        if (LXDefaults::contains(LXDefaults::kDeviceId)) {
            if (!LXDefaults::boolean(LXDefaults::kHadPostAppInDevice))
                LXAppInDeviceInformation::sharedManager().pushAPPDeviceInfo();
        } else {
            LXDeviceInfomation::sharedManager().pushDeviceInfo(QString());
        }
        uploadQueuesRead();
    }
    // On the first launch this lookup's reply goes on to register the device (see
    // LXAppInformation::requestFinished).
    if (LXDefaults::boolean(LXDefaults::kFirstLaunch))
        LXAppInformation::sharedManager().getAppInfo(m_appID);
}

void LXCollectionInfo::launchAppTime()
{
    // Lengths use the monotonic clock; the wall clock gives only the text of the start time.
    m_startAppTime = LXClock::monotonicSeconds();
    LXDefaults::setText(LXDefaults::kAppUseBeginTime, LXClock::dateTimeText(LXClock::now()));
}

void LXCollectionInfo::onEnteredBackground()
{
    const double stopAppTime = LXClock::monotonicSeconds();
    // The max keeps a replaced clock that goes back from producing a negative length; the length
    // is then 0.
    const double appUseTime = std::max(0.0, stopAppTime - m_startAppTime);
    // One decimal: 12.345 seconds is stored as "12.3".
    LXDefaults::setText(LXDefaults::kAppUseTime, QString::number(appUseTime, 'f', 1));
    // The next interval starts at the hide, so a later hide counts only the time since this one.
    m_startAppTime = stopAppTime;
    saveCacheData();
}

void LXCollectionInfo::saveCacheData()
{
    // An unset use time is sent as "0".
    QString useTime = LXDefaults::text(LXDefaults::kAppUseTime);
    if (useTime.isEmpty())
        useTime = QStringLiteral("0");
    const QString productId = LXDefaults::text(LXDefaults::kProductId);
    // A missing product id starts the lookup; this record still takes the value read above.
    if (productId.isEmpty())
        LXAppInformation::sharedManager().getAppInfo(LXDefaults::text(LXDefaults::kAppID));
    const QVariantMap record{
        {QStringLiteral("product_id"), productId},
        {QStringLiteral("version"), QCoreApplication::applicationVersion()},
        {QStringLiteral("used_at"), LXDefaults::text(LXDefaults::kAppUseBeginTime)},
        {QStringLiteral("sent_at"), LXClock::dateTimeText(LXClock::now())},
        {QStringLiteral("length_of_using_time"), useTime},
    };
    m_queue.add(record, m_requestStatisticArray, kMaxQueuedRecords);
}

// The queue files are read on a worker, so that a file another program grew costs the window nothing; the
// uploads then leave from the main thread in the launch's order, and the device is checked after them.
void LXCollectionInfo::uploadQueuesRead()
{
    // Copies of the three queue objects are taken on the main thread for the worker. Indices 0, 1
    // and 2 are custom events, usage and crash records, matching read[] below.
    const std::array<LXQueueFile, 3> queues{LXCustomEvent::sharedManager().queue(), m_queue,
                                            LXBugReporter::sharedManager().queue()};
    // The QPointer lets the queued call notice that this object was destroyed while the worker
    // read the files.
    QThreadPool::globalInstance()->start([queues, self = QPointer<LXCollectionInfo>(this)] {
        std::array<QVariantList, 3> read;
        for (std::size_t i = 0; i < queues.size(); ++i)
            read[i] = queues[i].list();
        // Queued to self's thread, so the uploads run on the main thread in the order of the
        // indices.
        QMetaObject::invokeMethod(
            self.data(),
            [self, read] {
                if (!self)
                    return;
                LXCustomEvent::sharedManager().pushEvents(read[0]);
                self->pushStatisticsInfomation(read[1]);
                LXBugReporter::sharedManager().postBugReportToServer(read[2]);
                // The device check runs after the three uploads have been started.
                LXDeviceInfomation::sharedManager().updateDeviceInfo();
            },
            Qt::QueuedConnection);
    });
}

void LXCollectionInfo::pushStatisticsInfomation()
{
    pushStatisticsInfomation(m_queue.list());
}

void LXCollectionInfo::pushStatisticsInfomation(const QVariantList& sent)
{
    // checkDeviceID runs before the device id is read.
    LXDeviceInfomation::sharedManager().checkDeviceID();
    // Without a device id the records wait for the next launch, which will have one.
    const QString deviceId = LXDefaults::text(LXDefaults::kDeviceId);
    if (sent.isEmpty() || deviceId.isEmpty())
        return;
    // Every record gets the same send time, overwriting the sent_at it was saved with. The stamped
    // copies go out, while the unstamped list is kept for removeSent to match the records in the
    // file.
    const QString sentAt = LXClock::dateTimeText(LXClock::now());
    QVariantList stamped;
    for (const QVariant& record : sent) {
        QVariantMap fields = record.toMap();
        fields.insert(QStringLiteral("sent_at"), sentAt);
        stamped.append(fields);
    }
    const QUrl url = LXServiceRequest::analyticsUrl(
        {QStringLiteral("device_informations"), deviceId, QStringLiteral("user_informations")});
    sendRequest(LXRequestKind::UsageUpload, url, QVariantMap{{kListKey, stamped}},
                [this, sent](const LXReply& reply) { requestFinished(reply, sent); });
}

void LXCollectionInfo::requestFinished(const LXReply& reply, const QVariantList& sent)
{
    if (!reply.accepted) {
        // A refused upload also registers the device anew, with an empty user id.
        LXDeviceInfomation::sharedManager().pushDeviceInfo(QString());
        submitInfoToLXFailed();
        return;
    }
    m_queue.removeSent(sent, m_requestStatisticArray);
    // The stored use time is reset to "0" once the service has accepted the records.
    LXDefaults::setText(LXDefaults::kAppUseTime, QStringLiteral("0"));
    submitInfoToLXSucess();
}
