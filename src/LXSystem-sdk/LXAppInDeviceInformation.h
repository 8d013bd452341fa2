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
    // Records the file keeps, the oldest going first. They all describe this one installation and only the
    // fresh record is sent; a run starts the file anew and makes an attempt at launch and at each accepted
    // device registration, far fewer than 10.
    static constexpr qsizetype kMaxOfflineRecords = 10;

    static LXAppInDeviceInformation& sharedManager();

    explicit LXAppInDeviceInformation(QObject* parent = nullptr);

    void pushAPPDeviceInfo();

private:
    void requestFinished(const LXReply& reply);

    QVariantList m_requestAppInDeviceArray;
};
