#pragma once

#include "platform/NetworkReachability.h"

// The system's answer through QNetworkInformation (NetworkManager's backend on most desktops), asked in the
// network module. Without the module or a backend, or while the state is unknown, the network counts as
// reachable: a request then simply fails.
class SystemNetworkReachability : public NetworkReachability {
public:
    bool isReachable() override;
};
