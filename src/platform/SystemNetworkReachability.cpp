#include "platform/SystemNetworkReachability.h"

#include <QNetworkInformation>

bool SystemNetworkReachability::isReachable()
{
    static const bool loaded = QNetworkInformation::loadDefaultBackend();
    const QNetworkInformation* information = loaded ? QNetworkInformation::instance() : nullptr;
    return !information || information->reachability() != QNetworkInformation::Reachability::Disconnected;
}
