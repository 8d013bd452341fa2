/*
 * Reports to the analytics service that this product is installed on the registered device. A
 * registration made while the network is unreachable is appended to a list in memory, trimmed to
 * kMaxOfflineRecords and written to the offline file. A registration made online sends only the
 * fresh record to the device's product_in_devices address. An accepted reply empties the file and
 * the list and sets kHadPostAppInDevice, the flag the launch sequence in
 * LXCollectionInfo::startLXBy reads to decide whether to try again.
 */
#include "LXSystem-sdk/LXAppInDeviceInformation.h"

#include "LXSystem-sdk/LXAppInformation.h"
#include "LXSystem-sdk/LXClock.h"
#include "LXSystem-sdk/LXDefaults.h"
#include "LXSystem-sdk/LXDeviceInfomation.h"
#include "LXSystem-sdk/LXQueueFile.h"
#include "LXSystem-sdk/LXServiceRequest.h"
#include "LXSystem-sdk/LXSystemManager.h"

#include <QCoreApplication>

namespace {


}  // namespace

// The single instance is owned by LXSystemManager; this only forwards to it.
LXAppInDeviceInformation& LXAppInDeviceInformation::sharedManager()
{
    return LXSystemManager::sharedManager().appInDeviceInformation();
}

LXAppInDeviceInformation::LXAppInDeviceInformation(QObject* parent)
    : LXServiceManager(LXNotificationNames::kAppInDevice, parent)
{
}

void LXAppInDeviceInformation::pushAPPDeviceInfo()
{
    // A missing product id starts the product lookup. The record built below still carries the
    // value read here.
    const QString productId = LXDefaults::text(LXDefaults::kProductId);
    if (productId.isEmpty())
        LXAppInformation::sharedManager().getAppInfo();
    // checkDeviceID runs before the device id is read further down.
    LXDeviceInfomation::sharedManager().checkDeviceID();
    // The request body wraps the record under "product_in_device". Its activation date is local
    // time with the day only, for example "2024-03-05".
    const QVariantMap wrapped{{QStringLiteral("product_in_device"),
                               QVariantMap{{QStringLiteral("product_id"), productId},
                                           {QStringLiteral("version"), QCoreApplication::applicationVersion()},
                                           {QStringLiteral("activated_at"), LXClock::dateText(LXClock::now())}}}};
    if (!checkNetwork()) {
        m_requestAppInDeviceArray.append(wrapped);
        // LXQueueFile::newest trims the list to the newest kMaxOfflineRecords entries, and the
        // whole list is rewritten as the file's root.
        m_requestAppInDeviceArray = LXQueueFile::newest(m_requestAppInDeviceArray, kMaxOfflineRecords);
        LXQueueFile::writeRoot(QString::fromLatin1(kOfflineFileName), m_requestAppInDeviceArray);
        return;
    }
    // Without a device id the address has no device; the device registration's acceptance starts this again.
    const QString deviceId = LXDefaults::text(LXDefaults::kDeviceId);
    if (deviceId.isEmpty())
        return;
    // The service takes one record per request: the fresh one, which describes the same installation as
    // any left in the file.
    const QUrl url = LXServiceRequest::analyticsUrl(
        {QStringLiteral("device_informations"), deviceId, QStringLiteral("product_in_devices")});
    // The lambda captures this, so the reply lands in requestFinished on this object.
    sendRequest(LXRequestKind::ProductInDevice, url, wrapped, [this](const LXReply& reply) { requestFinished(reply); });
}

void LXAppInDeviceInformation::requestFinished(const LXReply& reply)
{
    // A refused reply clears kHadPostAppInDevice, so the next launch's startLXBy calls
    // pushAPPDeviceInfo again.
    if (!reply.accepted) {
        LXDefaults::setBoolean(LXDefaults::kHadPostAppInDevice, false);
        submitInfoToLXFailed();
        return;
    }
    // Writing an empty map as the root empties the offline file. The list in memory is cleared
    // with it, so later offline records start afresh.
    LXQueueFile::writeRoot(QString::fromLatin1(kOfflineFileName), QVariantMap());
    m_requestAppInDeviceArray.clear();
    LXDefaults::setBoolean(LXDefaults::kHadPostAppInDevice, true);
    submitInfoToLXSucess();
}
