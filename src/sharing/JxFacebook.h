#pragma once

#include "sharing/FBRequestDelegate.h"
#include "sharing/JxAuthenticationToken.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class FBRequest;
class JxFacebookDelegate;
class JxWebViewController;

// The social-network client: obtains an access token through the browser sign-in (JxWebViewController),
// keeps it in the system keyring between runs, and posts a video to "me/videos" with it. The token travels
// only in request bodies to the network's Graph host. Main thread only.
class JxFacebook : public QObject, public FBRequestDelegate {
    Q_OBJECT
public:
    // The network's Graph host and the product's application identifier there.
    static constexpr const char* kGraphHostSetting = "FacebookGraphHost";
    static constexpr const char* kAppIDSetting = "FacebookAppID";
    // Keyring entries of the cached token.
    static constexpr const char* kTokenKey = "FBAStoreccessToken";
    static constexpr const char* kExpiryKey = "FBStoreTokenExpiry";
    static constexpr const char* kPermissionsKey = "FBStoreAccessPermissions";

    JxFacebook(const QString& appID, JxFacebookDelegate* delegate, QObject* parent = nullptr);
    ~JxFacebook() override;

    // A held (or, with `cached`, a kept) token granted for these permissions and not expired is used at
    // once; otherwise the browser sign-in starts. The delegate hears the outcome.
    void getAccessTokenForPermissions(const QStringList& permissions, bool cached);
    void setAccessToken(const QString& token, double secondsToExpiry, const QString& permissions);
    // The sign-in's outcome: a token (kept and announced) or a failure.
    void setAccessToken(const QString& token, double secondsToExpiry, const QString& permissions,
                        const QString& error);
    void clearToken();
    // Forgets the token, also the one kept in the keyring.
    void invalidateCachedToken();
    std::optional<QString> accessToken() const;
    bool isSessionValid() const;

    // Posts `params` to `path` of the Graph host with "format", "sdk", "sdk_version" and the token added.
    // Only "me/videos" is sent; the outcome reaches the delegate's facebookRequestDidFinish.
    void sendRequest(const QString& path, QVariantMap params);

    // From the sign-in window: the user gave up.
    void didDismissUI();

    JxWebViewController* webViewController() const { return m_webViewController; }

    void requestDidFailWithError(FBRequest* request, const FBError& error) override;
    void requestDidLoad(FBRequest* request, const QVariant& result) override;

private:
    void notifyDelegateForToken(bool hasToken);
    QUrl graphUrl(const QString& path) const;

    QString m_appID;
    JxFacebookDelegate* m_delegate;
    JxWebViewController* m_webViewController = nullptr;  // a child, made at the first sign-in
    std::unique_ptr<JxAuthenticationToken> m_authToken;
    QPointer<FBRequest> m_request;
};
