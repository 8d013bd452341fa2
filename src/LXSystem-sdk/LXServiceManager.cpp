/*
 * Turns the outcomes of a request into posts of the manager's own notification names, with the
 * manager as sender. Subclasses choose between success and failure; sendRequest reports a missing
 * answer itself.
 */
#include "LXSystem-sdk/LXServiceManager.h"

#include "LXSystem-sdk/LXServiceRequest.h"
#include "LXSystem-sdk/LXUserManager.h"

LXServiceManager::LXServiceManager(LXNotificationNames::Outcome names, QObject* parent) : QObject(parent), m_names(names) {}

void LXServiceManager::submitInfoToLXSucess()
{
    LXNotificationNames::post(m_names.success, this);
}

void LXServiceManager::submitInfoToLXFailed()
{
    LXNotificationNames::post(m_names.failure, this);
}

void LXServiceManager::requestFailed()
{
    LXNotificationNames::post(m_names.requestFailure, this);
}

bool LXServiceManager::checkNetwork()
{
    LXUserManager& accounts = LXUserManager::sharedManager();
    if (accounts.isNetworkReachable())
        return true;
    accounts.networkFailed();
    return false;
}

void LXServiceManager::sendRequest(LXRequestKind kind, const QUrl& url, const QVariant& body,
                                   std::function<void(const LXReply&)> answered)
{
    // The manager is the request's context, so neither the callback nor requestFailed runs after
    // the manager is destroyed. An answered reply of any status reaches `answered`, which decides
    // between success and failure.
    LXServiceRequest::send(kind, url, body, this, [this, answered](const LXReply& reply) {
        if (reply.answered)
            answered(reply);
        else
            requestFailed();
    });
}
