#pragma once

#include "LXSystem-sdk/LXServiceManager.h"

struct LXReply;

// Looks up the product that belongs to the application id given at launch and keeps its product and
// customer ids; on the very first launch its answer goes on to register the device.
class LXAppInformation : public LXServiceManager {
    Q_OBJECT
public:
    static LXAppInformation& sharedManager();

    explicit LXAppInformation(QObject* parent = nullptr);

    // Asks for the product of the stored application id (the argument is not used).
    void getAppInfo(const QString& appID = QString());

private:
    void requestFinished(const LXReply& reply);
};
