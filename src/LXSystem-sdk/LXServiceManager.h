#pragma once

#include "LXSystem-sdk/LXNotificationNames.h"

#include "LXSystem-sdk/LXServiceRequest.h"

#include <QObject>
#include <QUrl>
#include <QVariant>

#include <functional>

// The common part of the library's managers that send requests: each reports the three outcomes of its
// requests by its own notifications, and asks the account manager whether the network can be reached.
class LXServiceManager : public QObject {
    Q_OBJECT
public:
    explicit LXServiceManager(LXNotificationNames::Outcome names, QObject* parent = nullptr);

protected:
    // The request was accepted.
    void submitInfoToLXSucess();
    // The service answered with another status; what the reply says is not shown or kept.
    void submitInfoToLXFailed();
    // No answer arrived.
    void requestFailed();
    // False, after "LXConnectInternetFailed", when the network (or the service's host) cannot be reached.
    bool checkNetwork();
    // Sends one request of the frame; an answer (any status) goes to `answered`, no answer to requestFailed.
    void sendRequest(LXRequestKind kind, const QUrl& url, const QVariant& body,
                     std::function<void(const LXReply&)> answered);

private:
    LXNotificationNames::Outcome m_names;
};
