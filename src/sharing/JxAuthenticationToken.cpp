/*
 * Holds a token and its permissions. The expiry is counted from the current UTC time.
 */
#include "sharing/JxAuthenticationToken.h"

JxAuthenticationToken::JxAuthenticationToken(const QString& token, double secondsToExpiry,
                                             const QString& permissions)
    : m_authenticationToken(token)
    , m_permissions(permissions)
{
    // Only exactly zero leaves the expiry unset; a negative count yields one already past.
    if (secondsToExpiry != 0.0)
        m_expiry = QDateTime::currentDateTimeUtc().addMSecs(static_cast<qint64>(secondsToExpiry * 1000.0));
}
