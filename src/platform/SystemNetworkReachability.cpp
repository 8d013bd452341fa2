#include "platform/SystemNetworkReachability.h"

#include "platform/NetworkLibrary.h"
#include "platform/net/NetworkModule.h"

bool SystemNetworkReachability::isReachable()
{
    // Without the network module the state is unknown, which counts as reachable: a request then fails and
    // says why.
    const NetworkModuleFunctions* const network = NetworkLibrary::functions();
    return !network || network->isReachable();
}
