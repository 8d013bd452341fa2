/*
 * Gives each gallery test a loopback service primed with canned replies, and a fresh in-memory
 * secret store installed as the shared one and removed again on teardown. The constructor
 * registers a reply for each feed path, so tests only override the paths they care about. signIn
 * drives the login form, and loaded reports when the three lists the gallery keeps have filled.
 * roundTrip lets a test wait until every earlier reply has been handled, and base gives the
 * address that entry links must name to reach the same server.
 */
#pragma once

// The gallery signed in against the loopback service: a profile, two own uploads (one of them an
// animation), nine community animations and one other video, and a "My Collection" playlist of one video.

#include "GalleryFeeds.h"
#include "GalleryPictures.h"
#include "YoutubeFixture.h"

#include "platform/MemorySecretStore.h"
#include "sharing/OurVideoView.h"
#include "sharing/SearchVideoView.h"
#include "sharing/YoutubeManagerVC.h"

#include <QLineEdit>
#include <QPushButton>

inline const QString kProfilePath = QStringLiteral("/feeds/api/users/default");
inline const QString kUploadsPath = QStringLiteral("/feeds/api/users/default/uploads");
inline const QString kCommunityPath = QStringLiteral("/feeds/api/videos");
inline const QString kPlaylistsPath = QStringLiteral("/feeds/api/users/default/playlists");

inline QString secretKey(const char* key)
{
    return QString::fromLatin1(key);
}

class GalleryFixture : public YoutubeFixture {
protected:
    GalleryFixture()
    {
        auto store = std::make_unique<MemorySecretStore>();
        secrets = store.get();
        // The shared store owns the object and the fixture keeps only a raw pointer, which stays
        // valid until the destructor clears the shared store.
        SecretStore::setShared(std::move(store));
        server.setReply(kProfilePath, answer(200, GalleryFeeds::profile("Ann", "Lee", "&lt;b&gt;hi&lt;/b&gt;",
                                                                       server.url("/face.png").toEncoded())));
        server.setReply(QStringLiteral("/face.png"), answer(200, GalleryPictures::png(Qt::blue)));
        server.setReply(kUploadsPath, answer(200, AtomFeeds::feed(GalleryFeeds::video("own1", "Mine", 3) +
                                                                  GalleryFeeds::video("own2", "Holiday", 8, "beach"))));
        QByteArray community;
        // Nine "animation" clips with distinct view counts, so a sort by views has one fixed
        // order, with Clip 2 at 90 views first; the tenth, tagged "cats", is the entry loaded()
        // expects the gallery to leave out.
        for (int i = 0; i < 9; ++i)
            community += GalleryFeeds::video("c" + QByteArray::number(i), "Clip " + QByteArray::number(i),
                                             QList<int>{40, 10, 90, 20, 70, 30, 80, 50, 60}.at(i), "animation",
                                             "ann", "A flip book", base());
        community += GalleryFeeds::video("cx", "Unrelated", 1000, "cats");
        server.setReply(kCommunityPath, answer(200, AtomFeeds::feed(community)));
        server.setReply(kPlaylistsPath,
                        answer(200, AtomFeeds::feed(GalleryFeeds::playlist("Favourites", "PL0") +
                                                    GalleryFeeds::playlist("My Collection", "PL1"))));
        server.setReply(QStringLiteral("/feeds/api/playlists/PL1"),
                        answer(200, AtomFeeds::feed(GalleryFeeds::video("m1", "Kept", 5, "whatever"))));
    }

    ~GalleryFixture() override { SecretStore::setShared(nullptr); }

    void signIn(YoutubeManagerVC& vc, const QString& user = QStringLiteral("ann"))
    {
        vc.inputUserNameTF()->setText(user);
        vc.inputUserPwdTF()->setText(QStringLiteral("pw-") + user);
        vc.loginBtn()->click();
    }

    static bool loaded(const YoutubeManagerVC& vc)
    {
        // Nine of the ten community videos, one of the two uploads and the single video of
        // playlist PL1.
        return vc.allVideoArray().size() == 9 && vc.ourVideoArray().size() == 1 && vc.myCollectionArray().size() == 1;
    }

    // Returns once a request sent now has been answered: the replies the server sent before it (released
    // ones too) have arrived and been handled by then.
    void roundTrip()
    {
        YoutubeServerInterface probe;
        bool done = false;
        // The probe fetches the thumbnail from the same server, and its reply comes after every
        // reply sent before it, so their handlers have run by the time done is set; processEvents
        // then flushes anything those handlers queued.
        probe.getThumbnailImage(server.url(QStringLiteral("/face.png")).toString(), &probe,
                                [&](const QByteArray&, const YoutubeServerInterface::Error&) { done = true; });
        ASSERT_TRUE(waitUntil([&] { return done; }));
        QCoreApplication::processEvents();
    }

    // The service's address, as the entries' links name it.
    QByteArray base() const { return server.url(QStringLiteral("/")).toString(QUrl::StripTrailingSlash).toUtf8(); }

    MemorySecretStore* secrets = nullptr;
};

