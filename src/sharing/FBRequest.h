#pragma once

#include "platform/HttpRequest.h"
#include "sharing/FBError.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <optional>

class FBRequestDelegate;

// One request to the social network's Graph interface: a multipart form POST whose JSON reply becomes a
// result or an FBError. The fields travel only in the body (the address carries none of them, so the token
// never shows in a request line or a log); string fields as form fields, byte fields as file parts. A
// request is used once. Main thread only.
class FBRequest : public QObject {
    Q_OBJECT
public:
    enum FBRequestState { kFBRequestStateReady = 0, kFBRequestStateLoading, kFBRequestStateComplete, kFBRequestStateError };

    static constexpr double kTimeOutSeconds = 180.0;

    FBRequest(const QUrl& url, const QVariantMap& params, FBRequestDelegate* delegate, QObject* parent = nullptr);
    ~FBRequest() override;

    QUrl url() const { return m_url; }
    QVariantMap params() const { return m_params; }
    FBRequestState state() const { return m_state; }
    bool loading() const { return m_request != nullptr; }
    // A fresh random boundary is made for every request; tests fix one to compare bytes.
    QByteArray boundary() const { return m_boundary; }
    void setBoundary(const QByteArray& boundary) { m_boundary = boundary; }

    // "--boundary", then every string field and every byte field (a file part named by its key), each
    // followed by its delimiter, the last one closing the body.
    QByteArray generatePostBody() const;
    // The reply table: a result, an error, or neither (not JSON).
    static QVariant parseJsonResponse(const QByteArray& data, std::optional<FBError>* error);

    void connect();

private:
    void finished();
    void failWithError(const FBError& error);

    QUrl m_url;
    QVariantMap m_params;
    FBRequestDelegate* m_delegate = nullptr;
    QByteArray m_boundary;
    QPointer<HttpRequest> m_request;
    FBRequestState m_state = kFBRequestStateReady;
};
