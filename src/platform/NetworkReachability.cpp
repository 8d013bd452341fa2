/*
 * Keeps the shared reachability in a function-local SharedService with SystemNetworkReachability
 * as its default type; shared and setShared only forward to its get and set.
 */
#include "platform/NetworkReachability.h"

#include "platform/SharedService.h"
#include "platform/SystemNetworkReachability.h"

namespace {

SharedService<NetworkReachability, SystemNetworkReachability>& sharedReachability()
{
    static SharedService<NetworkReachability, SystemNetworkReachability> instance;
    return instance;
}

}  // namespace

NetworkReachability& NetworkReachability::shared()
{
    return sharedReachability().get();
}

void NetworkReachability::setShared(std::unique_ptr<NetworkReachability> reachability)
{
    sharedReachability().set(std::move(reachability));
}
