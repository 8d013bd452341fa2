#pragma once

#include "LXSystem-sdk/LXServiceManager.h"

#include <QSet>
#include <QString>
#include <QVariantMap>

struct LXReply;

// Registers the computer with the analytics service and keeps the device id that the service assigns; asks
// at each later launch what the service knows of the device and sends an update when the operating system
// changed. Also reads the computer's facts that the registration and the crash records carry.
class LXDeviceInfomation : public LXServiceManager {
    Q_OBJECT
public:
    // The kinds of device request; each reply is judged by its own request's kind.
    enum DeviceOperateType {
        DeviceOperateStatus = 1,
        DeviceOperateRegistration = 2,
        DeviceOperateUpdate = 3,
    };

    // The offline copy of the last registration built while the network could not be reached: one record,
    // replaced by each such registration, so it never grows.
    static constexpr const char* kOfflineFileName = "device.plist";

    static LXDeviceInfomation& sharedManager();

    explicit LXDeviceInfomation(QObject* parent = nullptr);

    // The computer's model as the firmware names it (DMI product name, or the device tree's model); empty
    // when neither is readable.
    static QString _getDevicePlatform();
    // The model's family: the model with its version number cut; "Unknown" when the model is unreadable.
    static QString GetModel();
    static QString modelFamily(const QString& model);
    // An identifier of this computer for this application: 32 upper-case hexadecimal characters, a keyed
    // hash of the machine id (never the machine id itself); a random id kept in the user defaults where the
    // system has no machine id.
    static QString GetUUID();
    static QString appSpecificId(const QByteArray& machineIdHex);
    // The whole text reads as one integer: optional leading white space and sign, then digits only.
    static bool isPureInt(const QString& text);
    // The operating system as a person reads it; the device record's "operating_system".
    static QString operatingSystem();

    // The device-id guard: starts a registration when no device id is stored (with the stored member id).
    void checkDeviceID();
    // Registers the device, with `memberId` ("" for none). A registration with the same member id that is
    // still under way is not started again.
    void pushDeviceInfo(const QString& memberId);
    // Asks the service what it knows of the device.
    void getDeviceInfo();
    // Sends the current operating system.
    void putDeviceInfo();
    // The check of each later launch: the status query, an update when the operating system changed since
    // the service last reported it, and a registration when there is still no device id.
    void updateDeviceInfo();

private:
    QVariantMap registrationRecord(const QString& memberId) const;
    void requestFinished(DeviceOperateType kind, const LXReply& reply);

    QSet<QString> m_registering;  // member ids of the registrations under way
};
