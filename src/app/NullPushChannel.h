#pragma once

#include "app/PushChannel.h"

// The channel of a desktop that delivers no remote notifications to this application: registering grants
// nothing, so no token, payload or click ever arrives.
class NullPushChannel : public PushChannel {
    Q_OBJECT
public:
    using PushChannel::PushChannel;

    void registerForRemoteNotificationTypes(int types) override;
    std::optional<QVariantMap> launchPayload() const override;
};
