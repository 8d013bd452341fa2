/*
 * Sends one multipart POST through HttpRequest and turns its reply into a single delegate call.
 * The constructor makes the boundary, and connect() tells the delegate the request is loading,
 * builds the body from m_params and starts the transfer. Then finished() or the failure handler
 * releases the HttpRequest and calls requestDidLoad or requestDidFailWithError, moving m_state
 * from Loading to Complete or Error. parseJsonResponse decides the result or error of a reply body
 * on its own.
 */
#include "sharing/FBRequest.h"

#include "platform/HttpRequest.h"
#include "sharing/FBRequestDelegate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace {

FBError replyError(int code, const QVariantMap& userInfo)
{
    return {QString::fromLatin1(FBError::kDomain), code, userInfo, {}};
}

}  // namespace

FBRequest::FBRequest(const QUrl& url, const QVariantMap& params, FBRequestDelegate* delegate, QObject* parent)
    : QObject(parent)
    , m_url(url)
    , m_params(params)
    , m_delegate(delegate)
{
    QRandomGenerator* random = QRandomGenerator::system();
    // Two random 64-bit numbers in base 36 make a string unlikely to occur in the field values or
    // image bytes.
    m_boundary = "peltra" + QByteArray::number(random->generate64(), 36) + QByteArray::number(random->generate64(), 36);
}

FBRequest::~FBRequest()
{
    delete m_request;
}

QByteArray FBRequest::generatePostBody() const
{
    const QByteArray delimiter = "\r\n--" + m_boundary + "\r\n";
    QByteArray body = "--" + m_boundary + "\r\n";
    // QVariantMap iterates in key order, so text fields come first in key order, then byte fields
    // in key order, and a fixed boundary gives the same bytes each time.
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it) {
        if (it->typeId() == QMetaType::QByteArray)
            continue;
        body += "Content-Disposition: form-data; name=\"" + it.key().toUtf8() + "\"\r\n\r\n";
        body += it->toString().toUtf8();
        body += delimiter;
    }
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it) {
        if (it->typeId() != QMetaType::QByteArray)
            continue;
        body += "Content-Disposition: form-data; filename=\"" + it.key().toUtf8() + "\"\r\nContent-Type: image/png\r\n\r\n";
        body += it->toByteArray();
        body += delimiter;
    }
    // The last delimiter closes the body, as multipart readers require.
    body.insert(body.size() - 2, "--");
    return body;
}

QVariant FBRequest::parseJsonResponse(const QByteArray& data, std::optional<FBError>* error)
{
    const QByteArray text = data.trimmed();
    // The bare words are checked before JSON parsing: "true" becomes a result map, and "false"
    // becomes a generic error.
    if (text == "true")
        return QVariantMap{{QStringLiteral("result"), QStringLiteral("true")}};
    if (text == "false") {
        if (error)
            *error = replyError(FBError::kGenericCode,
                                {{QStringLiteral("error_msg"), QStringLiteral("This operation can not be completed")}});
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(text, &parseError);
    // When the body is not JSON, the result is invalid and the error is left untouched, so
    // finished() hands over the raw bytes unless the status failed.
    if (parseError.error != QJsonParseError::NoError || json.isNull())
        return {};
    if (json.isArray())
        return json.array().toVariantList();
    const QVariantMap object = json.object().toVariantMap();
    // A reply with "error" takes the generic code even if it also has "error_code"; a non-numeric
    // error_code becomes 0 through toInt.
    if (object.contains(QStringLiteral("error"))) {
        if (error)
            *error = replyError(FBError::kGenericCode, object);
        return {};
    }
    if (object.contains(QStringLiteral("error_code"))) {
        if (error)
            *error = replyError(object.value(QStringLiteral("error_code")).toInt(), object);
        return {};
    }
    // The error is set, yet the object is still returned; finished() reports the error and
    // discards the object.
    if (error && (object.contains(QStringLiteral("error_msg")) || object.contains(QStringLiteral("error_reason"))))
        *error = replyError(FBError::kGenericCode, object);
    return object;
}

void FBRequest::connect()
{
    if (m_delegate)
        m_delegate->requestLoading(this);
    m_request = new HttpRequest(m_url, this);
    m_request->setMethod(HttpRequest::Method::Post);
    m_request->setTimeOutSeconds(kTimeOutSeconds);
    m_request->setRawHeader("User-Agent", "FacebookConnect");
    m_request->setRawHeader("Content-Type", "multipart/form-data; boundary=" + m_boundary);
    m_request->setBody(generatePostBody());
    QObject::connect(m_request, &HttpRequest::finished, this, &FBRequest::finished);
    QObject::connect(m_request, &HttpRequest::failed, this, [this] {
        // The pointer is kept so its error text can still be read after m_request is cleared;
        // deleteLater keeps the object alive until control returns to the event loop. An empty
        // domain and code -1 mark a transport failure.
        const HttpRequest* request = m_request;
        m_request->deleteLater();
        m_request = nullptr;
        failWithError({QString(), -1, {}, request->errorString()});
    });
    m_state = kFBRequestStateLoading;
    m_request->startAsynchronous();
}

void FBRequest::finished()
{
    // Everything is read before the request is released, so loading() is already false when the
    // delegate is called.
    const QByteArray data = m_request->responseData();
    const HttpRequest::Error status = m_request->error();
    const int code = m_request->responseStatusCode();
    m_request->deleteLater();
    m_request = nullptr;

    std::optional<FBError> error;
    const QVariant result = parseJsonResponse(data, &error);
    // The HTTP status becomes the error only when the reply named none, so the reply's own error
    // details win.
    if (!error && status != HttpRequest::Error::None)
        error = replyError(code, {{QStringLiteral("error_msg"), QStringLiteral("HTTP status %1").arg(code)}});
    if (error) {
        failWithError(*error);
        return;
    }
    m_state = kFBRequestStateComplete;
    if (m_delegate)
        m_delegate->requestDidLoad(this, result.isValid() ? result : QVariant(data));
}

void FBRequest::failWithError(const FBError& error)
{
    m_state = kFBRequestStateError;
    if (m_delegate)
        m_delegate->requestDidFailWithError(this, error);
}
