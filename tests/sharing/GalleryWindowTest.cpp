/*
 * Drives the gallery's view controller and window against the fixture's loopback server. It covers
 * sign-in and the loading of the profile, lists and collection playlist, sorting, error messages,
 * the shared activity spinners and sign-out. It also covers local search and the window's
 * dragging, closing and shape. Replies arrive asynchronously, so each test waits on a visible sign
 * such as loaded(), a stopped spinner or label text before checking. Side effects are read back
 * from the server's request log and the in-memory secret store.
 */
#include "GalleryFixture.h"

#include "panels/Spinner.h"
#include "platform/LocalizedString.h"
#include "platform/MemorySecretStore.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "sharing/OurVideoView.h"
#include "sharing/SearchVideoView.h"
#include "sharing/YoutubeManagerVC.h"
#include "sharing/YoutubeWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>

namespace {

using GalleryWindowTest = GalleryFixture;

TEST_F(GalleryWindowTest, SigningInShowsTheProfileTheListsAndMyCollection)
{
    YoutubeManagerVC vc;
    signIn(vc);
    // The name field is disabled while the sign-in request is in flight.
    EXPECT_FALSE(vc.inputUserNameTF()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return loaded(vc); }));
    EXPECT_TRUE(vc.loginView()->isHidden());
    EXPECT_FALSE(vc.userView()->isHidden());
    EXPECT_EQ(vc.userName()->text(), QStringLiteral("Lee Ann"));
    // The profile text is shown as plain text, so its markup stays literal.
    EXPECT_EQ(vc.userInfoLbl()->text(), QStringLiteral("<b>hi</b>"));
    EXPECT_EQ(vc.userInfoLbl()->textFormat(), Qt::PlainText);
    EXPECT_EQ(vc.videoViewsLbl()->text(), QStringLiteral("77"));
    EXPECT_EQ(vc.subscribersLbl()->text(), QStringLiteral("5"));
    EXPECT_EQ(vc.videosLbl()->text(), QStringLiteral("1"));
    EXPECT_EQ(vc.allResultCountTF()->text(), QStringLiteral("9 Videos"));
    EXPECT_TRUE(vc.myCollectionExist());
    EXPECT_EQ(vc.myCollectionPlayListLink().playlistId, QStringLiteral("PL1"));
    // Counting POSTs over the whole request log shows the controller reused an existing collection
    // playlist instead of creating one.
    int posts = 0;
    for (const LoopbackHttpServer::Request& request : server.requests())
        posts += request.method == "POST" ? 1 : 0;
    EXPECT_EQ(posts, 1);  // the sign-in; the playlist was found, not made
    // Credentials are stored only after a successful sign-in; the error test checks that failures
    // store no password.
    EXPECT_EQ(secrets->readSecret(secretKey(YoutubeManagerVC::kUserNameSecretKey)), QStringLiteral("ann"));
    EXPECT_EQ(secrets->readSecret(secretKey(YoutubeManagerVC::kPasswordSecretKey)), QStringLiteral("pw-ann"));
    ASSERT_TRUE(waitUntil([&] { return !vc.userIcon()->pixmap().isNull(); }));

    // Returns the query of the first community request, or an empty query if there was none, so
    // the checks below fail instead of reading a missing request.
    const QUrlQuery search = [&] {
        for (const LoopbackHttpServer::Request& request : server.requests()) {
            if (request.path == kCommunityPath)
                return request.query;
        }
        return QUrlQuery();
    }();
    EXPECT_EQ(search.queryItemValue("q"), QStringLiteral("peltra"));
    EXPECT_EQ(search.queryItemValue("orderby"), QStringLiteral("viewCount"));
    EXPECT_EQ(search.queryItemValue("time"), QStringLiteral("this_month"));

    // Every tile has the client; the community tiles are shown, the collection's wait for their list.
    for (const SearchVideoView* tile : vc.allVideoArray()) {
        // The tiles share the controller's client, so their thumbnails use the signed-in session.
        EXPECT_EQ(tile->service(), vc.service());
        EXPECT_FALSE(tile->isHidden());
    }
    EXPECT_EQ(vc.ourVideoArray().constFirst()->service(), vc.service());
    EXPECT_EQ(vc.myCollectionArray().constFirst()->service(), vc.service());
    // The collection's tiles exist but stay hidden until the collection is shown.
    EXPECT_TRUE(vc.myCollectionArray().constFirst()->isHidden());
}

TEST_F(GalleryWindowTest, SortingByViewsFillsRowsFromTheMostViewed)
{
    YoutubeManagerVC vc;
    signIn(vc);
    ASSERT_TRUE(waitUntil([&] { return loaded(vc); }));
    // The sort buttons act as a pair: checking one unchecks the other.
    vc.sortByViewedBtn()->click();
    EXPECT_EQ(vc.sortType(), VideoSortTypeViewed);
    EXPECT_TRUE(vc.sortByViewedBtn()->isChecked());
    EXPECT_FALSE(vc.sortByRecentBtn()->isChecked());
    // Returns the title of the tile at the given position, or an empty string if none is there.
    const auto tileAt = [&](const QPoint& at) -> QString {
        for (const SearchVideoView* tile : vc.allVideoArray()) {
            if (tile->pos() == at)
                return tile->titleLbl()->text();
        }
        return {};
    };
    // Tiles 225 by 82 fill rows of four at x 0, 225, 450 and 675. Nine tiles make rows of 4, 4 and
    // 1, so the eighth lands at (675, 82) and the ninth at (0, 164).
    EXPECT_EQ(tileAt({0, 0}), QStringLiteral("Clip 2"));    // 90 views
    EXPECT_EQ(tileAt({225, 0}), QStringLiteral("Clip 6"));  // 80
    EXPECT_EQ(tileAt({675, 82}), QStringLiteral("Clip 3"));  // 20, the last of the second row
    EXPECT_EQ(tileAt({0, 164}), QStringLiteral("Clip 1"));   // 10, alone in the third row
    // The grid content is 4 * 225 = 900 wide and 10 shorter than its scroll area.
    EXPECT_EQ(vc.allVideosScroll()->widget()->size(), QSize(900, vc.allVideosScroll()->height() - 10));

    // My Collection shows its own list under the same sort, and back.
    vc.myCollectionBtn()->click();
    // The collection's single video replaces the count once its list has loaded, and the sort
    // chosen before carries over.
    ASSERT_TRUE(waitUntil([&] { return vc.allResultCountTF()->text() == QStringLiteral("1 Videos"); }));
    EXPECT_FALSE(vc.myCollectionArray().constFirst()->isHidden());
    EXPECT_TRUE(vc.allVideoArray().constFirst()->isHidden());
    EXPECT_EQ(vc.sortType(), VideoSortTypeViewed);
    vc.allVideosBtn()->click();
    // Returning to all videos restores the community count at once, without another wait.
    EXPECT_EQ(vc.allResultCountTF()->text(), QStringLiteral("9 Videos"));
    EXPECT_TRUE(vc.myCollectionArray().constFirst()->isHidden());
}

TEST_F(GalleryWindowTest, SignInErrorsAreToldByTheirCode)
{
    // Every message starts with the localized "Error" and a colon.
    const QString error = LocalizedString(QStringLiteral("Error")) + QStringLiteral(": ");
    YoutubeManagerVC vc;
    vc.inputUserNameTF()->setText(QStringLiteral("ann"));
    vc.inputUserPwdTF()->clear();
    // An empty password is caught locally, so no sign-in request reaches the server.
    vc.login();
    EXPECT_EQ(vc.loginfoTF()->text(), error + LocalizedString(QStringLiteral("UserNameAndPasswordNeedAlert")));
    EXPECT_EQ(server.requestCount(QStringLiteral("/accounts/ClientLogin")), 0);

    struct Case {
        int status;  // 0: nobody listens
        const char* key;
    };
    // Each failure maps to its own message: 403 to wrong user or password, 500 to another reason,
    // and a refused connection to a network check.
    for (const Case& c : {Case{403, "UserOrPasswordError"}, Case{500, "otherReason"}, Case{0, "check the network"}}) {
        if (c.status == 0) {
            // The port is reserved and then freed, so nothing listens there and the login URL
            // setting points at a refused connection.
            QTcpServer closed;
            ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
            const quint16 port = closed.serverPort();
            closed.close();
            Settings::setValue(QString::fromLatin1(YoutubeServerInterface::kLoginUrlSetting),
                               QStringLiteral("http://127.0.0.1:%1/accounts/ClientLogin").arg(port));
        } else {
            server.setReply(QStringLiteral("/accounts/ClientLogin"), answer(c.status, "Error=BadAuthentication"));
        }
        // Clearing the message first lets the wait see only this attempt's answer.
        vc.loginfoTF()->clear();
        signIn(vc);
        ASSERT_TRUE(waitUntil([&] { return !vc.loginfoTF()->text().isEmpty(); })) << c.key;
        EXPECT_EQ(vc.loginfoTF()->text(), error + LocalizedString(QString::fromLatin1(c.key)));
        // After each failure the inputs and login button are usable again and the login spinner
        // has stopped.
        EXPECT_TRUE(vc.inputUserNameTF()->isEnabled());
        EXPECT_TRUE(vc.loginBtn()->isEnabled());
        EXPECT_FALSE(vc.loginPI()->isAnimating());
    }
    EXPECT_FALSE(secrets->readSecret(secretKey(YoutubeManagerVC::kPasswordSecretKey)).has_value());
}

TEST_F(GalleryWindowTest, AProfileReplyWithNothingEndsTheSignInOnce)
{
    // The profile answers with an empty feed instead of an error.
    server.setReply(kProfilePath, answer(200, AtomFeeds::feed(QByteArray())));
    YoutubeManagerVC vc;
    signIn(vc);
    ASSERT_TRUE(waitUntil([&] { return !vc.loginfoTF()->text().isEmpty(); }));
    // The profile is asked for only once. The sign-in ends there: the spinner stops, the login
    // view stays, and the client is not signed in.
    EXPECT_EQ(server.requestCount(kProfilePath), 1);
    EXPECT_FALSE(vc.loginPI()->isAnimating());
    EXPECT_FALSE(vc.loginView()->isHidden());
    EXPECT_FALSE(vc.service()->isSignedIn());
}

TEST_F(GalleryWindowTest, OverlappingRequestsShareASpinnerThatStopsWithTheLast)
{
    YoutubeManagerVC vc;
    Spinner* grid = vc.allVideoPI();
    // A null spinner maps to the login activity.
    EXPECT_EQ(vc.activityIndexWithPI(grid), YoutubeManagerVC::AllVideoActivity);
    EXPECT_EQ(vc.activityIndexWithPI(nullptr), YoutubeManagerVC::LoginActivity);
    // Begins and ends are counted per activity. After two begins and one end the count is 1 and
    // the spinner keeps running, and only the last end stops it.
    vc.activityBegin(grid);
    vc.activityBegin(grid);
    vc.activityEnd(grid);
    EXPECT_TRUE(grid->isAnimating());
    EXPECT_EQ(vc.activityCount(YoutubeManagerVC::AllVideoActivity), 1);
    vc.activityEnd(grid);
    EXPECT_FALSE(grid->isAnimating());

    // A login activity disables the credential inputs while it runs.
    vc.activityBegin(vc.loginPI());
    EXPECT_FALSE(vc.inputUserPwdTF()->isEnabled());
    vc.loadView();  // showing the gallery starts the counters again
    EXPECT_EQ(vc.activityCount(YoutubeManagerVC::LoginActivity), 0);
    // An end after loadView reset the count still re-enables the inputs and stops the login
    // spinner.
    vc.activityEnd(vc.loginPI());
    EXPECT_TRUE(vc.inputUserPwdTF()->isEnabled());
    EXPECT_FALSE(vc.loginPI()->isAnimating());
}

TEST_F(GalleryWindowTest, SigningOutForgetsTheAccountAndALateListStaysOut)
{
    // Stored credentials fill the inputs when the controller is built, and the button signs in
    // with them.
    secrets->writeSecret(secretKey(YoutubeManagerVC::kUserNameSecretKey), QStringLiteral("ann"));
    secrets->writeSecret(secretKey(YoutubeManagerVC::kPasswordSecretKey), QStringLiteral("pw-ann"));
    YoutubeManagerVC vc;
    EXPECT_EQ(vc.inputUserNameTF()->text(), QStringLiteral("ann"));
    EXPECT_EQ(vc.inputUserPwdTF()->text(), QStringLiteral("pw-ann"));
    vc.loginBtn()->click();
    ASSERT_TRUE(waitUntil([&] { return loaded(vc); }));

    // The held reply answers the next community request, so the list stays pending while signing
    // out.
    LoopbackHttpServer::Reply late = answer(200, AtomFeeds::feed(GalleryFeeds::video("late", "Late", 1, "peltra")));
    late.held = true;
    server.queueReply(kCommunityPath, late);
    vc.allVideosBtn()->click();
    ASSERT_TRUE(waitUntil([&] { return server.heldCount(kCommunityPath) == 1; }));
    // Signing out erases the stored credentials, the profile, the collection link and all three
    // tile lists.
    vc.logout();
    EXPECT_FALSE(vc.service()->isSignedIn());
    EXPECT_FALSE(secrets->readSecret(secretKey(YoutubeManagerVC::kUserNameSecretKey)).has_value());
    EXPECT_FALSE(secrets->readSecret(secretKey(YoutubeManagerVC::kPasswordSecretKey)).has_value());
    EXPECT_TRUE(vc.inputUserNameTF()->text().isEmpty());
    EXPECT_TRUE(vc.inputUserPwdTF()->text().isEmpty());
    EXPECT_FALSE(vc.loginView()->isHidden());
    EXPECT_TRUE(vc.userView()->isHidden());
    EXPECT_FALSE(vc.myCollectionExist());
    EXPECT_FALSE(vc.isShowingMyCollection());
    EXPECT_TRUE(vc.allVideoArray().isEmpty());
    EXPECT_TRUE(vc.ourVideoArray().isEmpty());
    EXPECT_TRUE(vc.myCollectionArray().isEmpty());
    EXPECT_TRUE(vc.userName()->text().isEmpty());
    server.release(kCommunityPath);
    // After release, roundTrip and the stopped spinner show that the late reply was handled.
    roundTrip();
    ASSERT_TRUE(waitUntil([&] { return !vc.allVideoPI()->isAnimating(); }));
    // A list shown late would show after the window's step of a tenth of a second.
    ASSERT_TRUE(waitPastTimers(100));
    EXPECT_TRUE(vc.allVideoArray().isEmpty());
}

TEST_F(GalleryWindowTest, AnotherAccountGetsItsOwnCollection)
{
    YoutubeManagerVC vc;
    signIn(vc);
    ASSERT_TRUE(waitUntil([&] { return loaded(vc); }));
    vc.logout();

    // Queued replies answer in order before the set one. The first lookup finds only Favourites,
    // and the next request on the path, the creation, gets PL9.
    server.setReply(kPlaylistsPath, answer(200, AtomFeeds::feed(GalleryFeeds::playlist("Favourites", "PL5"))));
    LoopbackHttpServer::Reply created = answer(201, AtomFeeds::standalone(GalleryFeeds::playlist("My Collection", "PL9")));
    server.queueReply(kPlaylistsPath, answer(200, AtomFeeds::feed(GalleryFeeds::playlist("Favourites", "PL5"))));
    server.queueReply(kPlaylistsPath, created);
    server.setReply(QStringLiteral("/feeds/api/playlists/PL9"), answer(200, AtomFeeds::feed(QByteArray())));
    signIn(vc, QStringLiteral("bob"));
    ASSERT_TRUE(waitUntil([&] { return vc.myCollectionExist(); }));
    EXPECT_EQ(vc.myCollectionPlayListLink().playlistId, QStringLiteral("PL9"));
    ASSERT_TRUE(waitUntil([&] { return server.requestCount(QStringLiteral("/feeds/api/playlists/PL9")) == 1; }));
    // PL1 was fetched only during ann's session, so bob never sees ann's collection.
    EXPECT_EQ(server.requestCount(QStringLiteral("/feeds/api/playlists/PL1")), 1);  // only ann's sign-in
}

TEST_F(GalleryWindowTest, TheLocalSearchShowsOwnAndCommunityResults)
{
    YoutubeManagerVC vc;
    signIn(vc);
    ASSERT_TRUE(waitUntil([&] { return loaded(vc); }));
    // The local search matches the nine community clips; the result label says "videos".
    vc.searchTF()->setText(QStringLiteral("Clip"));
    vc.searchBtn()->click();
    EXPECT_FALSE(vc.searchVideoView()->isHidden());
    EXPECT_TRUE(vc.userInfoView()->isHidden());
    EXPECT_EQ(vc.eSearchTF()->text(), QStringLiteral("Clip"));
    EXPECT_EQ(vc.searchResultCountTF()->text(), QStringLiteral("9 videos"));
    ASSERT_EQ(vc.searchVideoArray().size(), 9);
    EXPECT_EQ(vc.searchVideoArray().constFirst()->service(), vc.service());

    vc.eSearchTF()->clear();
    // An empty search also clears the main search field and lists all ten videos, with the own
    // upload "Mine" first.
    vc.eSearchBtn()->click();
    EXPECT_TRUE(vc.searchTF()->text().isEmpty());
    EXPECT_EQ(vc.searchResultCountTF()->text(), QStringLiteral("10 videos"));  // the own upload first
    EXPECT_EQ(vc.searchVideoArray().constFirst()->titleLbl()->text(), QStringLiteral("Mine"));
    vc.searchSortByViewed()->click();
    EXPECT_TRUE(vc.searchSortByViewed()->isChecked());

    // Going back hides the results and shows the user info again.
    vc.searchBackBtn()->click();
    EXPECT_TRUE(vc.searchVideoView()->isHidden());
    EXPECT_FALSE(vc.userInfoView()->isHidden());
}

TEST_F(GalleryWindowTest, TheWindowDragsBelowTheScreensTopAndReopensCentred)
{
    YoutubeWindow window;
    YoutubeManagerVC* vc = window.viewController();
    window.setIsVisible(true);
    // On first show the window is centred in the screen's available area.
    const QRect screen = window.screen()->availableGeometry();
    const QPoint centred = window.pos();
    EXPECT_EQ(centred, QPoint(screen.x() + (screen.width() - window.width()) / 2,
                              screen.y() + (screen.height() - window.height()) / 2));

    const QRect full = window.screen()->geometry();
    window.move(full.x() + 40, full.y() + 200);
    // Dragging from (100, 100) to (110, 90) moves the window by the same (10, -10), to 50, 190.
    vc->mouseDown(QPoint(100, 100));
    vc->mouseDragged(QPoint(110, 90));
    EXPECT_EQ(window.pos(), QPoint(full.x() + 50, full.y() + 190));
    // The anchor is not updated between events, so this release moves the window by (0, -500) from
    // y 190 to -310. The window then stops 20 below the screen's top instead.
    vc->mouseUp(QPoint(100, -400));  // the anchor stays where the press was: 500 points up
    EXPECT_EQ(window.pos(), QPoint(full.x() + 50, full.y() + 20));
    vc->mouseDragged(QPoint(5, 5));  // no press: the drag only takes its anchor
    EXPECT_EQ(window.pos(), QPoint(full.x() + 50, full.y() + 20));
    vc->mouseUp(QPoint(5, 5));

    signIn(*vc);
    ASSERT_TRUE(waitUntil([&] { return loaded(*vc); }));
    bool told = false;
    QObject context;
    // The observer records whether the menu-update notice says the window is no longer "visable".
    NotificationCenter::defaultCenter().addObserver(kUpdateYoutubeManagerMenuNotification, &context,
                                                    [&](const Notification& notice) {
                                                        told = !notice.userInfo.value(QStringLiteral("visable")).toBool();
                                                    });
    vc->closeBtn()->click();
    EXPECT_TRUE(window.isHidden());
    EXPECT_TRUE(told);
    window.setIsVisible(true);
    // Reopening centres the window again and keeps the signed-in view with its nine tiles.
    EXPECT_EQ(window.pos(), centred);
    EXPECT_FALSE(vc->userView()->isHidden());
    EXPECT_EQ(vc->allVideoArray().size(), 9);
}

TEST_F(GalleryWindowTest, TheWindowsShapeCutsItsCornersOffWithoutACompositor)
{
    // Without a compositing window manager the window's transparent corners would show black: its shape
    // leaves them out, and keeps every edge between the corners.
    YoutubeWindow window;
    const QRegion shape = window.mask();
    const int w = window.width();
    const int h = window.height();
    const int r = static_cast<int>(YoutubeWindow::kCornerRadius);
    // All four corner pixels fall outside the shape. The midpoints of the edges and the points one
    // radius in from opposite corners stay inside.
    for (const QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
        EXPECT_FALSE(shape.contains(corner)) << corner.x() << "," << corner.y();
    for (const QPoint inside : {QPoint(w / 2, 1), QPoint(w / 2, h - 2), QPoint(1, h / 2), QPoint(w - 2, h / 2),
                                QPoint(r, r), QPoint(w - 1 - r, h - 1 - r)})
        EXPECT_TRUE(shape.contains(inside)) << inside.x() << "," << inside.y();
}

}  // namespace
