#pragma once

#include "platform/HttpRequest.h"

#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <functional>

class QObject;

// The kinds of request the library sends.
enum class LXRequestKind {
    ProductLookup,
    DeviceRegistration,
    DeviceStatus,
    DeviceUpdate,
    ProductInDevice,
    UsageUpload,
    EventUpload,
    CrashLogUpload,
    MemberRegistration,
    MemberUpdate,
    MemberSignIn,
    PasswordReset,
    MemberSignOut,
};

// What came back for one request of the services library.
struct LXReply {
    bool answered = false;  // false: no answer at all (no host set, no connection, time-out, refused address)
    bool accepted = false;  // answered with the status that accepts this kind of request
    int status = 0;
    QVariant json;  // the body read as JSON; invalid when it is not JSON

    QVariantMap dictionary() const { return json.toMap(); }
};

// The frame of every request to the maker's service: addresses under the host of the setting, JSON in both
// directions with the two header fields, a method, a time-out and an accepting status per kind of request,
// and one answer per request to the function that sent it (so each reply is judged against what its own
// request carried). With no host set nothing leaves the machine: every request ends unanswered.
class LXServiceRequest {
public:
    struct Traits {
        HttpRequest::Method method;
        int timeOutSeconds;
        int acceptedStatus;
    };

    // The setting holding the service's address ("https://host"); empty by default.
    static constexpr const char* kHostSetting = "LXServiceHost";
    static constexpr qint64 kMaximumReplySize = 1024 * 1024;

    static bool hasHost();
    // The analytics address: the host, "/api/v1", then each segment percent-encoded. Invalid when no host is
    // set or a segment is empty (an id that is not known yet).
    static QUrl analyticsUrl(const QStringList& segments);
    // The same directly under the host, for the member accounts.
    static QUrl accountsUrl(const QStringList& segments);

    static Traits traits(LXRequestKind kind);

    // Told of every request as it leaves, in the order the library starts them (which is not always the
    // order in which they reach the service); for a host that logs, and for tests.
    using StartObserver = std::function<void(LXRequestKind kind, const QUrl& url)>;
    static void setStartObserver(StartObserver observer);
    // Told of every request started once it is over: its answer handled, or it dropped with its context. A
    // test knows from it that nothing is under way any more.
    using EndObserver = StartObserver;
    static void setEndObserver(EndObserver observer);

    // Sends one request of `kind`: "content-type" and "accept" set to "application/json", the body (when
    // `body` is valid) as compact UTF-8 JSON. `done` runs once on the calling (main) thread, unless
    // `context` is destroyed first.
    static void send(LXRequestKind kind, const QUrl& url, const QVariant& body, QObject* context,
                     std::function<void(const LXReply&)> done);
};
