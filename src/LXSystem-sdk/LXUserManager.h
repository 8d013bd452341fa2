#pragma once

#include "LXSystem-sdk/LXServiceRequest.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

// The client of the maker's member accounts: registration, sign-in with e-mail and password or through the
// browser, completion of the member's e-mail and birthday, password reset and sign-out. The member's token
// lives in the system keyring (SecretStore), never in the user defaults or on a clipboard; sign-out removes
// it. Also answers, for the whole library, whether the service can be reached. Main thread.
class LXUserManager : public QObject {
    Q_OBJECT
public:
    // The kinds of account request; each reply is judged by its own request's kind (not by the kind started
    // last).
    enum OperateType {
        OperateLogin = 1,
        OperateRegister = 2,
        OperateForgetPassword = 3,
        OperateUpdate = 4,
    };

    // The key of the member's token in the SecretStore.
    static constexpr const char* kTokenSecretKey = "LXMemberAuthToken";
    // The application's address scheme that the browser sign-in asks the service to call back.
    static constexpr const char* kUrlScheme = "peltra";

    using UrlOpener = std::function<bool(const QUrl&)>;

    static LXUserManager& sharedManager();

    explicit LXUserManager(QObject* parent = nullptr);

    // No when no service host is set or the system says the network cannot be reached.
    bool isNetworkReachable() const;
    // Posts "LXConnectInternetFailed".
    void networkFailed();

    // Whether a member is signed in: a token in this application's keyring entry.
    bool isLuxtorMember();
    // True when the service reported that the member's information still needs completing.
    bool isCompletedInfomation() const { return m_luxtorNoEmail == QLatin1String("1"); }

    void registerLXSystem(const QString& birthday, const QString& nickName, const QString& email, const QString& passWord,
                          const QString& comfirmPassWord);
    void loginLX(const QString& email, const QString& password);
    void completeUserInformation(const QString& unused, const QString& email, const QString& birthday);
    void forgetPassword(const QString& email);
    // Removes the member's token, id and flags at once, then tells the service; reports the service's answer.
    void logoutLuxtorMember();

    // Browser sign-in: opens the service's sign-in page for the network, which calls the application back
    // through kUrlScheme with a query for parseQueryString.
    void loginUseFacebook();
    void loginUseTwitter();
    void loginUseSina();
    QString getBundleUrl() const { return QString::fromLatin1(kUrlScheme); }
    // Reads the callback's query. The member it names is kept only while a browser sign-in started here is
    // under way, and only with an id that can be part of an address.
    QVariantMap parseQueryString(const QString& query);

    static bool checkEmail(const QString& text);
    // A birthday "yyyy-MM-dd" that is a real date before today.
    static bool checkBirthday(const QString& text);

    QString luxtorUserId() const { return m_luxtorUserId; }
    bool hasLoginedIn() const { return m_hasLoginedIn; }

    void setUrlOpener(UrlOpener opener);

private:
    void send(OperateType kind, LXRequestKind request, const QUrl& url, const QVariantMap& body);
    void requestFinished(OperateType kind, const LXReply& reply);
    void requestFailed(OperateType kind);
    void keepMember(const QString& userId, const QString& token);
    void forgetMember();
    void openSignInPage(const QString& network);

    QString m_luxtorUserId;
    QString m_luxtorAuthToken;
    QString m_luxtorNoEmail;
    bool m_hasLoginedIn = false;
    std::optional<QDateTime> m_browserSignInStarted;
    UrlOpener m_opener;
};
