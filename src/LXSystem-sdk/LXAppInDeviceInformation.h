#pragma once

#include "LXSystem-sdk/LXServiceManager.h"

#include <QVariantList>

struct LXReply;

// Tells the analytics service that this product (version and activation date) is installed on the
// registered device, once, and again at each launch until the service has accepted it.
class LXAppInDeviceInformation : public LXServiceManager {
    Q_OBJECT
public:
    // The registrations of this run that found the network unreachable, as the file's array.
    static constexpr const char* kOfflineFileName = "appInDevice.plist";

    static LXAppInDeviceInformation& sharedManager();

    explicit LXAppInDeviceInformation(QObject* parent = nullptr);

    void pushAPPDeviceInfo();

private:
    void requestFinished(const LXReply& reply);

    QVariantList m_requestAppInDeviceArray;
};
