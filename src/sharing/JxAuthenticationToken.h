#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// An access token of the social network with its expiry (none for a token that does not expire) and the
// comma-joined permissions it was granted for.
class JxAuthenticationToken {
public:
    // A token expiring `secondsToExpiry` from now; 0 gives a token without expiry.
    JxAuthenticationToken(const QString& token, double secondsToExpiry, const QString& permissions);

    QString authenticationToken() const { return m_authenticationToken; }
    std::optional<QDateTime> expiry() const { return m_expiry; }
    void setExpiry(const std::optional<QDateTime>& expiry) { m_expiry = expiry; }
    QString permissions() const { return m_permissions; }

private:
    QString m_authenticationToken;
    std::optional<QDateTime> m_expiry;
    QString m_permissions;
};
