/*
 * Wires a PushChannel's three signals, and the application becoming active, to this delegate. Each
 * activation asks the channel for badge, sound and alert notifications. A device token that
 * arrives is posted on a detached thread, but only when the network is reachable. Payloads go to
 * LXPushDataManager's shared manager, whether from the launch, from a notification arriving, or
 * from a clicked remote notification. The post reads the service address from settings, appends
 * "/register" and sends a form-encoded body, counting status 200 or 201 as success; a process-wide
 * atomic counts the posts still running.
 */
#include "app/RemoteAppDelegate.h"

#include "app/PushChannel.h"
#include "LXSystem-sdk/LXPushDataManager.h"
#include "LXSystem-sdk/LXSystemManager.h"
#include "platform/HttpRequest.h"
#include "platform/NetworkReachability.h"
#include "platform/Settings.h"

#include <QGuiApplication>
#include <QLocale>

#include <atomic>
#include <thread>

namespace {

constexpr int kPostTimeOutSeconds = 60;

// A function-local static, so the counter is made on first use and shared by every delegate and
// thread; tokenPostsUnderWay reads it.
std::atomic<int>& postsUnderWay()
{
    static std::atomic<int> count{0};
    return count;
}

}  // namespace

RemoteAppDelegate::RemoteAppDelegate(std::unique_ptr<PushChannel> channel, QObject* parent)
    : QObject(parent), m_channel(std::move(channel))
{
    connect(m_channel.get(), &PushChannel::deviceTokenReceived, this,
            &RemoteAppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken);
    connect(m_channel.get(), &PushChannel::remoteNotificationReceived, this,
            &RemoteAppDelegate::applicationDidReceiveRemoteNotification);
    connect(m_channel.get(), &PushChannel::notificationActivated, this,
            &RemoteAppDelegate::userNotificationCenterDidActivateNotification);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            applicationDidBecomeActive();
    });
}

RemoteAppDelegate::~RemoteAppDelegate() = default;

void RemoteAppDelegate::applicationDidFinishLaunching()
{
    LXPushDataManager::sharedManager().parsePushNotificationData(m_channel->launchPayload());
}

void RemoteAppDelegate::applicationDidBecomeActive()
{
    registerRemoteNotification();
}

void RemoteAppDelegate::registerRemoteNotification()
{
    m_channel->registerForRemoteNotificationTypes(kRemoteNotificationTypes);
}

bool RemoteAppDelegate::isNetworkReachable() const
{
    return NetworkReachability::shared().isReachable();
}

void RemoteAppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& token)
{
    if (!isNetworkReachable())
        return;
    // Detached: a post still under way when the application quits ends with the process.
    ++postsUnderWay();
    std::thread([token] {
        postDataWithDeviceToken(token);
        --postsUnderWay();
    }).detach();
}

int RemoteAppDelegate::tokenPostsUnderWay()
{
    return postsUnderWay();
}

bool RemoteAppDelegate::postDataWithDeviceToken(const QByteArray& token)
{
    const QUrl url = registrationUrl();
    if (!url.isValid())
        return false;
    // The token is this installation's push credential: it is sent, never written to a log.
    const QString language = QLocale::system().uiLanguages().value(0);
    HttpRequest request(url);
    request.setMethod(HttpRequest::Method::Post);
    request.setRawHeader("content-type", "application/x-www-form-urlencoded");
    request.setBody(registrationBody(token, LXSystemManager::bundleIdentifier(), language));
    request.setTimeOutSeconds(kPostTimeOutSeconds);
    // startSynchronous blocks this worker thread, with the time-out set above. A failed start
    // short-circuits, so the status code is not read.
    const bool created = request.startSynchronous() &&
                         (request.responseStatusCode() == 200 || request.responseStatusCode() == 201);
    if (created)
        qInfo("Already created.");
    return created;
}

QByteArray RemoteAppDelegate::registrationBody(const QByteArray& token, const QString& fromApp, const QString& language)
{
    // The token goes out as lowercase hex (bytes 0xAB 0x01 become "ab01"), which percent-encoding
    // leaves as it is.
    return "user[device_token]=" + QUrl::toPercentEncoding(QString::fromLatin1(token.toHex())) +
           "&user[from_app]=" + QUrl::toPercentEncoding(fromApp) + "&user[product_model]=Mac&user[lang]=" +
           QUrl::toPercentEncoding(language);
}

QUrl RemoteAppDelegate::registrationUrl()
{
    QUrl url(Settings::string(QString::fromLatin1(kPushServiceSetting)));
    if (!url.isValid() || url.host().isEmpty())
        return {};
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QStringLiteral("/register"));
    return url;
}

void RemoteAppDelegate::applicationDidReceiveRemoteNotification(const QVariantMap& payload)
{
    LXPushDataManager::sharedManager().parsePushNotificationData(payload);
}

void RemoteAppDelegate::userNotificationCenterDidActivateNotification(const QVariantMap& userInfo, bool remote)
{
    // A local notification is dropped; a remote one is parsed first and then shown as a tip.
    if (!remote)
        return;
    LXPushDataManager& push = LXPushDataManager::sharedManager();
    push.parsePushNotificationData(userInfo);
    push.showUserTips_PushNotification();
}
