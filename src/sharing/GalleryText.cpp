#include "sharing/GalleryText.h"

#include "sharing/YoutubeServiceTicketManager.h"

#include <array>

namespace GalleryText {

QString durationText(qint64 seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString viewsText(qint64 count)
{
    return QString::number(count) + QStringLiteral(" views");
}

QString ageText(qint64 seconds)
{
    struct Unit {
        qint64 seconds;
        const char* format;
    };
    // "sencond(s)" is how the service's pages spelled it; users of the old program know it so.
    static constexpr std::array<Unit, 7> kUnits{{{31536000, "%1 year(s) ago"},
                                                 {2592000, "%1 month(s) ago"},
                                                 {604800, "%1 week(s) ago"},
                                                 {86400, "%1 day(s) ago"},
                                                 {3600, "%1 hour(s) ago"},
                                                 {60, "%1 minute(s) ago"},
                                                 {1, "%1 sencond(s) ago"}}};
    const qint64 age = qMax<qint64>(seconds, 0);
    for (const Unit& unit : kUnits) {
        if (age >= unit.seconds || unit.seconds == 1)
            return QString::fromLatin1(unit.format).arg(age / unit.seconds);
    }
    return {};
}

QString signInErrorKey(int code)
{
    // A service that could not be reached (no network, refused connection, time-out) is not the account's
    // fault; 403 is the service refusing the account.
    if (code == YoutubeServiceError::kNoConnection)
        return QStringLiteral("check the network");
    if (code == 403)
        return QStringLiteral("UserOrPasswordError");
    return QStringLiteral("otherReason");
}

}  // namespace GalleryText
