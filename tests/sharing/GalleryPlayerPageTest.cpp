/*
 * Drives the player page of a signed-in gallery through the loopback service: opening videos from
 * the grid and from the page, going back, rating, commenting, adding to the collection, dropping a
 * late reply and opening the video's web page. The constructor adds the author's uploads feed and
 * a reply for each of those videos, signs in and waits for loaded, so every test starts with the
 * grid filled. Tests wait on the server's request log or on held replies rather than on timers,
 * and use roundTrip to show that something did not happen.
 */
#include "GalleryFixture.h"

#include "panels/AlertView.h"
#include "panels/ImageButton.h"
#include "panels/Spinner.h"
#include "platform/LocalizedString.h"
#include "sharing/VideoCommentView.h"
#include "sharing/YoutubePlayerPage.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QScrollArea>

namespace {

// Stands in for the web browser.
class BrowserRecorder : public QObject {
    Q_OBJECT
public Q_SLOTS:
    // QDesktopServices::setUrlHandler calls this slot by name with each URL of a handled scheme,
    // so nothing reaches a real browser.
    void open(const QUrl& url) { opened.append(url); }

public:
    QList<QUrl> opened;
};

class GalleryPlayerPageTest : public GalleryFixture {
protected:
    GalleryPlayerPageTest()
    {
        // The author's uploads: five animations, among them the grid's "Clip 2".
        QByteArray uploads;
        // c2 is also the grid's Clip 2, so with it shown only four of these five count as the
        // author's other animations; o5, tagged "cats", is not counted.
        for (const char* id : {"c2", "o1", "o2", "o3", "o4"})
            uploads += GalleryFeeds::video(id, QByteArray("Other ") + id, 1, "peltra", "ann", "x", base());
        uploads += GalleryFeeds::video("o5", "Not an animation", 1, "cats");
        server.setReply(QStringLiteral("/feeds/api/users/ann/uploads"), answer(200, AtomFeeds::feed(uploads)));
        // Each answers with fresh(id, 4): a "Fresh" title, 4 likes and 91 views, so a test can
        // tell the page's refreshed counts from the grid's original entry.
        for (const char* id : {"c2", "o1", "o2", "o3", "o4"})
            server.setReply(QStringLiteral("/feeds/api/videos/%1").arg(QLatin1String(id)),
                            answer(200, fresh(id, 4)));
        signIn(vc);
        EXPECT_TRUE(waitUntil([&] { return loaded(vc); }));
        page = vc.playerPage();
    }

    // The entry the service answers for one video, with its counts.
    QByteArray fresh(const QByteArray& id, int likes, int views = 91) const
    {
        // A standalone entry tagged "animation" whose ratings and comments links point at this
        // server.
        return AtomFeeds::standalone(GalleryFeeds::video(id, "Fresh " + id, views, "animation", "ann", "x", base(), likes));
    }

    SearchVideoView* gridTile(const QString& title) const
    {
        for (SearchVideoView* tile : vc.allVideoArray()) {
            if (tile->videoEntry().title == title)
                return tile;
        }
        return nullptr;
    }

    // The part of the identifier after its last colon, so an identifier ending in ":o2" gives
    // "o2"; empty when nothing is shown.
    QString shownId() const { return page->playEntry() ? page->playEntry()->identifier.section(u':', -1) : QString(); }

    bool settled() const
    {
        // Tests wait on this before reading the page's counts or comments.
        return !page->commentsPI()->isAnimating() && !page->userOtherVideosPI()->isAnimating() &&
               !page->likeBtn()->text().isEmpty();
    }

    YoutubeManagerVC vc;
    YoutubePlayerPage* page = nullptr;
};

TEST_F(GalleryPlayerPageTest, VideosOpenedFromThePageStackUpAndBackWalksThemBack)
{
    gridTile(QStringLiteral("Clip 2"))->imageBtn()->click();
    EXPECT_TRUE(vc.userView()->isHidden());
    EXPECT_FALSE(page->playVideoView()->isHidden());
    EXPECT_EQ(page->videoTitleTF()->text(), QStringLiteral("Clip 2"));
    EXPECT_EQ(page->authorsTF()->text(), QStringLiteral("ann"));
    // The page first shows the grid's own entry: 90 views is Clip 2's count in the fixture, not
    // the 91 of the fresh reply.
    EXPECT_EQ(page->viewsTF()->text(), QStringLiteral("90"));
    EXPECT_EQ(page->videoUploadTimeTF()->text(),
              QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC).toLocalTime().toString(QStringLiteral("yyyy.MM.dd")));
    EXPECT_EQ(page->otherAnimatonsTitle()->text(), QStringLiteral("ann's other animations"));

    // Five animations of the author, one of them the video shown: four tiles in one row.
    ASSERT_TRUE(waitUntil([&] { return page->authorsOtherVideosArray().size() == 4; }));
    QList<int> columns;
    for (const OurVideoView* tile : page->authorsOtherVideosArray()) {
        columns.append(tile->x());
        EXPECT_EQ(tile->y(), 0);
        EXPECT_EQ(tile->service(), vc.service());
    }
    // One row at the other-animations grid's spacing of 101, matching the GalleryLayout tests.
    EXPECT_EQ(columns, (QList<int>{0, 101, 202, 303}));

    page->authorsOtherVideosArray().at(0)->imageBtn()->click();  // o1
    // Among o1's others "Clip 2" is back, first.
    ASSERT_TRUE(waitUntil([&] {
        return page->authorsOtherVideosArray().size() == 4 &&
               page->authorsOtherVideosArray().at(0)->videoEntry().title == QStringLiteral("Other c2");
    }));
    page->authorsOtherVideosArray().at(1)->imageBtn()->click();  // o2
    EXPECT_EQ(shownId(), QStringLiteral("o2"));
    // Three videos have been opened, and the stack holds the two before the one shown.
    EXPECT_EQ(page->playEntryStack().size(), 2);

    page->backBtn()->click();
    EXPECT_EQ(shownId(), QStringLiteral("o1"));
    page->backBtn()->click();
    EXPECT_EQ(shownId(), QStringLiteral("c2"));
    page->backBtn()->click();
    EXPECT_FALSE(page->playEntry().has_value());
    EXPECT_TRUE(page->playVideoView()->isHidden());
    EXPECT_FALSE(vc.userView()->isHidden());
    EXPECT_FALSE(vc.userInfoView()->isHidden());
}

TEST_F(GalleryPlayerPageTest, ALikeRefreshesTheCountsAndTheGridTile)
{
    SearchVideoView* tile = gridTile(QStringLiteral("Clip 2"));
    tile->imageBtn()->click();
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    EXPECT_EQ(page->likeBtn()->text(), QStringLiteral("4"));
    EXPECT_EQ(page->unlikeBtn()->text(), QStringLiteral("1"));
    // The per-video reply also rewrites the grid tile, whose title and views now come from
    // fresh("c2", 4).
    EXPECT_EQ(tile->titleLbl()->text(), QStringLiteral("Fresh c2"));
    EXPECT_EQ(tile->viewsLbl()->text(), QStringLiteral("91 views"));

    const QString ratings = QStringLiteral("/feeds/api/videos/c2/ratings");
    // Ratings answer 201 and the video's reply changes to 5 likes and 92 views, so both the page
    // and the tile show whether the counts were fetched again after the like.
    server.setReply(ratings, answer(201, AtomFeeds::standalone(AtomFeeds::plainEntry())));
    server.setReply(QStringLiteral("/feeds/api/videos/c2"), answer(200, fresh("c2", 5, 92)));
    page->likeBtn()->click();
    ASSERT_TRUE(waitUntil([&] { return page->likeBtn()->text() == QStringLiteral("5"); }));
    EXPECT_EQ(tile->viewsLbl()->text(), QStringLiteral("92 views"));
    // Picks the first request to the ratings path, which is the like, or an empty Request if there
    // was none.
    const LoopbackHttpServer::Request rating = [&] {
        for (const LoopbackHttpServer::Request& request : server.requests()) {
            if (request.path == ratings)
                return request;
        }
        return LoopbackHttpServer::Request();
    }();
    EXPECT_TRUE(rating.body.contains("value=\"like\""));

    // A refused rating changes nothing.
    server.setReply(ratings, answer(403, "no"));
    page->unlikeBtn()->click();
    // Wait until the refused dislike reaches the server, then roundTrip so that any follow-up
    // would have been handled; the count of video requests must stay where it was.
    ASSERT_TRUE(waitUntil([&] { return server.requestCount(ratings) == 2; }));
    const int counts = server.requestCount(QStringLiteral("/feeds/api/videos/c2"));
    roundTrip();
    EXPECT_EQ(server.requestCount(QStringLiteral("/feeds/api/videos/c2")), counts);
    EXPECT_EQ(page->likeBtn()->text(), QStringLiteral("5"));
}

TEST_F(GalleryPlayerPageTest, CommentsAreListedFromTheTopAndANewOneReloadsThem)
{
    const QString comments = QStringLiteral("/feeds/api/videos/c2/comments");
    server.setReply(comments, answer(200, AtomFeeds::feed(QByteArray())));
    gridTile(QStringLiteral("Clip 2"))->imageBtn()->click();
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    EXPECT_EQ(page->commentsCountTF()->text(), QStringLiteral("All Comments(0)"));
    // With no comments the content is ten shorter than the scroll area, the same empty-stack rule
    // as GalleryLayout::stack.
    EXPECT_EQ(page->commentsScroll()->widget()->height(), page->commentsScroll()->height() - 10);

    // An empty comment must not be posted, and roundTrip gives a stray POST time to arrive before
    // the log is counted.
    page->inpurCommentsTF()->setText(QString());
    page->sendCommentsBtn()->click();
    roundTrip();
    int posts = 0;
    for (const LoopbackHttpServer::Request& request : server.requests())
        posts += request.path == comments && request.method == "POST" ? 1 : 0;
    EXPECT_EQ(posts, 0);

    // The queued 201 answers the POST, and after it the standing reply serves the reload with two
    // comments; the first is escaped in the XML, so its text is literal markup.
    server.queueReply(comments, answer(201, AtomFeeds::standalone(GalleryFeeds::comment("ann", "Nice"))));
    server.setReply(comments, answer(200, AtomFeeds::feed(GalleryFeeds::comment("bob", "&lt;b&gt;first&lt;/b&gt;") +
                                                          GalleryFeeds::comment("ann", "Nice"))));
    page->inpurCommentsTF()->setText(QStringLiteral("Nice"));
    page->sendCommentsBtn()->click();
    EXPECT_TRUE(page->inpurCommentsTF()->text().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return page->commentsViewArray().size() == 2; }));
    EXPECT_EQ(page->commentsCountTF()->text(), QStringLiteral("All Comments(2)"));
    const VideoCommentView* top = page->commentsViewArray().at(0);
    const VideoCommentView* next = page->commentsViewArray().at(1);
    // The escaped markup arrives as plain characters, and the first comment sits at the top with
    // the next directly under it.
    EXPECT_EQ(top->contextTF()->text(), QStringLiteral("<b>first</b>"));
    EXPECT_EQ(top->y(), 0);
    EXPECT_EQ(next->y(), top->height());
}

TEST_F(GalleryPlayerPageTest, AddingToMyCollectionTellsTheOutcomeAndWaitsForThePlaylist)
{
    const auto told = [&](const char* key) {
        // told holds only while an alert is up showing the message of the given localized key.
        const std::shared_ptr<AlertView> alert = page->alertView();
        return alert && alert->isShown() && alert->message() == LocalizedString(QString::fromLatin1(key));
    };
    const QString playlist = QStringLiteral("/feeds/api/playlists/PL1");
    gridTile(QStringLiteral("Clip 2"))->imageBtn()->click();
    server.setReply(playlist, answer(201, AtomFeeds::standalone(AtomFeeds::plainEntry())));
    page->addToMyCollectionBtn()->click();
    ASSERT_TRUE(waitUntil([&] { return told("AddToPlistSuccess"); }));
    EXPECT_EQ(page->alertView()->titleStr(), LocalizedString(QStringLiteral("AddToPlistTitle")));
    EXPECT_TRUE(server.requests().constLast().body.contains("c2"));
    page->alertView()->cancel(nullptr);

    server.setReply(playlist, answer(500, "busy"));
    page->addToMyCollectionBtn()->click();
    ASSERT_TRUE(waitUntil([&] { return told("AddToPlistFail"); }));
    page->alertView()->cancel(nullptr);

    // Signed out and in again, the playlist is not known until the service has named it: the service's list
    // of playlists is held back for the rest of the test, however long the steps below take.
    vc.logout();
    EXPECT_TRUE(page->playVideoView()->isHidden());
    LoopbackHttpServer::Reply held = answer(200, AtomFeeds::feed(GalleryFeeds::playlist("My Collection", "PL1")));
    held.held = true;
    server.setReply(kPlaylistsPath, held);
    signIn(vc);
    // Waiting for the one held request ensures the playlists lookup is still pending when the
    // button is pressed.
    ASSERT_TRUE(waitUntil([&] { return vc.allVideoArray().size() == 9 && server.heldCount(kPlaylistsPath) == 1; }));
    gridTile(QStringLiteral("Clip 2"))->imageBtn()->click();
    const int adds = server.requestCount(playlist);
    page->addToMyCollectionBtn()->click();
    EXPECT_FALSE(vc.myCollectionExist());
    roundTrip();
    EXPECT_EQ(server.requestCount(playlist), adds);
    server.release(kPlaylistsPath);
    EXPECT_TRUE(waitUntil([&] { return vc.myCollectionExist(); }));
}

TEST_F(GalleryPlayerPageTest, ALateCountsReplyForAnEarlierVideoIsDropped)
{
    const QString earlier = QStringLiteral("/feeds/api/videos/c2");
    // Held until released, so the counts reply for c2 can arrive after the page has moved on to
    // c6.
    LoopbackHttpServer::Reply late = answer(200, fresh("c2", 77));
    late.held = true;
    server.queueReply(earlier, late);
    server.setReply(QStringLiteral("/feeds/api/videos/c6"), answer(200, fresh("c6", 12)));
    gridTile(QStringLiteral("Clip 2"))->imageBtn()->click();
    page->backBtn()->click();
    gridTile(QStringLiteral("Clip 6"))->imageBtn()->click();
    // Shows that c6's counts are on the page and that c2's request has reached the server and is
    // waiting.
    ASSERT_TRUE(waitUntil([&] { return page->likeBtn()->text() == QStringLiteral("12") && server.heldCount(earlier) == 1; }));

    server.release(earlier);
    // After the release, roundTrip ensures the late reply has been handled before the checks that
    // it changed nothing.
    roundTrip();
    EXPECT_EQ(shownId(), QStringLiteral("c6"));
    EXPECT_EQ(page->likeBtn()->text(), QStringLiteral("12"));
    EXPECT_NE(gridTile(QStringLiteral("Clip 2")), nullptr);  // the grid's tile kept its entry
}

TEST_F(GalleryPlayerPageTest, OnlyAnHttpsVideoPageGoesToTheBrowserAndTextsStayText)
{
    BrowserRecorder browser;
    // All four schemes go to the recorder, so any address the page lets through is recorded
    // instead of opened.
    for (const char* scheme : {"https", "http", "file", "javascript"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &browser, "open");
    gridTile(QStringLiteral("Clip 2"))->imageBtn()->click();
    EXPECT_TRUE(page->openVideoBtn()->isEnabled());
    page->openVideoBtn()->click();
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(browser.opened.constFirst(), QUrl(QStringLiteral("https://www.youtube.com/watch?v=c2")));

    AtomFeed::Entry crafted;
    crafted.identifier = QStringLiteral("tag:youtube.com,2008:video:evil");
    crafted.title = QStringLiteral("<img src='file:///etc/passwd'><b>Evil</b>");
    // http, javascript and file alternate links each leave the button disabled, and calling
    // openVideoPage directly opens nothing either.
    for (const char* address : {"http://www.youtube.com/watch?v=evil", "javascript:alert(1)", "file:///etc/passwd"}) {
        crafted.links = {{QStringLiteral("alternate"), QStringLiteral("text/html"), QString::fromLatin1(address)}};
        page->videoDidSelected(crafted);
        EXPECT_FALSE(page->openVideoBtn()->isEnabled()) << address;
        page->openVideoPage();
    }
    EXPECT_EQ(browser.opened.size(), 1);
    // The title holds markup but is shown exactly as given, in plain-text format, so none of it is
    // rendered.
    EXPECT_EQ(page->videoTitleTF()->text(), crafted.title);
    EXPECT_EQ(page->videoTitleTF()->textFormat(), Qt::PlainText);
    for (const char* scheme : {"https", "http", "file", "javascript"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

}  // namespace

#include "GalleryPlayerPageTest.moc"
