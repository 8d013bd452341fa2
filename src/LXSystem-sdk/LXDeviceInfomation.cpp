#include "LXSystem-sdk/LXDeviceInfomation.h"

#include "LXSystem-sdk/LXAppInDeviceInformation.h"
#include "LXSystem-sdk/LXAppInformation.h"
#include "LXSystem-sdk/LXDefaults.h"
#include "LXSystem-sdk/LXQueueFile.h"
#include "LXSystem-sdk/LXServiceRequest.h"
#include "LXSystem-sdk/LXSystemManager.h"

#include "platform/UserDefaults.h"

#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QScreen>
#include <QSysInfo>
#include <QUuid>

namespace {

constexpr int kRegistered = 201;
constexpr int kStatus = 200;
constexpr int kNoAction = 204;

// The message of the keyed hash: fixed for this application, so its id differs from any other program's id
// of the same computer, and the machine id cannot be read back from it.
constexpr char kApplicationKey[] = "6f1c3a528e0d4b7a9c215d3e8f4a7b90";
// Where a system without a machine id keeps this application's random id instead.
constexpr char kInstallationIdKey[] = "LXInstallationId";

QString readFirstLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The device tree ends its strings with a NUL.
    return QString::fromUtf8(file.readLine(256)).remove(QChar(0)).trimmed();
}

}  // namespace

LXDeviceInfomation& LXDeviceInfomation::sharedManager()
{
    return LXSystemManager::sharedManager().deviceInfomation();
}

LXDeviceInfomation::LXDeviceInfomation(QObject* parent) : LXServiceManager(LXNotificationNames::kDeviceInfo, parent) {}

QString LXDeviceInfomation::_getDevicePlatform()
{
    for (const char* path : {"/sys/class/dmi/id/product_name", "/proc/device-tree/model"}) {
        if (const QString model = readFirstLine(QString::fromLatin1(path)); !model.isEmpty())
            return model;
    }
    return {};
}

QString LXDeviceInfomation::GetModel()
{
    return modelFamily(_getDevicePlatform());
}

QString LXDeviceInfomation::modelFamily(const QString& model)
{
    if (model.isEmpty())
        return QStringLiteral("Unknown");
    // Too short to hold a name, a version and a comma: nothing to cut.
    if (!model.contains(QLatin1Char(',')) || model.size() < 3)
        return model;
    const QStringList pieces = model.right(3).split(QLatin1Char(','));
    // "Name6,2" loses ",2" and the major number's last digit; otherwise (a minor number of two digits or
    // more) only the last two characters go.
    if (pieces.size() == 2 && isPureInt(pieces[0]) && isPureInt(pieces[1]))
        return model.chopped(3);
    return model.chopped(2);
}

QString LXDeviceInfomation::GetUUID()
{
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        const QString machineId = readFirstLine(QString::fromLatin1(path));
        if (const QString id = appSpecificId(machineId.toLatin1()); !id.isEmpty())
            return id;
    }
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    QString stored = defaults.stringForKey(QString::fromLatin1(kInstallationIdKey));
    if (stored.size() != 32) {
        stored = QUuid::createUuid().toString(QUuid::Id128).toUpper();
        defaults.setObject(QString::fromLatin1(kInstallationIdKey), stored);
        defaults.synchronize();
    }
    return stored;
}

QString LXDeviceInfomation::appSpecificId(const QByteArray& machineIdHex)
{
    static const QRegularExpression hex32(QStringLiteral("^[0-9a-fA-F]{32}$"));
    if (!hex32.match(QString::fromLatin1(machineIdHex)).hasMatch())
        return {};
    const QByteArray digest = QMessageAuthenticationCode::hash(QByteArray::fromHex(QByteArray(kApplicationKey)),
                                                               QByteArray::fromHex(machineIdHex),
                                                               QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.left(16).toHex().toUpper());
}

bool LXDeviceInfomation::isPureInt(const QString& text)
{
    static const QRegularExpression integer(QStringLiteral("^\\s*[+-]?[0-9]+$"));
    return integer.match(text).hasMatch();
}

QString LXDeviceInfomation::operatingSystem()
{
    return QSysInfo::prettyProductName();
}

void LXDeviceInfomation::checkDeviceID()
{
    if (!LXDefaults::text(LXDefaults::kDeviceId).isEmpty())
        return;
    pushDeviceInfo(LXDefaults::text(LXDefaults::kUserId));
}

QVariantMap LXDeviceInfomation::registrationRecord(const QString& memberId) const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect frame = screen ? screen->geometry() : QRect();
    const QString resolution =
        QString::number(frame.width(), 'f', 1) + QLatin1Char('x') + QString::number(frame.height(), 'f', 1);
    return {
        {QStringLiteral("customer_id"), LXDefaults::text(LXDefaults::kCustomerId)},
        {QStringLiteral("user_id"), memberId},
        {QStringLiteral("lxid"), GetUUID()},
        {QStringLiteral("platform"), _getDevicePlatform()},
        {QStringLiteral("operating_system"), operatingSystem()},
        {QStringLiteral("product_model"), GetModel()},
        {QStringLiteral("country"), QLocale::territoryToCode(QLocale::system().territory())},
        {QStringLiteral("resolution"), resolution},
    };
}

void LXDeviceInfomation::pushDeviceInfo(const QString& memberId)
{
    if (LXDefaults::text(LXDefaults::kCustomerId).isEmpty())
        LXAppInformation::sharedManager().getAppInfo();
    const QVariantMap wrapped{{QStringLiteral("device_information"), registrationRecord(memberId)}};
    if (!checkNetwork()) {
        LXQueueFile::writeRoot(QString::fromLatin1(kOfflineFileName), wrapped);
        return;
    }
    // Each registration that the service accepts makes a device record there: guards that fire together
    // (the launch, the usage upload, the device check) share one.
    if (m_registering.contains(memberId))
        return;
    m_registering.insert(memberId);
    const QUrl url = LXServiceRequest::analyticsUrl({QStringLiteral("device_informations")});
    LXServiceRequest::send(LXRequestKind::DeviceRegistration, url, wrapped, this, [this, memberId](const LXReply& reply) {
                               m_registering.remove(memberId);
                               requestFinished(DeviceOperateRegistration, reply);
                           });
}

void LXDeviceInfomation::getDeviceInfo()
{
    checkDeviceID();
    // Without an id there is nothing to ask about; the guard's registration is under way.
    const QString deviceId = LXDefaults::text(LXDefaults::kDeviceId);
    if (deviceId.isEmpty())
        return;
    const QUrl url =
        LXServiceRequest::analyticsUrl({QStringLiteral("device_informations"), deviceId, QStringLiteral("status")});
    LXServiceRequest::send(LXRequestKind::DeviceStatus, url, {}, this,
                           [this](const LXReply& reply) { requestFinished(DeviceOperateStatus, reply); });
}

void LXDeviceInfomation::putDeviceInfo()
{
    const QString lxid = GetUUID();
    checkDeviceID();
    const QString deviceId = LXDefaults::text(LXDefaults::kDeviceId);
    if (deviceId.isEmpty())
        return;
    const QVariantMap fields{{QStringLiteral("operating_system"), operatingSystem()}, {QStringLiteral("lxid"), lxid}};
    const QVariantMap update{{QStringLiteral("device_information"), fields}};
    const QUrl url = LXServiceRequest::analyticsUrl({QStringLiteral("device_informations"), deviceId});
    LXServiceRequest::send(LXRequestKind::DeviceUpdate, url, update, this,
                           [this](const LXReply& reply) { requestFinished(DeviceOperateUpdate, reply); });
}

void LXDeviceInfomation::updateDeviceInfo()
{
    getDeviceInfo();
    if (LXDefaults::text(LXDefaults::kDeviceOs) != operatingSystem())
        putDeviceInfo();
    if (LXDefaults::text(LXDefaults::kDeviceId).isEmpty())
        pushDeviceInfo(LXDefaults::text(LXDefaults::kUserId));
}

void LXDeviceInfomation::requestFinished(DeviceOperateType kind, const LXReply& reply)
{
    if (!reply.answered) {
        requestFailed();
        return;
    }
    if (reply.status == kNoAction)
        return;
    if (reply.status == kStatus) {
        LXDefaults::setReceived(LXDefaults::kDeviceOs, reply.dictionary().value(QStringLiteral("operating_system")));
        return;
    }
    const QString deviceId = LXDefaults::textForm(reply.dictionary().value(QStringLiteral("id")));
    if (reply.status == kRegistered && LXDefaults::isValidId(deviceId)) {
        LXQueueFile::writeRoot(QString::fromLatin1(kOfflineFileName), QVariantMap());
        LXDefaults::setText(LXDefaults::kDeviceId, deviceId);
        submitInfoToLXSucess();
        if (!LXDefaults::boolean(LXDefaults::kHadPostAppInDevice))
            LXAppInDeviceInformation::sharedManager().pushAPPDeviceInfo();
        return;
    }
    submitInfoToLXFailed();
    // A device that the service no longer knows is registered again. Judged by this reply's own request:
    // a later request of another kind does not take the decision away.
    if (kind == DeviceOperateStatus)
        pushDeviceInfo(QString());
}
