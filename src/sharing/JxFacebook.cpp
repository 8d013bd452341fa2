/*
 * A client for the social network's graph service that gets an access token and sends requests,
 * reporting to a JxFacebookDelegate. getAccessTokenForPermissions reuses the token held in memory
 * or in SecretStore when it covers the scope and has not expired; otherwise it starts a browser
 * login through JxWebViewController. The four-argument setAccessToken completes a login and tells
 * the delegate. "me/videos" goes through an FBRequest, and requestDidLoad and
 * requestDidFailWithError report its outcome. Every other request, and each FQL query, runs a
 * blocking HttpRequest on a pool thread and is reported from finishSynchronous.
 */
#include "sharing/JxFacebook.h"

#include "platform/HttpRequest.h"
#include "platform/SecretStore.h"
#include "platform/Settings.h"
#include "sharing/FBRequest.h"
#include "sharing/JxFacebookDelegate.h"
#include "sharing/JxWebViewController.h"

#include <QFutureWatcher>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QtConcurrent/QtConcurrentRun>

namespace {

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

// A field's value as it travels in a form or a query: text in UTF-8, bytes as they are, escaped either way,
// so that no value can add a field of its own.
QByteArray escapedValue(const QVariant& value)
{
    // For example, the text "a&b" travels as "a%26b".
    const QByteArray bytes = value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
    return bytes.toPercentEncoding();
}

QByteArray formFields(const QVariantMap& fields)
{
    QByteArray text;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        if (!text.isEmpty())
            text += '&';
        // Keys are escaped as well. QVariantMap iterates in key order, so the fields come out
        // sorted by name.
        text += QUrl::toPercentEncoding(it.key()) + '=' + escapedValue(*it);
    }
    return text;
}

// `path` of `host`, with the query `path` brings and the fields added to it.
QUrl addressWithFields(const QUrl& host, const QString& path, const QVariantMap& fields)
{
    QUrl url(host);
    const qsizetype mark = path.indexOf(u'?');
    QString base = url.path();
    if (!base.endsWith(u'/'))
        base += u'/';
    url.setPath(base + (mark < 0 ? path : path.left(mark)));
    QByteArray query = mark < 0 ? QByteArray() : path.mid(mark + 1).toUtf8();
    const QByteArray added = formFields(fields);
    if (!query.isEmpty() && !added.isEmpty())
        query += '&';
    query += added;
    if (!query.isEmpty())
        url.setQuery(QString::fromUtf8(query));
    return url;
}

JxFacebook::SyncReply sendSynchronously(HttpRequest& request)
{
    // The raw body is kept even on an error, since finishSynchronous passes it on.
    request.setTimeOutSeconds(FBRequest::kTimeOutSeconds);
    request.startSynchronous();
    JxFacebook::SyncReply reply;
    reply.raw = request.responseData();
    if (request.error() != HttpRequest::Error::None) {
        const int status = request.responseStatusCode();
        // A positive status means the server answered, so the error takes the domain and that
        // status. Otherwise the request never got an answer, and the error has no domain and code
        // -1.
        reply.error = FBError{status > 0 ? QString::fromLatin1(FBError::kDomain) : QString(), status > 0 ? status : -1,
                              {}, request.errorString()};
    }
    return reply;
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
    // The host is read from Settings on every call, so a changed setting applies to the next
    // address.
    QUrl url(Settings::string(key(kGraphHostSetting)));
    url.setPath(url.path() + (url.path().endsWith(u'/') ? QString() : QStringLiteral("/")) + path);
    return url;
}

void JxFacebook::getAccessTokenForPermissions(const QStringList& permissions, bool cached)
{
    // The failure reason is reset first, so a reason from an earlier attempt does not outlive it.
    m_loginFailure = LoginFailure::None;
    const QString scope = permissions.join(u',');
    // The store is read only when no token is held in memory, and only when both the token and its
    // permissions are stored.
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
        // wildcardToRegularExpression anchors the pattern to the whole text, so the stored
        // permissions must equal the comma-joined request, case aside, with * and ? as wildcards.
        // "publish_stream" matches "PUBLISH_STREAM" but not "publish_stream,email".
        const QRegularExpression like(QRegularExpression::wildcardToRegularExpression(scope),
                                      QRegularExpression::CaseInsensitiveOption);
        const std::optional<QDateTime> expiry = m_authToken->expiry();
        // An expiry equal to now is still accepted here, whereas isSessionValid needs one strictly
        // later.
        if (like.match(m_authToken->permissions()).hasMatch() &&
            (!expiry || *expiry >= QDateTime::currentDateTimeUtc())) {
            // notifyDelegateForToken also writes the token back to the store.
            notifyDelegateForToken(true);
            return;
        }
    }
    // A held token that did not qualify is dropped, so a login that fails leaves no token behind.
    clearToken();

    QUrl authorize = graphUrl(QStringLiteral("oauth/authorize"));
    QUrlQuery query;
    // The values are escaped first, so an & or = in the ID or the scope cannot add a query item.
    query.addQueryItem(QStringLiteral("client_id"), QString::fromLatin1(QUrl::toPercentEncoding(m_appID)));
    if (!scope.isEmpty())
        query.addQueryItem(QStringLiteral("scope"), QString::fromLatin1(QUrl::toPercentEncoding(scope)));
    query.addQueryItem(QStringLiteral("type"), QStringLiteral("user_agent"));
    query.addQueryItem(QStringLiteral("display"), QStringLiteral("popup"));
    authorize.setQuery(query);
    // The controller is created once, parented to this client, and reused by later logins.
    if (!m_webViewController)
        m_webViewController = new JxWebViewController(this);
    m_webViewController->setPermissions(scope);
    // On Started nothing is reported yet. The other two results record why for
    // loginFailureMessageKey and report the failure at once.
    switch (m_webViewController->startLogin(authorize)) {
    case JxWebViewController::LoginStart::Started:
        return;
    case JxWebViewController::LoginStart::NoListener:
        m_loginFailure = LoginFailure::NoListener;
        break;
    case JxWebViewController::LoginStart::NoBrowser:
        m_loginFailure = LoginFailure::NoBrowser;
        break;
    }
    notifyDelegateForToken(false);
}

void JxFacebook::setAccessToken(const QString& token, double secondsToExpiry, const QString& permissions)
{
    // The old token is cleared first, so an empty token leaves none held.
    clearToken();
    if (!token.isEmpty())
        m_authToken = std::make_unique<JxAuthenticationToken>(token, secondsToExpiry, permissions);
}

void JxFacebook::setAccessToken(const QString& token, double secondsToExpiry, const QString& permissions,
                                const QString&)
{
    setAccessToken(token, secondsToExpiry, permissions);
    // A login that ends without a token counts as refused.
    m_loginFailure = m_authToken ? LoginFailure::None : LoginFailure::Refused;
    notifyDelegateForToken(m_authToken != nullptr);
}

void JxFacebook::notifyDelegateForToken(bool hasToken)
{
    if (hasToken) {
        SecretStore& store = SecretStore::shared();
        // The token is saved on every success, even one just read from the store, and whether or
        // not there is a delegate.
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

QString JxFacebook::loginFailureMessageKey(LoginFailure failure)
{
    switch (failure) {
    case LoginFailure::NoBrowser: return QStringLiteral("FacebookNoBrowserAlert");
    case LoginFailure::NoListener: return QStringLiteral("FacebookNoListenerAlert");
    case LoginFailure::None:
    // None and Refused share the general login alert.
    case LoginFailure::Refused: break;
    }
    return QStringLiteral("FacebookLoginFailAlert");
}

void JxFacebook::clearToken()
{
    m_authToken.reset();
}

void JxFacebook::invalidateCachedToken()
{
    clearToken();
    SecretStore& store = SecretStore::shared();
    // All three entries go, so the next cached call finds nothing to reuse.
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

void JxFacebook::sendRequest(const QString& path, QVariantMap params, bool usePostRequest)
{
    // Only "me/videos" takes the FBRequest path. Host, token and request are copied before the
    // lambda, so the pool thread reads no member.
    if (path != QLatin1String("me/videos")) {
        const RequestRecord record{path, params, usePostRequest};
        const QUrl host(Settings::string(key(kGraphHostSetting)));
        const QString token = accessToken().value_or(QString());
        runSynchronously(path, [host, token, record] { return sendFacebookRequest(host, token, record); });
        return;
    }
    params.insert(QStringLiteral("format"), QStringLiteral("json"));
    params.insert(QStringLiteral("sdk"), QStringLiteral("ios"));
    params.insert(QStringLiteral("sdk_version"), QStringLiteral("2"));
    // The token is added only while the session is valid, so an expired token is not sent.
    if (isSessionValid())
        params.insert(QStringLiteral("access_token"), m_authToken->authenticationToken());
    auto* request = new FBRequest(graphUrl(path), params, this, this);
    // m_request points at the latest request. The callbacks below schedule its deletion.
    m_request = request;
    request->connect();
}

void JxFacebook::sendRequest(const QString& path)
{
    sendRequest(path, {}, false);
}

void JxFacebook::sendFQLRequest(const QString& query)
{
    const QUrl host(Settings::string(key(kQueryHostSetting)));
    const QString token = accessToken().value_or(QString());
    runSynchronously(query, [host, token, query] { return sendFacebookFQLRequest(host, token, query); });
}

void JxFacebook::runSynchronously(const QString& request, std::function<SyncReply()> work)
{
    // Without a token the network would refuse the request anyway: the caller hears so, once, as with any reply.
    if (!m_authToken) {
        SyncReply refused;
        refused.error = FBError{QString::fromLatin1(FBError::kDomain), FBError::kGenericCode,
                                {{QStringLiteral("error_msg"), QStringLiteral("Not signed in.")}}, {}};
        // The queued call makes the refusal reach the delegate after sendRequest returns, as a
        // real reply would.
        QMetaObject::invokeMethod(this, [this, request, refused] { finishSynchronous(request, refused); },
                                  Qt::QueuedConnection);
        return;
    }
    // The watcher goes with the client: a reply that comes after it is dropped. The request itself runs to its
    // end on the pool's thread, which nothing waits for.
    auto* watcher = new QFutureWatcher<SyncReply>(this);
    connect(watcher, &QFutureWatcher<SyncReply>::finished, this, [this, watcher, request] {
        // deleteLater only schedules the deletion, so watcher->result() on the next line still
        // reads a live watcher.
        watcher->deleteLater();
        finishSynchronous(request, watcher->result());
    });
    // The work is moved into the pool thread's task; the blocking request runs there, off the
    // calling thread.
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

void JxFacebook::finishSynchronous(const QString& request, const SyncReply& reply)
{
    if (!m_delegate)
        return;
    // "result" is the raw body read as Latin-1 text, next to the raw bytes themselves and the
    // request text.
    const QVariantMap result{{QStringLiteral("result"), QString::fromLatin1(reply.raw)},
                             {QStringLiteral("request"), request},
                             {QStringLiteral("raw"), reply.raw},
                             {QStringLiteral("sender"), QVariant::fromValue<QObject*>(this)}};
    // The error pointer is null when there was no error, and it points into reply only for the
    // length of the call.
    m_delegate->facebookRequestDidFinish(this, result, reply.error ? &*reply.error : nullptr);
}

JxFacebook::SyncReply JxFacebook::sendFacebookRequest(const QUrl& graphHost, const QString& token,
                                                      const RequestRecord& record)
{
    QVariantMap fields = record.params;
    // POST carries the token in the form body with the fields, while the URL keeps only the path's
    // own query. GET puts the fields in the query and the token in an Authorization Bearer header.
    if (record.postRequest) {
        fields.insert(QStringLiteral("access_token"), token);
        HttpRequest request(addressWithFields(graphHost, record.request, {}));
        request.setMethod(HttpRequest::Method::Post);
        request.setRawHeader("content-type", "application/x-www-form-urlencoded");
        request.setBody(formFields(fields));
        return sendSynchronously(request);
    }
    HttpRequest request(addressWithFields(graphHost, record.request, fields));
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    return sendSynchronously(request);
}

JxFacebook::SyncReply JxFacebook::sendFacebookFQLRequest(const QUrl& queryHost, const QString& token,
                                                         const QString& query)
{
    // FQL goes to its own host setting at a fixed path, with the query and the json format as
    // fields.
    HttpRequest request(addressWithFields(queryHost, QStringLiteral("method/fql.query"),
                                          {{QStringLiteral("query"), query}, {QStringLiteral("format"), QStringLiteral("json")}}));
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    return sendSynchronously(request);
}

void JxFacebook::didDismissUI()
{
    if (m_delegate)
        m_delegate->facebookCancel(this);
}

void JxFacebook::requestDidLoad(FBRequest* request, const QVariant& result)
{
    // The request is deleted later rather than now, because this is its own callback.
    request->deleteLater();
    // A posted video answers with its id; anything else did not post it.
    const QVariant id = result.toMap().value(QStringLiteral("id"));
    // Only a map with a non-empty "id" counts as a success. Anything else is turned into a
    // failure, so the delegate hears once either way.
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
    // The delegate gets an empty result and a pointer to the error, valid only during the call.
    if (m_delegate)
        m_delegate->facebookRequestDidFinish(this, {}, &error);
}
