/*
 * Keeps the four texts of the last payload and turns the kept action and parameter into one
 * address. showPushNotificationData passes that address to the replaceable opener, or to the
 * desktop's handler. parsePushNotificationData must run before the show calls; until then every
 * text is empty, isPushNotificationDataValid is false and nothing opens.
 */
#include "LXSystem-sdk/LXPushDataManager.h"

#include "platform/Settings.h"

#include <QDesktopServices>
#include <QRegularExpression>

namespace {

const QString kOpenUrl = QStringLiteral("openurl");
const QString kOpenAppStore = QStringLiteral("openappstore");

// A payload's value counts only when it is text.
QString textOf(const QVariantMap& map, const QString& key)
{
    // A number or list under the key yields empty text, not its conversion, so {"action": 1}
    // counts as no action.
    const QVariant value = map.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

}  // namespace

LXPushDataManager& LXPushDataManager::sharedManager()
{
    static LXPushDataManager manager;
    return manager;
}

void LXPushDataManager::parsePushNotificationData(const std::optional<QVariantMap>& payload)
{
    if (!payload)
        return;
    m_action = textOf(*payload, QStringLiteral("action"));
    m_parameter = textOf(*payload, QStringLiteral("parameter"));
    m_title = textOf(*payload, QStringLiteral("title"));
    // The alert sits one level down, under "aps". When "aps" is missing or not a dictionary, toMap
    // gives an empty map and the alert is empty.
    m_alert = textOf(payload->value(QStringLiteral("aps")).toMap(), QStringLiteral("alert"));
}

bool LXPushDataManager::isPushNotificationDataValid() const
{
    return m_action == kOpenUrl || m_action == kOpenAppStore;
}

void LXPushDataManager::showUserTips_PushNotification()
{
    if (isPushNotificationDataValid())
        showPushNotificationData();
}

void LXPushDataManager::showPushNotificationData()
{
    const QUrl address = addressToOpen();
    // An invalid payload, an empty parameter and a rejected address all arrive here as an empty
    // URL, so nothing opens.
    if (address.isEmpty())
        return;
    if (m_opener)
        m_opener(address);
    else
        QDesktopServices::openUrl(address);
}

QUrl LXPushDataManager::addressToOpen() const
{
    if (m_parameter.isEmpty())
        return {};
    if (m_action == kOpenUrl) {
        // Only a web page: no local files, no other program's scheme, no credentials in the address.
        const QUrl url(m_parameter, QUrl::StrictMode);
        const bool safe = url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty() &&
                          url.userInfo().isEmpty();
        return safe ? url : QUrl();
    }
    if (m_action == kOpenAppStore) {
        static const QRegularExpression storeId(QStringLiteral("^[0-9]{1,20}$"));
        const QString host = Settings::string(QString::fromLatin1(kStoreHostSetting));
        if (!storeId.match(m_parameter).hasMatch() || host.isEmpty())
            return {};
        QUrl url;
        url.setScheme(QStringLiteral("https"));
        url.setHost(host);
        url.setPath(QStringLiteral("/cn/app/id") + m_parameter);
        url.setQuery(QStringLiteral("mt=12"));
        return url.isValid() ? url : QUrl();
    }
    return {};
}

void LXPushDataManager::setUrlOpener(UrlOpener opener)
{
    m_opener = std::move(opener);
}
