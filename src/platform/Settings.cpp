#include "platform/Settings.h"

#include "platform/AppPaths.h"
#include "platform/PropertyList.h"

#include <QFileInfo>
#include <QMutex>
#include <QVariantMap>

namespace {

// Every built-in password, key and host, with the value the program shipped with. Add new ones here.
const QVariantMap& builtInValues()
{
    static const QVariantMap table{
        {QString::fromLatin1(Settings::kProjectFilePassword), QStringLiteral("CopperFinchLo_Ruvalnetta_QPW")},
        // No content dispatcher is known until the maker names one; packs then fail with a clear message.
        {QStringLiteral("ContentDispatcherURL"), QString()},
        // No service of the maker exists for this build: without a host the services library records what it
        // would send and sends nothing, and no push token is posted.
        {QStringLiteral("LXServiceHost"), QString()},
        {QStringLiteral("PushServiceURL"), QString()},
        {QStringLiteral("AppStoreWebHost"), QStringLiteral("apps.apple.com")},
        // The maker's support page lives under this host; without one the Help menu offers no support page.
        {QStringLiteral("SupportWebHost"), QString()},
        {QStringLiteral("ZipMaxEntryCount"), qint64(100000)},
        // The video service's data interface, its sign-in, its upload host and the product's developer key.
        {QStringLiteral("YoutubeLoginURL"), QStringLiteral("https://www.google.com/accounts/ClientLogin")},
        {QStringLiteral("YoutubeDataHost"), QStringLiteral("https://gdata.youtube.com")},
        {QStringLiteral("YoutubeUploadHost"), QStringLiteral("https://uploads.gdata.youtube.com")},
        // The social network's Graph host, its query-language host and the product's application identifier.
        {QStringLiteral("FacebookGraphHost"), QStringLiteral("https://graph.facebook.com")},
        {QStringLiteral("FacebookQueryHost"), QStringLiteral("https://api.facebook.com")},
        {QStringLiteral("FacebookAppID"), QStringLiteral("163114453742333")},
        {QStringLiteral("YoutubeDeveloperKey"),
         QStringLiteral("Kq7TzP2wRm8LxN4bVc6HjD9fYs3GtE5nUa1WoQ7iZk-Mr2Pv8Bx4Ly6Cw0Jd-Ne3Fh5Tg9Ks1Xu7Ao4Qp2Zm-Rb6Vy8Hc3Lj5W")},
        {QStringLiteral("ZipMaxUnpackedBytes"), qint64(4294967296)},
    };
    return table;
}

struct State {
    QMutex mutex;
    bool loaded = false;
    QVariantMap file;       // configDir/Settings.plist
    QVariantMap overrides;  // setValue
};

State& state()
{
    static State instance;
    return instance;
}

QVariantMap readSettingsFile()
{
    const QString path = AppPaths::configDir() + QStringLiteral("/Settings.plist");
    if (!QFileInfo::exists(path))
        return {};
    QString error;
    const std::optional<QVariant> stored = PropertyList::read(path, &error);
    if (stored && stored->typeId() == QMetaType::QVariantMap)
        return stored->toMap();
    qWarning("Settings: ignoring %s: %s", qUtf8Printable(path),
             qUtf8Printable(stored ? QStringLiteral("not a dictionary") : error));
    return {};
}

}  // namespace

QVariant Settings::value(const QString& key)
{
    State& s = state();
    const QMutexLocker lock(&s.mutex);
    if (!s.loaded) {
        s.file = readSettingsFile();
        s.loaded = true;
    }
    const QVariantMap* const layers[] = {&s.overrides, &s.file, &builtInValues()};
    for (const QVariantMap* layer : layers) {
        if (const auto it = layer->constFind(key); it != layer->cend())
            return *it;
    }
    return {};
}

QString Settings::string(const QString& key)
{
    return value(key).toString();
}

void Settings::setValue(const QString& key, const QVariant& value)
{
    State& s = state();
    const QMutexLocker lock(&s.mutex);
    if (value.isValid())
        s.overrides.insert(key, value);
    else
        s.overrides.remove(key);
}

void Settings::reload()
{
    State& s = state();
    const QMutexLocker lock(&s.mutex);
    s.overrides.clear();
    s.file = readSettingsFile();
    s.loaded = true;
}
