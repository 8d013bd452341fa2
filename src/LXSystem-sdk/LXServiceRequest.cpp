/*
 * Builds service addresses from the host setting and runs one HttpRequest per call, using the
 * method, time-out and accepting status looked up for its kind. The two observers are process-wide
 * functions held in function-local statics. send tells the start observer before the request
 * exists, and tells the end observer when the request object is destroyed.
 */
#include "LXSystem-sdk/LXServiceRequest.h"

#include "platform/Settings.h"

#include <QJsonDocument>
#include <QTimer>

namespace {

LXServiceRequest::StartObserver& startObserver()
{
    static LXServiceRequest::StartObserver observer;
    return observer;
}

LXServiceRequest::EndObserver& endObserver()
{
    static LXServiceRequest::EndObserver observer;
    return observer;
}

QUrl underHost(const QStringList& prefix, const QStringList& segments)
{
    // The setting is read on every call, so a changed host applies to the next address built.
    const QUrl host(Settings::string(QString::fromLatin1(LXServiceRequest::kHostSetting)));
    if (!host.isValid() || host.host().isEmpty())
        return {};
    QString path = host.path(QUrl::FullyEncoded);
    // Trailing slashes are removed so the joins below give exactly one slash. Example: host path
    // "/base/" with prefix api, v1 and segment "a b" gives "/base/api/v1/a%20b".
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    for (const QString& segment : prefix)
        path += QLatin1Char('/') + segment;
    for (const QString& segment : segments) {
        // An empty segment makes the whole address invalid instead of collapsing into "//".
        if (segment.isEmpty())
            return {};
        path += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(segment));
    }
    QUrl url = host;
    url.setPath(path, QUrl::StrictMode);
    // Any query or fragment in the setting is dropped.
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

}  // namespace

LXServiceRequest::Traits LXServiceRequest::traits(LXRequestKind kind)
{
    using M = HttpRequest::Method;
    switch (kind) {
    case LXRequestKind::ProductLookup: return {M::Get, 20, 200};
    case LXRequestKind::DeviceRegistration: return {M::Post, 20, 201};
    case LXRequestKind::DeviceStatus: return {M::Get, 20, 200};
    case LXRequestKind::DeviceUpdate: return {M::Put, 25, 204};
    case LXRequestKind::ProductInDevice: return {M::Post, 20, 201};
    case LXRequestKind::UsageUpload: return {M::Post, 22, 201};
    case LXRequestKind::EventUpload: return {M::Post, 20, 201};
    case LXRequestKind::CrashLogUpload: return {M::Post, 20, 201};
    case LXRequestKind::MemberRegistration: return {M::Post, 20, 201};
    case LXRequestKind::MemberUpdate: return {M::Put, 20, 204};
    case LXRequestKind::MemberSignIn: return {M::Post, 20, 201};
    case LXRequestKind::PasswordReset: return {M::Post, 20, 201};
    case LXRequestKind::MemberSignOut: return {M::Delete, 60, 204};
    }
    // Reached only for a value outside the enumeration.
    return {M::Get, 20, 200};
}

void LXServiceRequest::setStartObserver(StartObserver observer)
{
    startObserver() = std::move(observer);
}

void LXServiceRequest::setEndObserver(EndObserver observer)
{
    endObserver() = std::move(observer);
}

bool LXServiceRequest::hasHost()
{
    return underHost({}, {}).isValid();
}

QUrl LXServiceRequest::analyticsUrl(const QStringList& segments)
{
    return underHost({QStringLiteral("api"), QStringLiteral("v1")}, segments);
}

QUrl LXServiceRequest::accountsUrl(const QStringList& segments)
{
    return underHost({}, segments);
}

void LXServiceRequest::send(LXRequestKind kind, const QUrl& url, const QVariant& body, QObject* context,
                            std::function<void(const LXReply&)> done)
{
    const Traits traits = LXServiceRequest::traits(kind);
    if (!url.isValid()) {
        // An invalid address still answers asynchronously, through the event loop, and only while
        // `context` lives; neither observer hears of it.
        QTimer::singleShot(0, context, [done] { done(LXReply{}); });
        return;
    }
    if (const StartObserver& observer = startObserver())
        observer(kind, url);
    // The request is parented to `context`, so destroying the context destroys the request and
    // cuts both connections below.
    auto* request = new HttpRequest(url, context);
    // The request goes once its answer has been handled, or with its context.
    QObject::connect(request, &QObject::destroyed, [kind, url] {
        // This connection has no context object, so it runs even when the request dies together
        // with its context.
        if (const EndObserver& observer = endObserver())
            observer(kind, url);
    });
    request->setMethod(traits.method);
    request->setRawHeader("content-type", "application/json");
    request->setRawHeader("accept", "application/json");
    if (body.isValid())
        request->setBody(QJsonDocument::fromVariant(body).toJson(QJsonDocument::Compact));
    request->setTimeOutSeconds(traits.timeOutSeconds);
    request->setMaximumBodySize(kMaximumReplySize);
    QObject::connect(request, &HttpRequest::finished, context, [request, done, accepting = traits.acceptedStatus] {
        // deleteLater defers the deletion, so the status and data are still readable below.
        request->deleteLater();
        LXReply reply;
        reply.answered = true;
        reply.status = request->responseStatusCode();
        // Only the exact status counts. Example: a DeviceUpdate answered with 200 is answered but
        // not accepted, since only 204 accepts it.
        reply.accepted = reply.status == accepting;
        // A body that is not JSON gives an invalid variant.
        reply.json = QJsonDocument::fromJson(request->responseData()).toVariant();
        done(reply);
    });
    QObject::connect(request, &HttpRequest::failed, context, [request, done] {
        request->deleteLater();
        // A failure yields a default reply: answered and accepted are false and the status is 0.
        done(LXReply{});
    });
    request->startAsynchronous();
}
