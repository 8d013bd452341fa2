/*
 * Runs the member-account requests and keeps the signed-in member. Each public request checks that
 * the service can be reached, validates its input, builds a body and hands it to send, which
 * captures the request's kind so that the reply is routed to requestFinished or requestFailed;
 * these post the notifications that outcomeOf picks for that kind. keepMember is the only place
 * that sets a member, after a password sign-in's reply or an expected browser callback, and
 * forgetMember is the only place that clears one. Both keep the token in the SecretStore and the
 * id in LXDefaults, in step with the fields.
 */
#include "LXSystem-sdk/LXUserManager.h"

#include "LXSystem-sdk/LXClock.h"
#include "LXSystem-sdk/LXDefaults.h"
#include "LXSystem-sdk/LXDeviceInfomation.h"
#include "LXSystem-sdk/LXNotificationNames.h"
#include "LXSystem-sdk/LXServiceRequest.h"
#include "LXSystem-sdk/LXSystemManager.h"

#include "platform/NetworkReachability.h"
#include "platform/SecretStore.h"

#include <QDesktopServices>
#include <QRegularExpression>

namespace {

// How long a browser sign-in started here waits for the service to call back.
constexpr qint64 kBrowserSignInSeconds = 10 * 60;

// Maps a request kind to its notification names; OperateUpdate, and any value outside the enum,
// falls through to kModifyUserInfo.
LXNotificationNames::Outcome outcomeOf(LXUserManager::OperateType kind)
{
    switch (kind) {
    case LXUserManager::OperateLogin: return LXNotificationNames::kLogin;
    case LXUserManager::OperateRegister: return LXNotificationNames::kRegist;
    case LXUserManager::OperateForgetPassword: return LXNotificationNames::kForgetPassword;
    case LXUserManager::OperateUpdate: break;
    }
    return LXNotificationNames::kModifyUserInfo;
}

}  // namespace

// The instance belongs to LXSystemManager, so this reference follows its resets rather than living
// in a static here.
LXUserManager& LXUserManager::sharedManager()
{
    return LXSystemManager::sharedManager().userManager();
}

LXUserManager::LXUserManager(QObject* parent) : QObject(parent) {}

bool LXUserManager::isNetworkReachable() const
{
    // Both must hold: with no host set, the reachability query is not made.
    return LXServiceRequest::hasHost() && NetworkReachability::shared().isReachable();
}

void LXUserManager::networkFailed()
{
    LXNotificationNames::post(LXNotificationNames::kConnectInternetFailed, this);
}

bool LXUserManager::isLuxtorMember()
{
    // Reads the keyring only while nothing is cached; a missing entry becomes an empty string, so
    // the keyring is asked again on the next call.
    if (m_luxtorAuthToken.isEmpty())
        m_luxtorAuthToken = SecretStore::shared().readSecret(QString::fromLatin1(kTokenSecretKey)).value_or(QString());
    return !m_luxtorAuthToken.isEmpty();
}

void LXUserManager::registerLXSystem(const QString& birthday, const QString& nickName, const QString& email,
                                     const QString& passWord, const QString& comfirmPassWord)
{
    // Reachability comes before validation, so with no network even bad input posts the connect
    // failure; a bad birthday or e-mail returns without any notification.
    if (!isNetworkReachable()) {
        networkFailed();
        return;
    }
    if (!checkBirthday(birthday) || !checkEmail(email))
        return;
    const QVariantMap user{
        {QStringLiteral("birthday"), birthday},
        {QStringLiteral("nickname"), nickName},
        {QStringLiteral("email"), email},
        {QStringLiteral("password"), passWord},
        {QStringLiteral("password_confirmation"), comfirmPassWord},
        {QStringLiteral("customer_id"), LXDefaults::text(LXDefaults::kCustomerId)},
        {QStringLiteral("from_app"), LXDefaults::text(LXDefaults::kAppName)},
    };
    // The fields go under "user"; customer_id and from_app come from the stored defaults.
    send(OperateRegister, LXRequestKind::MemberRegistration, LXServiceRequest::accountsUrl({QStringLiteral("users")}),
         {{QStringLiteral("user"), user}});
}

void LXUserManager::loginLX(const QString& email, const QString& password)
{
    if (!isNetworkReachable()) {
        networkFailed();
        return;
    }
    // A member who is signed in already stays so.
    if (isLuxtorMember())
        return;
    // Here from_app sits beside "user", not inside it as in registration.
    const QVariantMap body{
        {QStringLiteral("from_app"), LXDefaults::text(LXDefaults::kAppName)},
        {QStringLiteral("user"), QVariantMap{{QStringLiteral("email"), email}, {QStringLiteral("password"), password}}},
    };
    const QUrl url = LXServiceRequest::accountsUrl({QStringLiteral("users"), QStringLiteral("sign_in")});
    send(OperateLogin, LXRequestKind::MemberSignIn, url, body);
}

void LXUserManager::completeUserInformation(const QString&, const QString& email, const QString& birthday)
{
    if (!isNetworkReachable()) {
        networkFailed();
        return;
    }
    if (!checkBirthday(birthday) || !checkEmail(email))
        return;
    const QString userId = LXDefaults::text(LXDefaults::kUserId);
    // The id becomes part of the address, so an id that isValidId rejects ends the update without
    // a request or notification.
    if (!LXDefaults::isValidId(userId))
        return;
    const QVariantMap user{{QStringLiteral("birthday"), birthday}, {QStringLiteral("email"), email}};
    send(OperateUpdate, LXRequestKind::MemberUpdate, LXServiceRequest::accountsUrl({QStringLiteral("users"), userId}),
         {{QStringLiteral("user"), user}});
}

void LXUserManager::forgetPassword(const QString& email)
{
    if (!isNetworkReachable()) {
        networkFailed();
        return;
    }
    if (!checkEmail(email))
        return;
    send(OperateForgetPassword, LXRequestKind::PasswordReset,
         LXServiceRequest::accountsUrl({QStringLiteral("users"), QStringLiteral("password")}),
         {{QStringLiteral("user"), QVariantMap{{QStringLiteral("email"), email}}}});
}

void LXUserManager::logoutLuxtorMember()
{
    // The person asked to sign out: nothing of the member stays here, whatever the service answers.
    forgetMember();
    // The member is already forgotten, so with no network the local sign-out still holds and only
    // the service is not told.
    if (!isNetworkReachable()) {
        networkFailed();
        return;
    }
    // This bypasses send and has no OperateType: only reply.accepted is read, and any reply not
    // accepted posts kLogOutDidFailed.
    LXServiceRequest::send(LXRequestKind::MemberSignOut,
                           LXServiceRequest::accountsUrl({QStringLiteral("users"), QStringLiteral("sign_out")}), {}, this,
                           [this](const LXReply& reply) {
                               LXNotificationNames::post(reply.accepted
                                                             ? LXNotificationNames::kLogOutDidSuccess
                                                             : LXNotificationNames::kLogOutDidFailed,
                                                         this);
                           });
}

void LXUserManager::loginUseFacebook()
{
    openSignInPage(QStringLiteral("facebook"));
}

void LXUserManager::loginUseTwitter()
{
    openSignInPage(QStringLiteral("twitter"));
}

void LXUserManager::loginUseSina()
{
    openSignInPage(QStringLiteral("sina"));
}

void LXUserManager::openSignInPage(const QString& network)
{
    // An invalid address returns before the start time is recorded, so no callback can be accepted
    // for it.
    QUrl page = LXServiceRequest::accountsUrl({QStringLiteral("users"), QStringLiteral("auth"), network});
    if (!page.isValid())
        return;
    // setQuery replaces the whole query; the service is given the application's scheme from
    // getBundleUrl to call back.
    page.setQuery(QStringLiteral("url_identify=") + getBundleUrl());
    // Opening the page again restarts the ten-minute window; the time is cleared only when a
    // callback is accepted.
    m_browserSignInStarted = LXClock::now();
    // An opener set through setUrlOpener takes the page instead of the desktop's default handler.
    if (m_opener)
        m_opener(page);
    else
        QDesktopServices::openUrl(page);
}

QVariantMap LXUserManager::parseQueryString(const QString& query)
{
    QVariantMap pairs;
    // Empty pieces are skipped, a piece without '=' gives its key an empty value and a repeated
    // key keeps the last value; "a=1&&b&a=2" gives a="2", b="".
    for (const QString& piece : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype equals = piece.indexOf(QLatin1Char('='));
        const QString key = QUrl::fromPercentEncoding(piece.left(equals < 0 ? piece.size() : equals).toUtf8());
        const QString value = equals < 0 ? QString() : QUrl::fromPercentEncoding(piece.mid(equals + 1).toUtf8());
        pairs.insert(key, value);
    }
    // Read from every callback, expected or not; a missing key leaves an empty string, which
    // isCompletedInfomation treats as not "1".
    m_luxtorNoEmail = pairs.value(QStringLiteral("no_email")).toString();

    // A callback that this application did not ask for (another program, a web page) keeps no member.
    const qint64 waited = m_browserSignInStarted ? m_browserSignInStarted->secsTo(LXClock::now()) : -1;
    const bool expected = waited >= 0 && waited <= kBrowserSignInSeconds;
    const QString userId = pairs.value(QStringLiteral("user_id")).toString();
    const QString token = pairs.value(QStringLiteral("auth_token")).toString();
    if (expected && LXDefaults::isValidId(userId) && !token.isEmpty()) {
        // Cleared first, so a second callback for the same sign-in cannot keep a member again.
        m_browserSignInStarted.reset();
        keepMember(userId, token);
    }
    return pairs;
}

bool LXUserManager::checkEmail(const QString& text)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}")));
    return pattern.match(text).hasMatch();
}

bool LXUserManager::checkBirthday(const QString& text)
{
    // Strict format, so "2020-2-3" is invalid; today itself is refused because the comparison is
    // strict.
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return date.isValid() && date < LXClock::now().date();
}

void LXUserManager::setUrlOpener(UrlOpener opener)
{
    m_opener = std::move(opener);
}

void LXUserManager::send(OperateType kind, LXRequestKind request, const QUrl& url, const QVariantMap& body)
{
    // Capturing kind makes each reply judged by its own request even when several are in flight; a
    // reply that was never answered posts the kind's requestFailure name.
    LXServiceRequest::send(request, url, body, this, [this, kind](const LXReply& reply) {
        if (reply.answered)
            requestFinished(kind, reply);
        else
            requestFailed(kind);
    });
}

void LXUserManager::requestFinished(OperateType kind, const LXReply& reply)
{
    const LXNotificationNames::Outcome names = outcomeOf(kind);
    // An accepted update marks the information complete, turning isCompletedInfomation false.
    if (kind == OperateUpdate && reply.accepted)
        m_luxtorNoEmail = QStringLiteral("0");
    if (!reply.accepted) {
        LXNotificationNames::post(names.failure, this);
        return;
    }
    // Only a sign-in stores a member; registration, password reset and update post success without
    // one.
    if (kind == OperateLogin) {
        const QVariantMap member = reply.dictionary();
        const QString token = LXDefaults::textForm(member.value(QStringLiteral("auth_token")));
        const QString userId = LXDefaults::textForm(member.value(QStringLiteral("id")));
        // A sign-in without a token or a usable id signed nobody in.
        if (token.isEmpty() || !LXDefaults::isValidId(userId)) {
            LXNotificationNames::post(names.failure, this);
            return;
        }
        keepMember(userId, token);
    }
    LXNotificationNames::post(names.success, this);
}

void LXUserManager::requestFailed(OperateType kind)
{
    LXNotificationNames::post(outcomeOf(kind).requestFailure, this);
}

void LXUserManager::keepMember(const QString& userId, const QString& token)
{
    m_luxtorUserId = userId;
    m_luxtorAuthToken = token;
    // The fields are set before anything else, so the member counts as signed in even if the
    // keyring write below fails, though only until the program ends.
    LXDeviceInfomation::sharedManager().pushDeviceInfo(userId);
    LXDefaults::setText(LXDefaults::kUserId, userId);
    m_hasLoginedIn = true;
    if (!SecretStore::shared().writeSecret(QString::fromLatin1(kTokenSecretKey), token))
        qWarning("LXUserManager: the member's token could not be kept in the keyring; it lasts for this run");
}

void LXUserManager::forgetMember()
{
    // The cache is emptied along with the keyring entry, so isLuxtorMember cannot restore the
    // token from either.
    m_luxtorAuthToken.clear();
    m_luxtorUserId.clear();
    m_hasLoginedIn = false;
    SecretStore::shared().deleteSecret(QString::fromLatin1(kTokenSecretKey));
    LXDefaults::remove(LXDefaults::kUserId);
}
