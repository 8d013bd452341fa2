/*
 * Looks up the product record for the application id stored at launch. When the reply carries
 * valid product and customer ids, it saves them together with the latest version. On the first
 * launch it then goes on to register the device in one of three ways. The ids saved here are read
 * by the other services to build their addresses.
 */
#include "LXSystem-sdk/LXAppInformation.h"

#include "LXSystem-sdk/LXDefaults.h"
#include "LXSystem-sdk/LXDeviceInfomation.h"
#include "LXSystem-sdk/LXServiceRequest.h"
#include "LXSystem-sdk/LXSystemManager.h"

namespace {


}  // namespace

LXAppInformation& LXAppInformation::sharedManager()
{
    return LXSystemManager::sharedManager().appInformation();
}

LXAppInformation::LXAppInformation(QObject* parent) : LXServiceManager(LXNotificationNames::kAppInfo, parent) {}

void LXAppInformation::getAppInfo(const QString&)
{
    // Offline, nothing is sent and nothing is queued; the next launch, or the next call from
    // saveCacheData, tries again.
    if (!checkNetwork())
        return;
    // The address is built from the stored kAppID, which startLXBy writes before any lookup.
    const QUrl url = LXServiceRequest::analyticsUrl({QStringLiteral("products"), LXDefaults::text(LXDefaults::kAppID)});
    sendRequest(LXRequestKind::ProductLookup, url, {}, [this](const LXReply& reply) { requestFinished(reply); });
}

void LXAppInformation::requestFinished(const LXReply& reply)
{
    // The ids are read before acceptance is checked. The test below rejects a reply that is
    // refused or lacks either id.
    const QVariantMap product = reply.dictionary();
    const QString productId = LXDefaults::textForm(product.value(QStringLiteral("id")));
    const QString customerId = LXDefaults::textForm(product.value(QStringLiteral("customer_id")));
    // Both ids become parts of later addresses: a reply without them is no product.
    if (!reply.accepted || !LXDefaults::isValidId(productId) || !LXDefaults::isValidId(customerId)) {
        submitInfoToLXFailed();
        return;
    }
    LXDefaults::setText(LXDefaults::kProductId, productId);
    LXDefaults::setText(LXDefaults::kCustomerId, customerId);
    // The latest version is stored as received, without conversion to text.
    LXDefaults::setReceived(LXDefaults::kLatestVersion, product.value(QStringLiteral("latest_version")));
    submitInfoToLXSucess();

    // Only the first launch registers the device from here; later launches register it from
    // startLXBy.
    if (!LXDefaults::boolean(LXDefaults::kFirstLaunch))
        return;
    LXDeviceInfomation& device = LXDeviceInfomation::sharedManager();
    // An id from other clients means a device record already exists and is updated. A stored auth
    // token registers the device under the stored user id. Otherwise the device is registered with
    // an empty user id.
    if (!LXDefaults::text(LXDefaults::kDeviceIdOfOtherClients).isEmpty())
        device.updateDeviceInfo();
    else if (!LXDefaults::text(LXDefaults::kAuthtoken).isEmpty())
        device.pushDeviceInfo(LXDefaults::text(LXDefaults::kUserId));
    else
        device.pushDeviceInfo(QString());
}
