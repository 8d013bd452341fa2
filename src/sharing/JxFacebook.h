#pragma once

#include "sharing/FBError.h"
#include "sharing/FBRequestDelegate.h"
#include "sharing/JxAuthenticationToken.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class FBRequest;
class JxFacebookDelegate;
class JxWebViewController;

// The social-network client: obtains an access token through the browser sign-in (JxWebViewController),
// keeps it in the system keyring between runs, and posts a video to "me/videos" with it. Other Graph paths
// and the query language are sent as one synchronous request each on a worker thread; their outcome comes
// back to the delegate on this client's thread. The token travels only in request bodies and headers, never
// in an address. Main thread only.
class JxFacebook : public QObject, public FBRequestDelegate {
    Q_OBJECT
public:
    // The network's Graph host, its query-language host and the product's application identifier there.
    static constexpr const char* kGraphHostSetting = "FacebookGraphHost";
    static constexpr const char* kQueryHostSetting = "FacebookQueryHost";
    static constexpr const char* kAppIDSetting = "FacebookAppID";
    // Keyring entries of the cached token.
    static constexpr const char* kTokenKey = "FBAStoreccessToken";
    static constexpr const char* kExpiryKey = "FBStoreTokenExpiry";
    static constexpr const char* kPermissionsKey = "FBStoreAccessPermissions";

    // Why the last sign-in gave no token.
    enum class LoginFailure {
        None,
        NoBrowser,   // no browser could be opened for the network's sign-in page
        NoListener,  // the sign-in's answer could not be awaited on this computer
        Refused,     // the network answered without a token (the user declined, say)
    };

    // A request of the general path: its Graph path, its fields and whether it is posted.
    struct RequestRecord {
        QString request;
        QVariantMap params;
        bool postRequest = false;
    };
    // What a synchronous request brought back: the reply's bytes, or the failure.
    struct SyncReply {
        QByteArray raw;
        std::optional<FBError> error;
    };

    JxFacebook(const QString& appID, JxFacebookDelegate* delegate, QObject* parent = nullptr);
    ~JxFacebook() override;

    // A held (or, with `cached`, a kept) token granted for these permissions and not expired is used at
    // once; otherwise the browser sign-in starts. The delegate hears the outcome.
    void getAccessTokenForPermissions(const QStringList& permissions, bool cached);
    void setAccessToken(const QString& token, double secondsToExpiry, const QString& permissions);
    // The sign-in's outcome: a token (kept and announced) or a failure.
    void setAccessToken(const QString& token, double secondsToExpiry, const QString& permissions,
                        const QString& error);
    LoginFailure loginFailure() const { return m_loginFailure; }
    // The string-table key of the message that tells a failed sign-in's cause.
    static QString loginFailureMessageKey(LoginFailure failure);
    void clearToken();
    // Forgets the token, also the one kept in the keyring.
    void invalidateCachedToken();
    std::optional<QString> accessToken() const;
    bool isSessionValid() const;

    // "me/videos": posts `params` as a multipart form with "format", "sdk", "sdk_version" and the token
    // added, whatever `usePostRequest` says. Any other path goes out through sendFacebookRequest on a worker
    // thread, posted as a form or fetched with the fields in its query. Either way the outcome reaches the
    // delegate's facebookRequestDidFinish on this client's thread; the general path answers with
    // {"result": the reply as text, "request": the path, "raw": its bytes, "sender": the client}.
    void sendRequest(const QString& path, QVariantMap params, bool usePostRequest);
    // A GET of `path` without fields.
    void sendRequest(const QString& path);
    // A query-language request on a worker thread (sendFacebookFQLRequest), answered like the general path
    // with the query as "request".
    void sendFQLRequest(const QString& query);

    // The worker side of the general path and of the query language: one synchronous request with the token
    // in the form (POST) or in an "Authorization" header (GET), every field percent-escaped. Any thread; the
    // worker's own event loop runs while it waits.
    static SyncReply sendFacebookRequest(const QUrl& graphHost, const QString& token, const RequestRecord& record);
    static SyncReply sendFacebookFQLRequest(const QUrl& queryHost, const QString& token, const QString& query);

    // From the sign-in window: the user gave up.
    void didDismissUI();

    JxWebViewController* webViewController() const { return m_webViewController; }

    void requestDidFailWithError(FBRequest* request, const FBError& error) override;
    void requestDidLoad(FBRequest* request, const QVariant& result) override;

private:
    void notifyDelegateForToken(bool hasToken);
    QUrl graphUrl(const QString& path) const;
    // Runs `work` on a worker thread and answers the delegate with its reply under the name `request`.
    void runSynchronously(const QString& request, std::function<SyncReply()> work);
    void finishSynchronous(const QString& request, const SyncReply& reply);

    QString m_appID;
    JxFacebookDelegate* m_delegate;
    JxWebViewController* m_webViewController = nullptr;  // a child, made at the first sign-in
    std::unique_ptr<JxAuthenticationToken> m_authToken;
    QPointer<FBRequest> m_request;
    LoginFailure m_loginFailure = LoginFailure::None;
};
