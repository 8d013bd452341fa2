/*
 * Records named occurrences in a queue file as one entry per name, with a text counter and, for
 * timed ones, the longest length in whole seconds, then uploads the queued list as the product's
 * trigger histories. addOccurrence folds each occurrence into the entry of its name or adds a new
 * one. pushEvents sends a snapshot of the queue. requestFinished subtracts that snapshot's counts
 * from the current queue, so occurrences recorded while the request was out are kept.
 */
#include "LXSystem-sdk/LXCustomEvent.h"

#include "LXSystem-sdk/LXClock.h"
#include "LXSystem-sdk/LXDefaults.h"
#include "LXSystem-sdk/LXDeviceInfomation.h"
#include "LXSystem-sdk/LXServiceRequest.h"
#include "LXSystem-sdk/LXSystemManager.h"

#include <algorithm>

namespace {

const QString kListKey = QStringLiteral("trigger_history");
const QString kName = QStringLiteral("event_name");
const QString kCounter = QStringLiteral("taps_counter");
const QString kLength = QStringLiteral("length_of_using_time");

QString lengthText(double seconds)
{
    // Rounds to whole seconds with no fraction: 12.6 becomes "13".
    return QString::number(seconds, 'f', 0);
}

}  // namespace

LXCustomEvent& LXCustomEvent::sharedManager()
{
    return LXSystemManager::sharedManager().customEvent();
}

LXCustomEvent::LXCustomEvent(QObject* parent)
    : LXServiceManager(LXNotificationNames::kEvent, parent)
    , m_queue(QString::fromLatin1(kQueueFileName), kListKey, {kMaxQueuedEntries, kMaxEntryBytes})
{
}

void LXCustomEvent::event(const QString& name)
{
    addOccurrence(name, QStringLiteral("1"), std::nullopt);
}

void LXCustomEvent::beginEvent(const QString&)
{
    // The start is kept after an end and is only cleared by an accepted upload, so two ends after
    // one begin both measure from it.
    m_eventBeginTime = LXClock::monotonicSeconds();
}

void LXCustomEvent::endEvent(const QString& name)
{
    std::optional<double> duration;
    if (m_eventBeginTime)
        duration = std::max(0.0, LXClock::monotonicSeconds() - *m_eventBeginTime);
    addOccurrence(name, QStringLiteral("2"), duration);
}

void LXCustomEvent::addOccurrence(const QString& name, const QString& type, std::optional<double> seconds)
{
    // Starts a device registration when no device id is stored, before the id is read into the new
    // entry.
    LXDeviceInfomation::sharedManager().checkDeviceID();
    QVariantMap entry{
        {kName, name},
        {QStringLiteral("event_type"), type},
        {kCounter, QStringLiteral("1")},
        {QStringLiteral("device_information_id"), LXDefaults::text(LXDefaults::kDeviceId)},
    };
    if (seconds)
        entry.insert(kLength, lengthText(*seconds));
    // With no queue file yet, the entry goes straight in and there is nothing to merge with.
    if (!m_queue.exists()) {
        m_queue.add(entry, m_requestEventArray, kMaxQueuedEntries);
        return;
    }
    // Every entry of the name (a counted and a timed one share it) counts the occurrence; a timed one also
    // raises the longest length.
    QVariantList entries = m_queue.list();
    bool found = false;
    for (QVariant& stored : entries) {
        QVariantMap fields = stored.toMap();
        if (fields.value(kName).toString() != name)
            continue;
        found = true;
        // Counters are stored as text: "3" becomes "4".
        fields.insert(kCounter, QString::number(fields.value(kCounter).toString().toInt() + 1));
        // A stored "12" and a new 15.4 give "15"; an entry with no length reads as 0, so any
        // positive timed length is taken.
        if (seconds && *seconds > fields.value(kLength).toString().toDouble())
            fields.insert(kLength, lengthText(*seconds));
        stored = fields;
    }
    // The whole list is rewritten only when an entry of this name was updated; otherwise the new
    // entry is added.
    if (found)
        m_queue.write(entries);
    else
        m_queue.add(entry, m_requestEventArray, kMaxQueuedEntries);
}

void LXCustomEvent::pushEvents()
{
    // The queue as it is now becomes the snapshot that requestFinished later compares against.
    pushEvents(m_queue.list());
}

void LXCustomEvent::pushEvents(const QVariantList& sent)
{
    if (!checkNetwork())
        return;
    const QString productId = LXDefaults::text(LXDefaults::kProductId);
    // With nothing queued or no product id, nothing is sent and the queue stays as it is.
    if (sent.isEmpty() || productId.isEmpty())
        return;
    const QUrl url =
        LXServiceRequest::analyticsUrl({QStringLiteral("products"), productId, QStringLiteral("trigger_histories")});
    // The lambda captures its own copy of the sent list, so the reply is matched against exactly
    // what was uploaded.
    sendRequest(LXRequestKind::EventUpload, url, QVariantMap{{kListKey, sent}},
                [this, sent](const LXReply& reply) { requestFinished(reply, sent); });
}

void LXCustomEvent::requestFinished(const LXReply& reply, const QVariantList& sent)
{
    // A refused upload leaves the queue untouched for the next attempt.
    if (!reply.accepted) {
        submitInfoToLXFailed();
        return;
    }
    // Occurrences counted while the upload was under way stay for the next one: each sent entry takes its
    // count off the entry of its name, which goes when nothing is left.
    QVariantList remaining;
    for (const QVariant& stored : m_queue.list()) {
        QVariantMap fields = stored.toMap();
        int count = fields.value(kCounter).toString().toInt();
        for (const QVariant& uploaded : sent) {
            const QVariantMap sentFields = uploaded.toMap();
            if (sentFields.value(kName) == fields.value(kName))
                count -= sentFields.value(kCounter).toString().toInt();
        }
        if (count > 0) {
            fields.insert(kCounter, QString::number(count));
            remaining.append(fields);
        }
    }
    m_queue.write(remaining);
    m_requestEventArray = remaining;
    // Clearing the start means a later end without a new begin is counted with no length.
    m_eventBeginTime.reset();
    submitInfoToLXSucess();
}
