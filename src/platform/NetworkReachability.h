#pragma once

#include <memory>

// Whether the internet can be reached, as the system reports it. The application asks the system through
// Qt's network information; tests install their own answer.
class NetworkReachability {
public:
    virtual ~NetworkReachability() = default;

    // The system's answer unless another was installed; setShared is for start-up and tests (null brings
    // the system's back).
    static NetworkReachability& shared();
    static void setShared(std::unique_ptr<NetworkReachability> reachability);

    // False only when the system says the network cannot be reached; an unknown state counts as reachable.
    virtual bool isReachable() = 0;
};
