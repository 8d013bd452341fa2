#include "platform/net/NetworkModule.h"

#include "platform/net/QtHttpExchange.h"

#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThreadStorage>

#include <type_traits>

namespace {

QNetworkAccessManager* threadManager()
{
    // Qt deletes a thread's entry when the thread ends (the main thread's with the application object).
    static QThreadStorage<QNetworkAccessManager*> managers;
    if (!managers.hasLocalData())
        managers.setLocalData(new QNetworkAccessManager);
    return managers.localData();
}

HttpExchange* startExchange(const HttpExchange::Request& sent, HttpExchange::Handlers handlers)
{
    QNetworkRequest request(sent.url);
    for (const auto& [name, value] : sent.headers)
        request.setRawHeader(name, value);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(sent.maximumRedirects);
    request.setTransferTimeout(sent.transferTimeoutMsec);
    QNetworkAccessManager* const manager = threadManager();
    QNetworkReply* reply = nullptr;
    switch (sent.method) {
    case HttpRequest::Method::Get: reply = manager->get(request); break;
    case HttpRequest::Method::Post: reply = manager->post(request, sent.body); break;
    case HttpRequest::Method::Put: reply = manager->put(request, sent.body); break;
    case HttpRequest::Method::Delete: reply = manager->deleteResource(request); break;
    }
    return new QtHttpExchange(reply, handlers);
}

// The system's answer through NetworkManager's backend on most desktops. Without a backend, or while the
// state is unknown, the network counts as reachable: a request then simply fails.
bool isReachable()
{
    static const bool loaded = QNetworkInformation::loadDefaultBackend();
    const QNetworkInformation* information = loaded ? QNetworkInformation::instance() : nullptr;
    return !information || information->reachability() != QNetworkInformation::Reachability::Disconnected;
}

constexpr NetworkModuleFunctions kFunctions = {startExchange, threadManager, isReachable};

}  // namespace

extern "C" Q_DECL_EXPORT const NetworkModuleFunctions* peltraNetworkFunctions()
{
    return &kFunctions;
}

static_assert(std::is_same_v<decltype(&peltraNetworkFunctions), NetworkModuleEntry>,
              "the loader calls the module's entry through NetworkModuleEntry");
