/*
 * A push channel that ignores registration and never has a launch payload.
 */
#include "app/NullPushChannel.h"

void NullPushChannel::registerForRemoteNotificationTypes(int) {}

std::optional<QVariantMap> NullPushChannel::launchPayload() const
{
    return std::nullopt;
}
