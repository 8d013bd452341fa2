#pragma once

#include "sharing/AtomFeed.h"
#include "sharing/YoutubeServiceTicketManager.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>

class HttpRequest;

// The application's one doorway to the video service's data interface: sign-in, feeds (searches, a user's
// uploads, playlists, comments), single entries, inserts (playlists, playlist items, comments, ratings),
// picture downloads and movie uploads. Every request is answered exactly once, on the main thread, with the
// result and an error (none on success); a request whose context object is gone is dropped. A reply never
// arrives before the call returns.
//
// Every request is recorded in the wrapper's ticket table under the handle it runs under (a feed's pages
// share one), with its kind, its asker and its callback; the reply is delivered from there.
//
// Each wrapper keeps its own session: its sign-in acts for its own requests only. The password is kept in
// memory, sent to the sign-in address alone and never written anywhere; the session token lives and dies
// with the wrapper. The service's addresses and developer key are settings; the credentials and the key
// travel only to the service's own hosts, never to an address a reply names elsewhere.
class YoutubeServerInterface : public QObject {
    Q_OBJECT
public:
    // The HTTP status when the service answered, else YoutubeServiceError::kNoConnection or kNotUnderstood.
    using Error = YoutubeServiceError;
    using FeedCallback = YoutubeServiceTicketManager::FeedCallback;
    using DataCallback = YoutubeServiceTicketManager::DataCallback;
    using ProgressCallback = std::function<void(qint64 sent, qint64 total)>;

    // The settings that name the service, with the service's published values as defaults.
    static constexpr const char* kLoginUrlSetting = "YoutubeLoginURL";
    static constexpr const char* kDataHostSetting = "YoutubeDataHost";
    static constexpr const char* kUploadHostSetting = "YoutubeUploadHost";
    static constexpr const char* kDeveloperKeySetting = "YoutubeDeveloperKey";
    // A feed is followed through at most this many pages.
    static constexpr int kMaxFeedPages = 5;

    explicit YoutubeServerInterface(QObject* parent = nullptr);
    ~YoutubeServerInterface() override;

    QString userName() const { return m_userName; }
    void setUserName(const QString& name) { m_userName = name; }
    QString password() const { return m_password; }
    void setPassword(const QString& password) { m_password = password; }
    bool isSignedIn() const { return !m_authToken.isEmpty(); }

    // Signs in with the stored account name and password; an empty one of the two makes no request and
    // answers with an error. The result is an empty feed.
    void loginWithDelegate(QObject* context, FeedCallback callback);
    void loginWithID(const QString& userName, const QString& password, QObject* context, FeedCallback callback);
    // Forgets the session.
    void logout();

    // The signed-in user's profile, read as a feed, and read as one entry.
    void feedUserInfoWithDelegate(QObject* context, FeedCallback callback);
    void getUserInfoWithDelegate(QObject* context, FeedCallback callback);
    void searchAnimationsCreatedByAllUsersAbout(const QString& text, const QString& orderBy,
                                                const QString& timePeriod, qint64 startIndex, qint64 maxResults,
                                                QObject* context, FeedCallback callback);
    void searchVedioPlayListsWithDelegate(QObject* context, FeedCallback callback);
    void searchPlayListWithID(const QString& playlistId, QObject* context, FeedCallback callback);
    void getUserUploadVediosWithDelegate(QObject* context, FeedCallback callback);
    void searchVideoUploadByUser(const QString& userName, QObject* context, FeedCallback callback);
    void openVideo(const QString& videoId, QObject* context, FeedCallback callback);
    void getVedioCommentWithURLString(const QString& url, QObject* context, FeedCallback callback);
    void createPlayList(const QString& title, QObject* context, FeedCallback callback);
    void addVideoToPlayListWithFeed(const AtomFeed::Entry& video, const QString& playlistId, QObject* context,
                                    FeedCallback callback);
    void addCommentToVedioWithComment(const QString& comment, const QString& url, QObject* context,
                                      FeedCallback callback);
    void addRatingToViedoWithURLString(const QString& url, bool isLike, QObject* context, FeedCallback callback);
    // A plain download of a picture; it needs no sign-in and carries no credentials.
    void getThumbnailImage(const QString& url, QObject* context, DataCallback callback);
    // Uploads a movie with its metadata as a public video in the "Film" category; `keywords` is
    // comma-separated. The bytes are copied at once. The result is the uploaded video's entry.
    void uploadVideoWithData(const QByteArray& data, const QString& fileName, const QString& title,
                             const QString& description, const QString& keywords, QObject* context,
                             ProgressCallback progress, FeedCallback callback);
    // The same with the movie at a local path, read whole before the call returns (the caller may delete the
    // file then), and named by its file name. A file that cannot be read is answered with an error.
    void uploadVideo(const QString& path, const QString& title, const QString& description,
                     const QString& keywords, QObject* context, ProgressCallback progress, FeedCallback callback);
    // The same with a file address; any other address is answered with an error.
    void uploadVideoWithURL(const QUrl& url, const QString& title, const QString& description,
                            const QString& keywords, QObject* context, ProgressCallback progress,
                            FeedCallback callback);

    // The requests still waiting for their replies.
    const YoutubeServiceTicketManager& ticketManager() const { return m_ticketManager; }

    // The record a gallery tile shows of one video entry; keys of values the entry lacks are absent.
    static QVariantMap videoInfoFromEntry(const AtomFeed::Entry& entry);
    // The upload's type for a file name's extension; "video/mp4" when it names no known movie type.
    static QString mimeTypeForFileName(const QString& fileName);

private:
    QUrl dataUrl(const QString& path) const;
    bool isServiceHost(const QUrl& url) const;
    // A new handle for one request (a feed's pages included), recorded with its kind, asker and callback.
    // The handle owns the request's HTTP exchanges: they end with it, or with the wrapper.
    QObject* newTicket(int type, QObject* context, YoutubeServiceTicketManager::Selector selector);
    // Whether the asker of `ticket` is still there to be answered.
    bool isWanted(const QObject* ticket) const;
    void answer(QObject* ticket, const AtomFeed& result, const Error& error);
    // Answers with an error on the next turn of the event loop.
    void answerLater(QObject* ticket, const Error& error);
    HttpRequest* makeRequest(const QUrl& url, QObject* ticket);
    // A feed (every page, `followNext`) or one entry.
    void fetchFeed(const QUrl& url, int type, bool followNext, QObject* context, FeedCallback callback);
    void fetchPage(QObject* ticket, const QUrl& url, AtomFeed sofar, int pages, bool followNext);
    void insertEntry(const QUrl& url, int type, const QByteArray& entryXml, QObject* context, FeedCallback callback);
    void finishSignIn(QObject* ticket, HttpRequest* request);
    static Error errorOf(const HttpRequest& request);

    YoutubeServiceTicketManager m_ticketManager;
    QString m_userName;
    QString m_password;
    QString m_authToken;
};
