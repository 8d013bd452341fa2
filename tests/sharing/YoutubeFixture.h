/*
 * Base fixture for the service tests: it starts the loopback server, points the sign-in, data and
 * upload settings at it and installs a sign-in reply that succeeds with token-one, so a test sets
 * only the replies it cares about. Helpers build replies, sign a wrapper in and wait for the
 * outcome, and record feed callbacks.
 */
#pragma once

// The video service played by a loopback server: its sign-in, data and upload addresses all point there.

#include "platform/Settings.h"
#include "sharing/YoutubeServerInterface.h"
#include "support/LoopbackHttpServer.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <optional>

class YoutubeFixture : public testing::Test {
protected:
    YoutubeFixture()
    {
        EXPECT_TRUE(server.listen());
        Settings::setValue(QString::fromLatin1(YoutubeServerInterface::kLoginUrlSetting),
                           server.url(QStringLiteral("/accounts/ClientLogin")).toString());
        Settings::setValue(QString::fromLatin1(YoutubeServerInterface::kDataHostSetting),
                           server.url(QStringLiteral("/")).toString(QUrl::StripTrailingSlash));
        Settings::setValue(QString::fromLatin1(YoutubeServerInterface::kUploadHostSetting),
                           server.url(QStringLiteral("/")).toString(QUrl::StripTrailingSlash));
        acceptSignIn(QByteArray("token-one"));
    }

    // Settings are reloaded on teardown, after the fixture and tests wrote service addresses into
    // them.
    ~YoutubeFixture() override { Settings::reload(); }

    static LoopbackHttpServer::Reply answer(int status, const QByteArray& body)
    {
        LoopbackHttpServer::Reply reply;
        reply.status = status;
        reply.body = body;
        return reply;
    }

    void acceptSignIn(const QByteArray& token)
    {
        // The Auth value is the token later requests carry as GoogleLogin auth=token.
        server.setReply(QStringLiteral("/accounts/ClientLogin"), answer(200, "SID=x\nLSID=y\nAuth=" + token + "\n"));
    }

    // Signs `wrapper` in and answers whether it succeeded.
    bool signIn(YoutubeServerInterface& wrapper, const QString& user = QStringLiteral("ann"),
                const QString& password = QStringLiteral("s3cret&pass"))
    {
        std::optional<YoutubeServerInterface::Error> outcome;
        wrapper.loginWithID(user, password, &wrapper,
                            [&](const AtomFeed&, const YoutubeServerInterface::Error& error) { outcome = error; });
        EXPECT_FALSE(outcome.has_value());  // never before the call returns
        EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }));
        // Also false on timeout, since outcome is then empty.
        return outcome && !outcome->isError();
    }

    struct FeedReply {
        std::optional<AtomFeed> feed;
        YoutubeServerInterface::Error error;
        int calls = 0;
    };

    // A callback that records what it is given.
    static YoutubeServerInterface::FeedCallback recorder(FeedReply& reply)
    {
        // Captures reply by reference, so the FeedReply must outlive the request.
        return [&reply](const AtomFeed& feed, const YoutubeServerInterface::Error& error) {
            ++reply.calls;
            reply.feed = feed;
            reply.error = error;
        };
    }

    static bool answered(const FeedReply& reply) { return waitUntil([&] { return reply.calls > 0; }); }

    LoopbackHttpServer server;
};
