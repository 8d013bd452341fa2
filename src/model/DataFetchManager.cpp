/*
 * Runs the content-pack installer's two kinds of HTTP request, both set up by prepare with JSON
 * headers, a retry count and the time-out current when the request starts. Each request is
 * allocated on the heap and deletes itself later from its finished or failed handler. Handlers are
 * connected with the context or delegate as receiver, so they stop firing once that object is
 * destroyed. Lookup replies are capped at 1 MiB and pack downloads at 1 GiB.
 */
#include "model/DataFetchManager.h"

#include "model/LXSourceDownloadManager.h"
#include "model/SourceHttpRequest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr int kRetriesOnTimeOut = 3;
constexpr qint64 kMaximumLookupSize = 1024 * 1024;
// A pack's archive goes to disk, not to memory, and the extractor limits what it unpacks to.
constexpr qint64 kMaximumPackSize = qint64(1) << 30;
// Read only in prepare, so a change affects requests started afterwards, not ones already running.
double g_timeOutSeconds = 10.0;

void prepare(HttpRequest* request)
{
    request->setRawHeader("Content-Type", "application/json");
    request->setRawHeader("Accept", "application/json");
    request->setNumberOfTimesToRetryOnTimeout(kRetriesOnTimeOut);
    request->setTimeOutSeconds(g_timeOutSeconds);
}

std::optional<QVariantMap> firstDictionary(const HttpRequest& request)
{
    const int status = request.responseStatusCode();
    // A non-2xx status gives nothing, even when the body would parse.
    if (status < 200 || status > 299)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(request.responseData());
    // Only the first element is used. For example, [{"a":1}, 2] gives {a: 1}, while a bare {"a":1}
    // or [] gives nothing.
    if (!document.isArray() || document.array().isEmpty() || !document.array().first().isObject())
        return std::nullopt;
    return document.array().first().toObject().toVariantMap();
}

}  // namespace

void DataFetchManager::fetchDataFromURL(const QUrl& url, QObject* context,
                                        std::function<void(std::optional<QVariantMap>)> done)
{
    auto* request = new HttpRequest(url, context);
    prepare(request);
    request->setMaximumBodySize(kMaximumLookupSize);
    QObject::connect(request, &HttpRequest::finished, context, [request, done] {
        // deleteLater rather than delete, because the handler runs inside the request's own
        // signal; the reply is still readable on the next line, since deletion waits for the event
        // loop.
        request->deleteLater();
        done(firstDictionary(*request));
    });
    QObject::connect(request, &HttpRequest::failed, context, [request, done] {
        request->deleteLater();
        done(std::nullopt);
    });
    request->startAsynchronous();
}

void DataFetchManager::downloadSourceFromURL(const QUrl& url, const QString& sourceName, const QString& tempPath,
                                             LXSourceDownloadManager* delegate)
{
    auto* request = new SourceHttpRequest(url, sourceName, delegate);
    prepare(request);
    request->setDownloadDestinationPath(tempPath);
    request->setMaximumBodySize(kMaximumPackSize);
    // Each signal is forwarded together with the request, so the delegate can tell concurrent
    // downloads apart.
    QObject::connect(request, &HttpRequest::responseHeadersReceived, delegate,
                     [delegate, request] { delegate->requestDidReceiveResponseHeaders(request); });
    QObject::connect(request, &HttpRequest::expectedSizeReceived, delegate,
                     [delegate, request](qint64 bytes) { delegate->requestIncrementDownloadSizeBy(request, bytes); });
    QObject::connect(request, &HttpRequest::bytesReceived, delegate,
                     [delegate, request](qint64 count) { delegate->requestDidReceiveBytes(request, count); });
    QObject::connect(request, &HttpRequest::finished, delegate, [delegate, request] {
        request->deleteLater();
        delegate->requestFinished(request);
    });
    QObject::connect(request, &HttpRequest::failed, delegate, [delegate, request] {
        request->deleteLater();
        delegate->requestFailed(request);
    });
    request->startAsynchronous();
}

double DataFetchManager::timeOutSeconds()
{
    return g_timeOutSeconds;
}

void DataFetchManager::setTimeOutSeconds(double seconds)
{
    // Nothing bounds or checks the value; it is copied into each request as prepare runs.
    g_timeOutSeconds = seconds;
}
