#pragma once

// The services library against a loopback server, with a reachable network, an in-memory keyring, clocks the
// test moves, and nothing of an earlier case left in the user defaults or the Library folder. Managers made
// afresh for each case stand in for a new run.

#include "LXSystem-sdk/LXClock.h"
#include "LXSystem-sdk/LXQueueFile.h"
#include "LXSystem-sdk/LXServiceRequest.h"
#include "LXSystem-sdk/LXSystemManager.h"
#include "platform/AppPaths.h"
#include "platform/MemorySecretStore.h"
#include "platform/NetworkReachability.h"
#include "platform/PropertyList.h"
#include "platform/Settings.h"
#include "platform/UserDefaults.h"
#include "support/LoopbackHttpServer.h"
#include "support/NoticeSpy.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// A network whose reachability the test decides.
class FixedReachability : public NetworkReachability {
public:
    explicit FixedReachability(bool* reachable) : m_reachable(reachable) {}
    bool isReachable() override { return *m_reachable; }

private:
    bool* m_reachable;
};

class LXServicesFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        Settings::setValue(QString::fromLatin1(LXServiceRequest::kHostSetting), server.url(QStringLiteral("/")).toString());
        NetworkReachability::setShared(std::make_unique<FixedReachability>(&reachable));
        LXClock::setClocks([this] { return wallClock; }, [this] { return monotonicClock; });
        LXServiceRequest::setStartObserver([this](LXRequestKind kind, const QUrl& url) {
            static const char* const verbs[] = {"GET", "POST", "PUT", "DELETE"};
            started.append(QString::fromLatin1(verbs[static_cast<int>(LXServiceRequest::traits(kind).method)]) +
                           QLatin1Char(' ') + url.path(QUrl::FullyEncoded));
            ++underWay;
        });
        LXServiceRequest::setEndObserver([this](LXRequestKind, const QUrl&) { --underWay; });
        QCoreApplication::setApplicationVersion(QStringLiteral("1.4"));
        forgetEverything();
    }

    // No files, no defaults, no managers: the state of a machine that never ran the application.
    static void forgetEverything()
    {
        QDir(AppPaths::libraryDir()).removeRecursively();
        QDir().mkpath(AppPaths::libraryDir());
        QFile::remove(AppPaths::defaultsPath());
        UserDefaults::standardUserDefaults().reload();
        SecretStore::setShared(std::make_unique<MemorySecretStore>());
        LXSystemManager::resetSharedManagers();
    }

    void TearDown() override
    {
        LXSystemManager::resetSharedManagers();
        LXServiceRequest::setStartObserver({});
        LXServiceRequest::setEndObserver({});
        LXClock::setClocks({}, {});
        NetworkReachability::setShared(nullptr);
        SecretStore::setShared(nullptr);
        Settings::reload();
    }

    // A new run of the application: the managers' memory is gone, the files and defaults stay.
    static void restart() { LXSystemManager::resetSharedManagers(); }

    static QString stored(const char* key) { return UserDefaults::standardUserDefaults().objectForKey(QString::fromLatin1(key)).toString(); }
    static void store(const char* key, const QVariant& value)
    {
        UserDefaults::standardUserDefaults().setObject(QString::fromLatin1(key), value);
    }

    static QVariant fileRoot(const char* fileName)
    {
        return PropertyList::read(LXQueueFile::pathOf(QString::fromLatin1(fileName))).value_or(QVariant());
    }

    // "METHOD /path" of every request that reached the server.
    QStringList requestLines() const
    {
        QStringList lines;
        for (const LoopbackHttpServer::Request& request : server.requests())
            lines.append(QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path);
        return lines;
    }

    // The first request for `path` that came in after the first `skip` ones.
    std::optional<LoopbackHttpServer::Request> requestFor(const QString& path, qsizetype skip = 0) const
    {
        const QList<LoopbackHttpServer::Request> all = server.requests();
        for (qsizetype i = skip; i < all.size(); ++i) {
            if (all[i].path == path)
                return all[i];
        }
        return std::nullopt;
    }

    static QVariantMap bodyOf(const LoopbackHttpServer::Request& request)
    {
        return QJsonDocument::fromJson(request.body).toVariant().toMap();
    }

    static LoopbackHttpServer::Reply json(int status, const QByteArray& body = "{}")
    {
        LoopbackHttpServer::Reply reply;
        reply.status = status;
        reply.body = body;
        return reply;
    }

    // Waits until the server has seen `count` requests and the library has handled every answer, so that a
    // request those answers would have started is under way too: true when exactly `count` came.
    bool waitForRequests(qsizetype count)
    {
        const bool arrived = waitUntil([&] { return server.requests().size() >= count; });
        const bool over = drain();
        return arrived && over && server.requests().size() == count;
    }

    // Waits until every request the library started is over, its answer handled: for checks that something
    // does not happen, or that an answer that reports nothing has had its effect.
    bool drain()
    {
        return waitUntil([&] { return underWay == 0; });
    }

    LoopbackHttpServer server;
    QStringList started;  // "METHOD /path" of every request in the order the library started them
    int underWay = 0;     // how many of them are not over yet
    bool reachable = true;
    QDateTime wallClock = QDateTime(QDate(2024, 3, 5), QTime(14, 30, 0));
    double monotonicClock = 1000.0;
};
