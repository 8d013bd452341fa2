/*
 * Queues crash records in a queue file and uploads them to the product's crash_logs address.
 * pushBugReportInfo builds a record, shortens its crash text until the serialized record fits
 * kMaxRecordBytes, and adds it to the queue. postBugReportToServer sends the queued list whole.
 * Only an accepted reply removes the records that were sent; a refused one leaves the queue for a
 * later launch.
 */
#include "LXSystem-sdk/LXBugReporter.h"

#include "LXSystem-sdk/LXDefaults.h"
#include "LXSystem-sdk/LXDeviceInfomation.h"
#include "LXSystem-sdk/LXServiceRequest.h"
#include "LXSystem-sdk/LXSystemManager.h"

#include "platform/PropertyList.h"

#include <QCoreApplication>

namespace {

// The same key names the list inside the queue file and inside the upload body.
const QString kListKey = QStringLiteral("crash_log");

}  // namespace

LXBugReporter& LXBugReporter::sharedManager()
{
    return LXSystemManager::sharedManager().bugReporter();
}

// The queue is set up with the record count and byte limits declared in the header.
LXBugReporter::LXBugReporter(QObject* parent)
    : LXServiceManager(LXNotificationNames::kCrashLog, parent)
    , m_queue(QString::fromLatin1(kQueueFileName), kListKey, {kMaxQueuedRecords, kMaxRecordBytes})
{
}

bool LXBugReporter::pushBugReportInfo(const QString& date, const QString& description)
{
    LXDeviceInfomation::sharedManager().checkDeviceID();
    QVariantMap record{
        {QStringLiteral("device_information_id"), LXDefaults::text(LXDefaults::kDeviceId)},
        {QStringLiteral("version"), QCoreApplication::applicationVersion()},
        {QStringLiteral("happened_at"), date},
        {QStringLiteral("description"), description},
    };
    // A crash text too long for its record loses its end (the deepest frames), so the record always fits.
    for (QString text = description; !text.isEmpty() && PropertyList::toData(record).size() > kMaxRecordBytes;) {
        text.truncate(text.size() * 3 / 4);
        record.insert(QStringLiteral("description"), text);
    }
    // add returns false when the queue file could not be written, which is what the caller
    // receives.
    return m_queue.add(record, m_requestBugReportArray, kMaxQueuedRecords);
}

void LXBugReporter::postBugReportToServer()
{
    postBugReportToServer(m_queue.list());
}

void LXBugReporter::postBugReportToServer(const QVariantList& sent)
{
    // Without a product id the records wait for a launch that has one.
    const QString productId = LXDefaults::text(LXDefaults::kProductId);
    // An empty list sends nothing. A missing product id leaves the records queued, because the
    // address needs it.
    if (sent.isEmpty() || productId.isEmpty())
        return;
    const QUrl url = LXServiceRequest::analyticsUrl({QStringLiteral("products"), productId, QStringLiteral("crash_logs")});
    // The list that was sent travels with the reply, so requestFinished passes removeSent exactly
    // those records.
    sendRequest(LXRequestKind::CrashLogUpload, url, QVariantMap{{kListKey, sent}},
                [this, sent](const LXReply& reply) { requestFinished(reply, sent); });
}

void LXBugReporter::requestFinished(const LXReply& reply, const QVariantList& sent)
{
    // A refused upload leaves every record in the queue.
    if (!reply.accepted) {
        submitInfoToLXFailed();
        return;
    }
    m_queue.removeSent(sent, m_requestBugReportArray);
    submitInfoToLXSucess();
}
