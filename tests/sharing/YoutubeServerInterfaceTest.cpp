/*
 * Tests the service wrapper and its Atom parsing against the loopback server. Parser tests feed
 * built XML straight to AtomFeed::parse and videoInfoFromEntry. Fixture tests create a wrapper,
 * sign it in through the fixture's accepting reply and set a reply per path. They then call one
 * service method, wait on the recorded callback and inspect what the server received.
 * server.requests() lists requests in arrival order, so after signIn the sign-in POST comes first
 * and the test's own calls follow.
 */
#include "AtomFeeds.h"
#include "YoutubeFixture.h"

#include "platform/AppPaths.h"

#include <QDirIterator>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {

// A full entry becomes a record of exactly 15 keys, checked one by one.
TEST(AtomFeedTest, AVideoEntryGivesTheRecordOfATile)
{
    const std::optional<AtomFeed> feed = AtomFeed::parse(AtomFeeds::feed(AtomFeeds::fullEntry()));
    ASSERT_TRUE(feed.has_value());
    ASSERT_EQ(feed->entries.size(), 1);
    const QVariantMap info = YoutubeServerInterface::videoInfoFromEntry(feed->entries.constFirst());

    const QDateTime published(QDate(2010, 3, 4), QTime(5, 6, 7), Qt::UTC);
    // publishedDate is text in local time, so the expected value is converted the same way and the
    // check holds in any time zone; updatedDate stays a UTC date-time.
    EXPECT_EQ(info.value("publishedDate").toString(),
              published.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    EXPECT_EQ(info.value("updatedDate").toDateTime(), QDateTime(QDate(2011, 1, 2), QTime(3, 4, 5), Qt::UTC));
    EXPECT_EQ(info.value("description").toString(), QStringLiteral("A ball & a wall"));
    EXPECT_EQ(info.value("thumbnail").toString(), QStringLiteral("https://i.ytimg.com/vi/Xy_12-ab/hqdefault.jpg"));
    EXPECT_EQ(info.value("playDuration").toLongLong(), 42);
    EXPECT_EQ(info.value("title").toString(), QStringLiteral("Bouncing ball"));
    EXPECT_EQ(info.value("viewCount").toLongLong(), 1234);
    EXPECT_EQ(info.value("authors").toString(), QStringLiteral("ann"));
    EXPECT_EQ(info.value("vedioURL").toString(), QStringLiteral("https://www.youtube.com/watch?v=Xy_12-ab"));
    EXPECT_EQ(info.value("identifier").toString(), QStringLiteral("Xy_12-ab"));
    EXPECT_EQ(info.value("likes").toLongLong(), 8);
    EXPECT_EQ(info.value("dislikes").toLongLong(), 2);
    EXPECT_EQ(info.value("commentURL").toString(),
              QStringLiteral("https://gdata.youtube.com/feeds/api/videos/Xy_12-ab/comments"));
    EXPECT_EQ(info.value("ratingsURL").toString(),
              QStringLiteral("https://gdata.youtube.com/feeds/api/videos/Xy_12-ab/ratings"));
    EXPECT_EQ(info.value("keywords").toStringList(),
              QStringList({QStringLiteral("ball"), QStringLiteral("bounce"), QStringLiteral("flip book")}));
    EXPECT_EQ(info.size(), 15);
}

TEST(AtomFeedTest, WhatAnEntryLacksIsAbsentFromItsRecord)
{
    struct Case {
        QByteArray id;
        QString identifier;
    };
    // The identifier is the text after the id's last colon, or the whole id without one:
    // tag:youtube.com,2008:playlist:PL1:video:V9 gives V9, and ends: gives an empty identifier.
    const Case cases[] = {
        {"plainid", QStringLiteral("plainid")},
        {"tag:youtube.com,2008:playlist:PL1:video:V9", QStringLiteral("V9")},
        {"ends:", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.constData());
        const std::optional<AtomFeed> feed = AtomFeed::parse(AtomFeeds::feed(AtomFeeds::plainEntry(c.id)));
        ASSERT_TRUE(feed.has_value());
        const QVariantMap info = YoutubeServerInterface::videoInfoFromEntry(feed->entries.constFirst());
        EXPECT_EQ(info.value("identifier").toString(), c.identifier);
        // A plain entry has none of the optional fields, and the record leaves those keys out
        // rather than holding empty values.
        for (const char* absent : {"likes", "dislikes", "keywords", "viewCount", "playDuration", "publishedDate",
                                   "updatedDate", "authors", "vedioURL", "commentURL", "ratingsURL", "thumbnail"})
            EXPECT_FALSE(info.contains(QString::fromLatin1(absent))) << absent;
        EXPECT_EQ(info.value("description").toString(), QString());  // present, empty
    }
}

TEST(AtomFeedTest, OnlyAtomFeedsAndEntriesAreRead)
{
    // A lone entry is accepted as well as a feed.
    EXPECT_TRUE(AtomFeed::parse(AtomFeeds::standalone(AtomFeeds::plainEntry()))
                    .has_value());
    // Rejected: empty input, JSON, a feed element without the Atom namespace, and a full feed with
    // its last 10 bytes cut, which leaves its closing tags unfinished.
    for (const QByteArray& bad : {QByteArray(), QByteArray("{\"feed\": []}"), QByteArray("<feed><entry/></feed>"),
                                  AtomFeeds::feed(AtomFeeds::fullEntry()).chopped(10)})
        EXPECT_FALSE(AtomFeed::parse(bad).has_value()) << bad.left(40).constData();
}

using YoutubeServerInterfaceTest = YoutubeFixture;

TEST_F(YoutubeServerInterfaceTest, ThePasswordGoesOnlyToTheSignInAndTheSessionToTheServiceHost)
{
    server.setReply(QStringLiteral("/feeds/api/users/default"), answer(200, AtomFeeds::standalone(AtomFeeds::plainEntry())));
    YoutubeServerInterface youtube;
    ASSERT_TRUE(signIn(youtube));
    FeedReply reply;
    youtube.feedUserInfoWithDelegate(&youtube, recorder(reply));
    ASSERT_TRUE(answered(reply));
    EXPECT_FALSE(reply.error.isError()) << reply.error.message.toStdString();

    const QList<LoopbackHttpServer::Request> requests = server.requests();
    // Exactly the sign-in and the profile fetch.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].method, QByteArray("POST"));
    // The sign-in is a form POST, with the & in the password encoded as %26 so it cannot split the
    // field.
    EXPECT_TRUE(requests[0].body.contains("Passwd=s3cret%26pass")) << requests[0].body.constData();
    EXPECT_TRUE(requests[0].body.contains("Email=ann"));
    EXPECT_FALSE(requests[0].headers.contains("authorization"));
    // The session travels as a GoogleLogin header with the token from the sign-in reply, next to
    // the developer key from Settings; header names are looked up in lower case.
    EXPECT_EQ(requests[1].headers.value("authorization"), QByteArray("GoogleLogin auth=token-one"));
    EXPECT_EQ(requests[1].headers.value("x-gdata-key"),
              "key=" + Settings::string(QString::fromLatin1(YoutubeServerInterface::kDeveloperKeySetting)).toUtf8());
    EXPECT_FALSE(requests[1].body.contains("s3cret"));
    EXPECT_FALSE(requests[1].path.contains(QStringLiteral("s3cret")));

    // Nothing the program writes holds the password or the session.
    QDirIterator files(AppPaths::configDir(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_FALSE(bytes.contains("s3cret") || bytes.contains("token-one")) << file.fileName().toStdString();
    }
}

TEST_F(YoutubeServerInterfaceTest, ASignInWithoutPasswordOrWithBadCredentialsFails)
{
    YoutubeServerInterface youtube;
    // An empty password or an empty account fails without a request reaching the server.
    EXPECT_FALSE(signIn(youtube, QStringLiteral("ann"), QString()));
    EXPECT_FALSE(signIn(youtube, QString(), QStringLiteral("pw")));
    EXPECT_EQ(server.requests().size(), 0);

    server.setReply(QStringLiteral("/accounts/ClientLogin"), answer(403, "Error=BadAuthentication\n"));
    std::optional<YoutubeServerInterface::Error> outcome;
    youtube.loginWithID(QStringLiteral("ann"), QStringLiteral("wrong"), &youtube,
                        [&](const AtomFeed&, const YoutubeServerInterface::Error& error) { outcome = error; });
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    // A refusal carries the HTTP status and leaves the wrapper signed out.
    EXPECT_EQ(outcome->code, 403);
    EXPECT_FALSE(youtube.isSignedIn());

    // A reply without a session is no sign-in either.
    server.setReply(QStringLiteral("/accounts/ClientLogin"), answer(200, "SID=x\n"));
    EXPECT_FALSE(signIn(youtube));
}

TEST_F(YoutubeServerInterfaceTest, ARequestBeforeSignInAnswersWithAnError)
{
    YoutubeServerInterface youtube;
    FeedReply search;
    FeedReply insert;
    // Neither call is made after a sign-in, so both answer with an error and send nothing.
    youtube.searchAnimationsCreatedByAllUsersAbout(QStringLiteral("ball"), QStringLiteral("published"),
                                                   QStringLiteral("all_time"), 1, 25, &youtube, recorder(search));
    youtube.createPlayList(QStringLiteral("Mine"), &youtube, recorder(insert));
    // The answer is not given during the call; it comes later from the event loop.
    EXPECT_EQ(search.calls, 0);
    ASSERT_TRUE(answered(search));
    ASSERT_TRUE(answered(insert));
    EXPECT_TRUE(search.error.isError());
    EXPECT_TRUE(insert.error.isError());
    // One more pass of the event loop shows the error is delivered once, not again.
    QCoreApplication::processEvents();
    EXPECT_EQ(search.calls, 1);
    EXPECT_EQ(server.requests().size(), 0);
}

TEST_F(YoutubeServerInterfaceTest, EachWrapperActsWithItsOwnSignIn)
{
    YoutubeServerInterface gallery;
    YoutubeServerInterface dialog;
    ASSERT_TRUE(signIn(gallery));
    // The sign-in reply changes between the two sign-ins, so each wrapper holds its own token.
    acceptSignIn("token-two");
    ASSERT_TRUE(signIn(dialog, QStringLiteral("bob")));
    server.setReply(QStringLiteral("/feeds/api/users/default/playlists"), answer(200, AtomFeeds::feed({})));
    FeedReply first;
    FeedReply second;
    gallery.searchVedioPlayListsWithDelegate(&gallery, recorder(first));
    ASSERT_TRUE(answered(first));
    dialog.searchVedioPlayListsWithDelegate(&dialog, recorder(second));
    ASSERT_TRUE(answered(second));
    const QList<LoopbackHttpServer::Request> requests = server.requests();
    // Two sign-ins, then two playlist fetches, each carrying the token of the wrapper that made
    // it.
    ASSERT_EQ(requests.size(), 4);
    EXPECT_EQ(requests[2].headers.value("authorization"), QByteArray("GoogleLogin auth=token-one"));
    EXPECT_EQ(requests[3].headers.value("authorization"), QByteArray("GoogleLogin auth=token-two"));
}

TEST_F(YoutubeServerInterfaceTest, ASearchFollowsNextLinksAndCallsBackOnceWithEveryEntry)
{
    YoutubeServerInterface youtube;
    ASSERT_TRUE(signIn(youtube));
    // The first page holds two entries and a next link to /page2 with start-index=3; the second
    // page holds one entry and no link.
    server.setReply(QStringLiteral("/feeds/api/videos"),
                    answer(200, AtomFeeds::feed(AtomFeeds::fullEntry() + AtomFeeds::plainEntry("a"),
                                          server.url(QStringLiteral("/page2?start-index=3")).toEncoded())));
    server.setReply(QStringLiteral("/page2"), answer(200, AtomFeeds::feed(AtomFeeds::plainEntry("b"))));
    FeedReply reply;
    youtube.searchAnimationsCreatedByAllUsersAbout(QStringLiteral("ball & chain"), QStringLiteral("viewCount"),
                                                   QStringLiteral("this_week"), 11, 10, &youtube, recorder(reply));
    ASSERT_TRUE(answered(reply));
    QCoreApplication::processEvents();
    // One callback with the pages joined: 2 + 1 = 3 entries in page order, and no next link left.
    EXPECT_EQ(reply.calls, 1);
    ASSERT_TRUE(reply.feed.has_value());
    ASSERT_EQ(reply.feed->entries.size(), 3);
    EXPECT_EQ(reply.feed->entries[2].identifier, QStringLiteral("b"));
    EXPECT_TRUE(reply.feed->nextLink.isEmpty());

    // Request 0 is the sign-in, so 1 is the search and 2 the followed page; the search words come
    // back decoded with the & intact.
    const LoopbackHttpServer::Request search = server.requests()[1];
    EXPECT_EQ(search.query.queryItemValue("q", QUrl::FullyDecoded), QStringLiteral("ball & chain"));
    EXPECT_EQ(search.query.queryItemValue("orderby"), QStringLiteral("viewCount"));
    EXPECT_EQ(search.query.queryItemValue("strict"), QStringLiteral("true"));
    EXPECT_EQ(search.query.queryItemValue("start-index"), QStringLiteral("11"));
    EXPECT_EQ(search.query.queryItemValue("max-results"), QStringLiteral("10"));
    EXPECT_EQ(search.query.queryItemValue("time"), QStringLiteral("this_week"));
    EXPECT_EQ(server.requests()[2].path, QStringLiteral("/page2"));
}

TEST_F(YoutubeServerInterfaceTest, PagingStopsAfterFivePages)
{
    YoutubeServerInterface youtube;
    ASSERT_TRUE(signIn(youtube));
    // Every page names itself as the next one.
    server.setReply(QStringLiteral("/feeds/api/users/default/uploads"),
                    answer(200, AtomFeeds::feed(AtomFeeds::plainEntry(),
                                          server.url(QStringLiteral("/feeds/api/users/default/uploads")).toEncoded())));
    FeedReply reply;
    youtube.getUserUploadVediosWithDelegate(&youtube, recorder(reply));
    ASSERT_TRUE(answered(reply));
    EXPECT_FALSE(reply.error.isError());
    // Paging stops without an error at kMaxFeedPages; with one entry per page, the entry count and
    // the request count both equal the page count.
    EXPECT_EQ(reply.feed->entries.size(), YoutubeServerInterface::kMaxFeedPages);
    EXPECT_EQ(server.requestCount(QStringLiteral("/feeds/api/users/default/uploads")),
              YoutubeServerInterface::kMaxFeedPages);
}

TEST_F(YoutubeServerInterfaceTest, AddressesFromRepliesGetNoCredentialsOnOtherHosts)
{
    // A second server on another port stands for a foreign host in addresses taken from replies.
    LoopbackHttpServer elsewhere;
    ASSERT_TRUE(elsewhere.listen());
    elsewhere.setReply(QStringLiteral("/comments"), answer(200, AtomFeeds::feed(AtomFeeds::plainEntry())));
    elsewhere.setReply(QStringLiteral("/thumb.jpg"), answer(200, "JPEG"));
    server.setReply(QStringLiteral("/comments"), answer(200, AtomFeeds::feed(AtomFeeds::plainEntry())));
    YoutubeServerInterface youtube;
    ASSERT_TRUE(signIn(youtube));

    FeedReply own;
    FeedReply foreign;
    // The same path on both servers; only the port differs.
    youtube.getVedioCommentWithURLString(server.url(QStringLiteral("/comments")).toString(), &youtube, recorder(own));
    youtube.getVedioCommentWithURLString(elsewhere.url(QStringLiteral("/comments")).toString(), &youtube,
                                         recorder(foreign));
    ASSERT_TRUE(answered(own));
    ASSERT_TRUE(answered(foreign));
    // The thumbnail download hands back raw bytes rather than a feed.
    std::optional<QByteArray> picture;
    youtube.getThumbnailImage(elsewhere.url(QStringLiteral("/thumb.jpg")).toString(), &youtube,
                              [&](const QByteArray& data, const YoutubeServerInterface::Error&) { picture = data; });
    ASSERT_TRUE(waitUntil([&] { return picture.has_value(); }));
    EXPECT_EQ(*picture, QByteArray("JPEG"));

    // The last request on the fixture's server is its own comments fetch, and it carries the
    // session.
    EXPECT_TRUE(server.requests().constLast().headers.contains("authorization"));
    // None of the other server's requests, comments or thumbnail, carries the session or the
    // developer key.
    for (const LoopbackHttpServer::Request& request : elsewhere.requests()) {
        EXPECT_FALSE(request.headers.contains("authorization")) << request.path.toStdString();
        EXPECT_FALSE(request.headers.contains("x-gdata-key")) << request.path.toStdString();
    }
}

TEST_F(YoutubeServerInterfaceTest, FailedRequestsCarryTheStatusAndAFailedDownloadNoData)
{
    YoutubeServerInterface youtube;
    ASSERT_TRUE(signIn(youtube));
    // A 404 for a missing video, and a 201 success status whose body is not XML.
    server.setReply(QStringLiteral("/feeds/api/videos/gone"), answer(404, "Video not found"));
    server.setReply(QStringLiteral("/feeds/api/users/default/playlists"), answer(201, "not xml"));
    FeedReply missing;
    FeedReply garbled;
    youtube.openVideo(QStringLiteral("gone"), &youtube, recorder(missing));
    youtube.createPlayList(QStringLiteral("Mine"), &youtube, recorder(garbled));
    ASSERT_TRUE(answered(missing));
    ASSERT_TRUE(answered(garbled));
    EXPECT_EQ(missing.error.code, 404);
    // A success status with an unreadable body is still an error.
    EXPECT_TRUE(garbled.error.isError());

    std::optional<YoutubeServerInterface::Error> failure;
    // No reply is set for /none.jpg; the 404 the server answers reaches the callback's error.
    youtube.getThumbnailImage(server.url(QStringLiteral("/none.jpg")).toString(), &youtube,
                              [&](const QByteArray&, const YoutubeServerInterface::Error& error) { failure = error; });
    ASSERT_TRUE(waitUntil([&] { return failure.has_value(); }));
    EXPECT_EQ(failure->code, 404);
}

TEST_F(YoutubeServerInterfaceTest, InsertsSendTheirEntries)
{
    YoutubeServerInterface youtube;
    ASSERT_TRUE(signIn(youtube));
    const QByteArray created = AtomFeeds::standalone(AtomFeeds::plainEntry());
    // Each insert's address answers 201 with a lone entry.
    for (const char* path : {"/feeds/api/users/default/playlists", "/feeds/api/playlists/PL7", "/c", "/r"})
        server.setReply(QString::fromLatin1(path), answer(201, created));
    AtomFeed::Entry video;
    // A full tag id; the playlist body carries only its last part, V1.
    video.identifier = QStringLiteral("tag:youtube.com,2008:video:V1");
    FeedReply replies[4];
    youtube.createPlayList(QStringLiteral("Walks <&>"), &youtube, recorder(replies[0]));
    youtube.addVideoToPlayListWithFeed(video, QStringLiteral("PL7"), &youtube, recorder(replies[1]));
    youtube.addCommentToVedioWithComment(QStringLiteral("Nice"), server.url(QStringLiteral("/c")).toString(), &youtube,
                                         recorder(replies[2]));
    youtube.addRatingToViedoWithURLString(server.url(QStringLiteral("/r")).toString(), false, &youtube,
                                          recorder(replies[3]));
    for (const FeedReply& reply : replies) {
        ASSERT_TRUE(answered(reply));
        EXPECT_FALSE(reply.error.isError()) << reply.error.message.toStdString();
    }
    // Bodies keyed by request path; each path here is requested once, so none is overwritten.
    QHash<QString, QByteArray> bodies;
    for (const LoopbackHttpServer::Request& request : server.requests())
        bodies.insert(request.path, request.body);
    // The playlist title is escaped for XML, and a rating of false is sent as dislike.
    EXPECT_TRUE(bodies.value("/feeds/api/users/default/playlists").contains("<title>Walks &lt;&amp;&gt;</title>"));
    EXPECT_TRUE(bodies.value("/feeds/api/playlists/PL7").contains("<id>V1</id>"));
    EXPECT_TRUE(bodies.value("/c").contains("<content>Nice</content>"));
    EXPECT_TRUE(bodies.value("/r").contains("<yt:rating value=\"dislike\"/>")) << bodies.value("/r").constData();
}

TEST_F(YoutubeServerInterfaceTest, AnUploadSendsTheMetadataAndTheMovieInOneBody)
{
    YoutubeServerInterface youtube;
    ASSERT_TRUE(signIn(youtube));
    server.setReply(QStringLiteral("/feeds/api/users/default/uploads"),
                    answer(201, AtomFeeds::standalone(AtomFeeds::fullEntry())));
    const QByteArray movie(200000, 'm');
    QList<qint64> sent;
    FeedReply reply;
    // Uploads from memory with a file name for the slug and type, a title, a two-paragraph
    // description, keywords and a progress callback that records bytes sent.
    youtube.uploadVideoWithData(movie, QStringLiteral("movie.mov"), QStringLiteral("Walk"),
                                QStringLiteral("Line\n\nMore"), QStringLiteral("walk, cycle,"), &youtube,
                                [&](qint64 done, qint64) { sent.append(done); }, recorder(reply));
    ASSERT_TRUE(answered(reply));
    EXPECT_FALSE(reply.error.isError()) << reply.error.message.toStdString();
    EXPECT_EQ(reply.feed->entries.constFirst().title, QStringLiteral("Bouncing ball"));
    ASSERT_FALSE(sent.isEmpty());

    const LoopbackHttpServer::Request upload = server.requests().constLast();
    EXPECT_EQ(upload.headers.value("slug"), QByteArray("movie.mov"));
    // The last progress report equals the whole body size, metadata and movie included.
    EXPECT_EQ(sent.constLast(), upload.body.size());
    const QByteArray type = upload.headers.value("content-type");
    ASSERT_TRUE(type.startsWith("multipart/related; boundary=\"peltra-")) << type.constData();
    // The boundary is the text between the quotes: boundary="peltra-abc" gives peltra-abc, by
    // taking what follows the first quote and chopping the closing one.
    const QByteArray boundary = type.mid(type.indexOf('"') + 1).chopped(1);
    // The body opens with the Atom metadata part and closes with the final boundary line.
    EXPECT_TRUE(upload.body.startsWith("--" + boundary + "\r\nContent-Type: application/atom+xml"));
    EXPECT_TRUE(upload.body.endsWith("\r\n--" + boundary + "--\r\n"));
    EXPECT_TRUE(upload.body.contains("<media:title type=\"plain\">Walk</media:title>"));
    EXPECT_TRUE(upload.body.contains("<media:description type=\"plain\">Line\n\nMore</media:description>"));
    // The keywords walk, cycle, lose their trailing comma; the category is Film, and the movie
    // part, typed by its .mov name, ends right before the closing boundary.
    EXPECT_TRUE(upload.body.contains("<media:keywords>walk, cycle</media:keywords>"));
    EXPECT_TRUE(upload.body.contains(">Film</media:category>"));
    EXPECT_TRUE(upload.body.contains("Content-Type: video/quicktime\r\nContent-Transfer-Encoding: binary\r\n\r\n" + movie +
                                     "\r\n--" + boundary + "--"));

    // Another upload, another boundary.
    FeedReply again;
    // Empty title, description and keywords and no progress callback still upload.
    youtube.uploadVideoWithData(movie, QStringLiteral("movie.mov"), QString(), QString(), QString(), &youtube, {},
                                recorder(again));
    ASSERT_TRUE(answered(again));
    EXPECT_NE(server.requests().constLast().headers.value("content-type"), type);
}

TEST_F(YoutubeServerInterfaceTest, TheProfileReadAsOneEntryFollowsNoNextLink)
{
    YoutubeServerInterface youtube;
    ASSERT_TRUE(signIn(youtube));
    server.setReply(QStringLiteral("/feeds/api/users/default"),
                    answer(200, AtomFeeds::feed(AtomFeeds::plainEntry("me"), server.url(QStringLiteral("/more")).toEncoded())));
    server.setReply(QStringLiteral("/more"), answer(200, AtomFeeds::feed(AtomFeeds::plainEntry("more"))));

    FeedReply asFeed;
    youtube.feedUserInfoWithDelegate(&youtube, recorder(asFeed));
    ASSERT_TRUE(answered(asFeed));
    // The profile read as a feed follows the next link, giving me and more.
    EXPECT_EQ(asFeed.feed->entries.size(), 2);

    FeedReply asEntry;
    youtube.getUserInfoWithDelegate(&youtube, recorder(asEntry));
    // While the request is pending, the wrapper holds one ticket for it, released once it is
    // answered.
    EXPECT_EQ(youtube.ticketManager().count(), 1);
    ASSERT_TRUE(answered(asEntry));
    EXPECT_FALSE(asEntry.error.isError()) << asEntry.error.message.toStdString();
    ASSERT_EQ(asEntry.feed->entries.size(), 1);
    EXPECT_EQ(asEntry.feed->entries.constFirst().identifier, QStringLiteral("me"));
    // Each call fetched the profile once, and only the feed call followed the link to /more.
    EXPECT_EQ(server.requestCount(QStringLiteral("/feeds/api/users/default")), 2);
    EXPECT_EQ(server.requestCount(QStringLiteral("/more")), 1);
    EXPECT_EQ(youtube.ticketManager().count(), 0);
    const LoopbackHttpServer::Request last = server.requests().constLast();
    EXPECT_EQ(last.path, QStringLiteral("/feeds/api/users/default"));
    EXPECT_EQ(last.headers.value("authorization"), QByteArray("GoogleLogin auth=token-one"));
}

TEST_F(YoutubeServerInterfaceTest, AMovieUploadedFromAPathOrAFileAddressIsReadAtOnce)
{
    YoutubeServerInterface youtube;
    ASSERT_TRUE(signIn(youtube));
    server.setReply(QStringLiteral("/feeds/api/users/default/uploads"),
                    answer(201, AtomFeeds::standalone(AtomFeeds::fullEntry())));
    QTemporaryDir folder;
    // Writes a movie file of the given bytes into the temporary folder and returns its path.
    const auto movie = [&](const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    };

    const QString path = movie(QStringLiteral("walk.mp4"), QByteArray(30000, 'w'));
    FeedReply byPath;
    // The file is removed right after the call, so the upload must already hold its bytes; the
    // .mp4 name gives video/mp4, and the slug header carries the file name.
    youtube.uploadVideo(path, QStringLiteral("Walk"), QString(), QString(), &youtube, {}, recorder(byPath));
    ASSERT_TRUE(QFile::remove(path));  // read already
    ASSERT_TRUE(answered(byPath));
    EXPECT_FALSE(byPath.error.isError()) << byPath.error.message.toStdString();
    LoopbackHttpServer::Request upload = server.requests().constLast();
    EXPECT_EQ(upload.headers.value("slug"), QByteArray("walk.mp4"));
    EXPECT_TRUE(upload.body.contains("Content-Type: video/mp4\r\nContent-Transfer-Encoding: binary\r\n\r\n" +
                                     QByteArray(30000, 'w')));

    const QString other = movie(QStringLiteral("run.mov"), "RUN");
    FeedReply byAddress;
    QList<qint64> sent;
    // A local file address is read the same way and reports progress.
    youtube.uploadVideoWithURL(QUrl::fromLocalFile(other), QStringLiteral("Run"), QString(), QString(), &youtube,
                               [&](qint64 done, qint64) { sent.append(done); }, recorder(byAddress));
    ASSERT_TRUE(answered(byAddress));
    EXPECT_FALSE(byAddress.error.isError());
    EXPECT_FALSE(sent.isEmpty());
    upload = server.requests().constLast();
    EXPECT_EQ(upload.headers.value("slug"), QByteArray("run.mov"));
    EXPECT_TRUE(upload.body.contains("Content-Type: video/quicktime\r\nContent-Transfer-Encoding: binary\r\n\r\nRUN"));

    // A file that is not there, and an address that is not a file, are answered with an error and send nothing.
    const int requests = static_cast<int>(server.requests().size());
    FeedReply missing;
    FeedReply remote;
    youtube.uploadVideo(folder.filePath(QStringLiteral("none.mov")), QString(), QString(), QString(), &youtube, {},
                        recorder(missing));
    youtube.uploadVideoWithURL(server.url(QStringLiteral("/movie.mov")), QString(), QString(), QString(), &youtube, {},
                               recorder(remote));
    EXPECT_EQ(missing.calls + remote.calls, 0);  // never before the call returns
    ASSERT_TRUE(answered(missing));
    ASSERT_TRUE(answered(remote));
    // Both failures are kNotUnderstood, no request reaches the server and no ticket is left
    // behind.
    EXPECT_EQ(missing.error.code, YoutubeServiceError::kNotUnderstood);
    EXPECT_EQ(remote.error.code, YoutubeServiceError::kNotUnderstood);
    EXPECT_EQ(server.requests().size(), requests);
    EXPECT_EQ(youtube.ticketManager().count(), 0);
}

TEST_F(YoutubeServerInterfaceTest, AServiceThatCannotBeReachedIsToldApartFromARefusal)
{
    struct Case {
        int status;  // 0: nobody listens at the sign-in's address
        QByteArray body;
        int code;
    };
    // An unreachable service gives kNoConnection, a refusal or server error keeps its HTTP status,
    // and a 200 without an Auth line gives kNotUnderstood.
    const Case cases[] = {
        {0, {}, YoutubeServiceError::kNoConnection},
        {403, "Error=BadAuthentication\n", 403},
        {500, "busy", 500},
        {200, "SID=x\n", YoutubeServiceError::kNotUnderstood},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        if (c.status == 0) {
            // Listening on a free local port and closing again leaves a port where nobody listens.
            QTcpServer closed;
            ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
            const quint16 port = closed.serverPort();
            closed.close();
            Settings::setValue(QString::fromLatin1(YoutubeServerInterface::kLoginUrlSetting),
                               QStringLiteral("http://127.0.0.1:%1/accounts/ClientLogin").arg(port));
        } else {
            // Points the sign-in back at the fixture's server, since the first case moved it away.
            Settings::setValue(QString::fromLatin1(YoutubeServerInterface::kLoginUrlSetting),
                               server.url(QStringLiteral("/accounts/ClientLogin")).toString());
            server.setReply(QStringLiteral("/accounts/ClientLogin"), answer(c.status, c.body));
        }
        // A fresh wrapper per case, so no session from an earlier case counts.
        YoutubeServerInterface youtube;
        std::optional<YoutubeServerInterface::Error> outcome;
        youtube.loginWithID(QStringLiteral("ann"), QStringLiteral("pw"), &youtube,
                            [&](const AtomFeed&, const YoutubeServerInterface::Error& error) { outcome = error; });
        ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
        EXPECT_EQ(outcome->code, c.code);
        EXPECT_FALSE(youtube.isSignedIn());
    }
}

TEST_F(YoutubeServerInterfaceTest, TheReplyOfAnAskerThatIsGoneIsDroppedWithItsRecord)
{
    YoutubeServerInterface youtube;
    ASSERT_TRUE(signIn(youtube));
    server.setReply(QStringLiteral("/feeds/api/videos/V1"), answer(200, AtomFeeds::standalone(AtomFeeds::plainEntry())));
    auto tile = std::make_unique<QObject>();
    int calls = 0;
    youtube.openVideo(QStringLiteral("V1"), tile.get(), [&](const AtomFeed&, const YoutubeServerInterface::Error&) { ++calls; });
    youtube.getThumbnailImage(server.url(QStringLiteral("/feeds/api/videos/V1")).toString(), tile.get(),
                              [&](const QByteArray&, const YoutubeServerInterface::Error&) { ++calls; });
    EXPECT_EQ(youtube.ticketManager().count(), 2);
    // Destroys the asker while both requests are open.
    tile.reset();
    // The tickets are released once the requests finish; the server still saw both requests.
    ASSERT_TRUE(waitUntil([&] { return youtube.ticketManager().count() == 0; }));
    EXPECT_EQ(server.requestCount(QStringLiteral("/feeds/api/videos/V1")), 2);
    // After further events, neither callback has run for the destroyed asker.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}

TEST(YoutubeMimeTypeTest, TheExtensionNamesTheUploadsType)
{
    // Extensions match in any case; an unknown extension, or none, gives video/mp4.
    const std::pair<const char*, const char*> cases[] = {
        {"a.mov", "video/quicktime"}, {"a.MOV", "video/quicktime"}, {"a.mp4", "video/mp4"},
        {"a.avi", "video/x-msvideo"}, {"a.mpeg", "video/mpeg"},     {"a.3gp", "video/3gpp"},
        {"a.rm", "video/mp4"},        {"noextension", "video/mp4"},
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(YoutubeServerInterface::mimeTypeForFileName(QString::fromLatin1(name)), QString::fromLatin1(type))
            << name;
}

}  // namespace
