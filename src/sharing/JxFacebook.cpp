#include "sharing/JxFacebook.h"

#include "platform/SecretStore.h"
#include "platform/Settings.h"
#include "sharing/FBRequest.h"
#include "sharing/JxFacebookDelegate.h"
#include "sharing/JxWebViewController.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace {

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

}  // namespace

JxFacebook::JxFacebook(const QString& appID, JxFacebookDelegate* delegate, QObject* parent)
    : QObject(parent)
    , m_appID(appID)
    , m_delegate(delegate)
{
}

JxFacebook::~JxFacebook() = default;

QUrl JxFacebook::graphUrl(const QString& path) const
{
    QUrl url(Settings::string(key(kGraphHostSetting)));
    url.setPath(url.path() + (url.path().endsWith(u'/') ? QString() : QStringLiteral("/")) + path);
    return url;
}

void JxFacebook::getAccessTokenForPermissions(const QStringList& permissions, bool cached)
{
    const QString scope = permissions.join(u',');
    if (cached && !m_authToken) {
        SecretStore& store = SecretStore::shared();
        const std::optional<QString> token = store.readSecret(key(kTokenKey));
        const std::optional<QString> granted = store.readSecret(key(kPermissionsKey));
        if (token && granted) {
            const std::optional<QString> expiry = store.readSecret(key(kExpiryKey));
            const QDateTime until = expiry ? QDateTime::fromString(*expiry, Qt::ISODateWithMs) : QDateTime();
            const double seconds =
                until.isValid() ? static_cast<double>(QDateTime::currentDateTimeUtc().msecsTo(until)) / 1000.0 : 0.0;
            // An expiry of this very moment is no reason to keep the token forever.
            setAccessToken(*token, until.isValid() && seconds == 0.0 ? -1.0 : seconds, *granted);
        }
    }
    if (m_authToken) {
        const QRegularExpression like(QRegularExpression::wildcardToRegularExpression(scope),
                                      QRegularExpression::CaseInsensitiveOption);
        const std::optional<QDateTime> expiry = m_authToken->expiry();
        if (like.match(m_authToken->permissions()).hasMatch() &&
            (!expiry || *expiry >= QDateTime::currentDateTimeUtc())) {
            notifyDelegateForToken(true);
            return;
        }
    }
    clearToken();

    QUrl authorize = graphUrl(QStringLiteral("oauth/authorize"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("client_id"), QString::fromLatin1(QUrl::toPercentEncoding(m_appID)));
    if (!scope.isEmpty())
        query.addQueryItem(QStringLiteral("scope"), QString::fromLatin1(QUrl::toPercentEncoding(scope)));
    query.addQueryItem(QStringLiteral("type"), QStringLiteral("user_agent"));
    query.addQueryItem(QStringLiteral("display"), QStringLiteral("popup"));
    authorize.setQuery(query);
    if (!m_webViewController)
        m_webViewController = new JxWebViewController(this);
    m_webViewController->setPermissions(scope);
    if (!m_webViewController->startLogin(authorize))
        notifyDelegateForToken(false);
}

void JxFacebook::setAccessToken(const QString& token, double secondsToExpiry, const QString& permissions)
{
    clearToken();
    if (!token.isEmpty())
        m_authToken = std::make_unique<JxAuthenticationToken>(token, secondsToExpiry, permissions);
}

void JxFacebook::setAccessToken(const QString& token, double secondsToExpiry, const QString& permissions,
                                const QString&)
{
    setAccessToken(token, secondsToExpiry, permissions);
    notifyDelegateForToken(m_authToken != nullptr);
}

void JxFacebook::notifyDelegateForToken(bool hasToken)
{
    if (hasToken) {
        SecretStore& store = SecretStore::shared();
        store.writeSecret(key(kTokenKey), m_authToken->authenticationToken());
        if (const std::optional<QDateTime> expiry = m_authToken->expiry())
            store.writeSecret(key(kExpiryKey), expiry->toString(Qt::ISODateWithMs));
        else
            store.deleteSecret(key(kExpiryKey));
        store.writeSecret(key(kPermissionsKey), m_authToken->permissions());
    }
    if (!m_delegate)
        return;
    if (hasToken)
        m_delegate->facebookLoginDidSuccess(this);
    else
        m_delegate->facebookLoginDidFail(this);
}

void JxFacebook::clearToken()
{
    m_authToken.reset();
}

void JxFacebook::invalidateCachedToken()
{
    clearToken();
    SecretStore& store = SecretStore::shared();
    for (const char* name : {kTokenKey, kExpiryKey, kPermissionsKey})
        store.deleteSecret(key(name));
}

std::optional<QString> JxFacebook::accessToken() const
{
    return m_authToken ? std::optional<QString>(m_authToken->authenticationToken()) : std::nullopt;
}

bool JxFacebook::isSessionValid() const
{
    if (!m_authToken)
        return false;
    const std::optional<QDateTime> expiry = m_authToken->expiry();
    return !expiry || *expiry > QDateTime::currentDateTimeUtc();
}

void JxFacebook::sendRequest(const QString& path, QVariantMap params)
{
    params.insert(QStringLiteral("format"), QStringLiteral("json"));
    params.insert(QStringLiteral("sdk"), QStringLiteral("ios"));
    params.insert(QStringLiteral("sdk_version"), QStringLiteral("2"));
    if (isSessionValid())
        params.insert(QStringLiteral("access_token"), m_authToken->authenticationToken());
    auto* request = new FBRequest(graphUrl(path), params, this, this);
    m_request = request;
    request->connect();
}

void JxFacebook::didDismissUI()
{
    if (m_delegate)
        m_delegate->facebookCancel(this);
}

void JxFacebook::requestDidLoad(FBRequest* request, const QVariant& result)
{
    request->deleteLater();
    // A posted video answers with its id; anything else did not post it.
    const QVariant id = result.toMap().value(QStringLiteral("id"));
    if (result.typeId() != QMetaType::QVariantMap || id.toString().isEmpty()) {
        requestDidFailWithError(request, {QString::fromLatin1(FBError::kDomain), FBError::kGenericCode,
                                          {{QStringLiteral("error_msg"), QStringLiteral("The reply names no video.")}},
                                          {}});
        return;
    }
    if (m_delegate)
        m_delegate->facebookRequestDidFinish(this, result, nullptr);
}

void JxFacebook::requestDidFailWithError(FBRequest* request, const FBError& error)
{
    request->deleteLater();
    if (m_delegate)
        m_delegate->facebookRequestDidFinish(this, {}, &error);
}
