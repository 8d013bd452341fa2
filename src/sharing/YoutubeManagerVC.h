#pragma once

#include "sharing/AtomFeed.h"
#include "sharing/VideoSortType.h"
#include "sharing/VideoViewDelegate.h"

#include <QList>
#include <QObject>
#include <QPoint>

#include <array>
#include <functional>
#include <memory>

class OurVideoView;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QWidget;
class SearchVideoView;
class Spinner;
class YoutubePlayerPage;
class YoutubeServerInterface;

// The gallery's content: a sign-in page, then the user's page with the profile, a strip of the user's own
// uploads, and a sortable grid of the community's animations (or of the user's "My Collection"
// playlist); a local search over what is loaded shows its results in place of the user's part. All network
// work goes through one client; its replies are applied only while the session that asked is still the
// current one, so nothing of a signed-out or replaced account comes back.
//
// What the gallery keeps between runs (the account name and password of the last sign-in) lives in the
// system keyring; signing out forgets it, drops the session, the loaded lists and the "My Collection"
// playlist. Main thread only.
class YoutubeManagerVC : public QObject, public VideoViewDelegate {
    Q_OBJECT
public:
    // Spinners by activity index.
    enum Activity { LoginActivity, OurVideoActivity, AllVideoActivity, WebViewActivity, CommentsActivity,
                    UserOtherVideosActivity, ActivityCount };

    static constexpr const char* kUserNameSecretKey = "YoutubeUserNameKey";
    static constexpr const char* kPasswordSecretKey = "YoutubePasswordNameKey";
    static constexpr const char* kMyCollectionTitle = "My Collection";

    explicit YoutubeManagerVC(QObject* parent = nullptr);
    ~YoutubeManagerVC() override;

    QWidget* view() const { return m_view.get(); }
    YoutubeServerInterface* service() const { return m_service; }
    // The page of one video, shown when a tile is chosen.
    YoutubePlayerPage* playerPage() const { return m_playerPage; }
    // Counts sign-ins and sign-outs: a reply that an earlier session asked for is dropped.
    quint64 session() const { return m_session; }
    bool isCurrentSession(quint64 session) const { return session == m_session; }

    // The reset made each time the gallery is shown: the spinners' counters start again and the window is
    // centred on its screen.
    void loadView();

    // Spinners: overlapping requests share one, which stops with the last of them.
    int activityIndexWithPI(const Spinner* indicator) const;
    void activityBegin(Spinner* indicator);
    void activityEnd(Spinner* indicator);
    int activityCount(Activity activity) const { return m_activityCount.at(activity); }

    // Sign-in and sign-out.
    void login();
    void logout();
    void showUserInfo(const AtomFeed::Entry& profile);

    // The own uploads and the community's animations.
    void getOurUploadVideos();
    void showOurUploadVideos(const AtomFeed& feed);
    void getAllVideos();
    void showAllVideos(const AtomFeed& feed);
    void allVideos();
    void clearSearchVideoViews();
    void reloadOldData();
    void showAllVideosBySort(const QList<SearchVideoView*>& tiles, VideoSortType sortType);
    void sortBy(QAbstractButton* sender);

    // The user's "My Collection" playlist.
    void searchAllPlaylists();
    void createMyCollection();
    void getMyCollectionInfo();
    void showMyCollection(const AtomFeed& feed);
    void myCollection();
    bool myCollectionExist() const { return m_myCollectionExist; }
    const AtomFeed::Entry& myCollectionPlayListLink() const { return m_myCollectionPlayListLink; }
    bool isShowingMyCollection() const { return m_showMyCollection; }

    // The local search.
    void searchVideos(QAbstractButton* sender);
    void sortVideoByType(VideoSortType sortType);
    void sortVideo(QAbstractButton* sender);
    // Back from the player page (to the video before, while one is stacked) or from the search results to
    // the user's page.
    void backToUserView(QAbstractButton* sender);

    // Dragging the window by its background; points are in the window, y-down.
    void mouseDown(const QPoint& location);
    void mouseDragged(const QPoint& location);
    void mouseUp(const QPoint& location);
    void windowShouldMove(const QPoint& offset);

    void videoDidSelected(VideoView* tile) override;

    VideoSortType sortType() const { return m_sortType; }
    const QList<OurVideoView*>& ourVideoArray() const { return m_ourVideoArray; }
    const QList<SearchVideoView*>& allVideoArray() const { return m_allVideoArray; }
    const QList<SearchVideoView*>& myCollectionArray() const { return m_myCollectionArray; }
    const QList<SearchVideoView*>& searchVideoArray() const { return m_searchVideoArray; }

    // Outlets.
    QWidget* loginView() const { return m_loginView; }
    QLineEdit* inputUserNameTF() const { return m_inputUserNameTF; }
    QLineEdit* inputUserPwdTF() const { return m_inputUserPwdTF; }
    QPushButton* loginBtn() const { return m_loginBtn; }
    QLabel* loginfoTF() const { return m_loginfoTF; }
    Spinner* loginPI() const { return m_loginPI; }
    QWidget* userView() const { return m_userView; }
    QWidget* userInfoView() const { return m_userInfoView; }
    QPushButton* logoutBtn() const { return m_logoutBtn; }
    QLabel* userIcon() const { return m_userIcon; }
    QLabel* userName() const { return m_userName; }
    QLabel* userInfoLbl() const { return m_userInfoLbl; }
    QLabel* videosLbl() const { return m_videosLbl; }
    QLabel* subscribersLbl() const { return m_subscribersLbl; }
    QLabel* videoViewsLbl() const { return m_videoViewsLbl; }
    QScrollArea* userVideosScroll() const { return m_userVideosScroll; }
    Spinner* ourVideoPI() const { return m_ourVideoPI; }
    QLineEdit* searchTF() const { return m_searchTF; }
    QPushButton* searchBtn() const { return m_searchBtn; }
    QLabel* allResultCountTF() const { return m_allResultCountTF; }
    QPushButton* allVideosBtn() const { return m_allVideosBtn; }
    QPushButton* myCollectionBtn() const { return m_myCollectionBtn; }
    QLabel* showTypeImage() const { return m_showTypeImage; }
    QPushButton* sortByRecentBtn() const { return m_sortByRecentBtn; }
    QPushButton* sortByRatedBtn() const { return m_sortByRatedBtn; }
    QPushButton* sortByViewedBtn() const { return m_sortByViewedBtn; }
    QScrollArea* allVideosScroll() const { return m_allVideosScroll; }
    Spinner* allVideoPI() const { return m_allVideoPI; }
    QWidget* searchVideoView() const { return m_searchVideoView; }
    QPushButton* searchBackBtn() const { return m_searchBackBtn; }
    QLineEdit* eSearchTF() const { return m_eSearchTF; }
    QPushButton* eSearchBtn() const { return m_eSearchBtn; }
    QLabel* searchResultCountTF() const { return m_searchResultCountTF; }
    QScrollArea* searchVideosScroll() const { return m_searchVideosScroll; }
    QPushButton* searchSortByRecent() const { return m_searchSortByRecent; }
    QPushButton* searchSortByRated() const { return m_searchSortByRated; }
    QPushButton* searchSortByViewed() const { return m_searchSortByViewed; }
    QPushButton* closeBtn() const { return m_closeBtn; }

Q_SIGNALS:
    // The close button was pressed: the window hides itself.
    void closeRequested();

private:
    void buildLoginView();
    void buildUserInfoView();
    void buildSearchVideoView();
    Spinner* spinnerOf(Activity activity) const;
    // The sign-in's outcome, then the profile's.
    void loginFinished(const AtomFeed& result, int errorCode, quint64 session);
    void profileFinished(const AtomFeed& result, int errorCode, quint64 session);
    void showLoginError(const QString& messageKey);
    void getUserHeader(const QString& address);
    // Lays `tiles` out in a grid's document, largest key first.
    void layOutGrid(const QList<SearchVideoView*>& tiles, QScrollArea* scroll, VideoSortType sortType);
    SearchVideoView* makeGridTile(const AtomFeed::Entry& entry, QWidget* document);
    void forgetLists();
    void forgetMyCollection();
    // `step` after 0.1 s, only if the session that asked is still current.
    void later(std::function<void()> step);

    std::unique_ptr<QWidget> m_view;
    YoutubeServerInterface* m_service = nullptr;  // a child

    QWidget* m_loginView = nullptr;
    QLineEdit* m_inputUserNameTF = nullptr;
    QLineEdit* m_inputUserPwdTF = nullptr;
    QPushButton* m_loginBtn = nullptr;
    QLabel* m_loginfoTF = nullptr;
    Spinner* m_loginPI = nullptr;
    QWidget* m_userView = nullptr;
    QWidget* m_userInfoView = nullptr;
    QPushButton* m_logoutBtn = nullptr;
    QLabel* m_userIcon = nullptr;
    QLabel* m_userName = nullptr;
    QLabel* m_userInfoLbl = nullptr;
    QLabel* m_videosLbl = nullptr;
    QLabel* m_subscribersLbl = nullptr;
    QLabel* m_videoViewsLbl = nullptr;
    QScrollArea* m_userVideosScroll = nullptr;
    QList<OurVideoView*> m_ourVideoArray;
    Spinner* m_ourVideoPI = nullptr;
    QLineEdit* m_searchTF = nullptr;
    QPushButton* m_searchBtn = nullptr;
    QLabel* m_allResultCountTF = nullptr;
    QPushButton* m_allVideosBtn = nullptr;
    QPushButton* m_myCollectionBtn = nullptr;
    QLabel* m_showTypeImage = nullptr;
    QPushButton* m_sortByRecentBtn = nullptr;
    QPushButton* m_sortByRatedBtn = nullptr;
    QPushButton* m_sortByViewedBtn = nullptr;
    bool m_myCollectionExist = false;
    AtomFeed::Entry m_myCollectionPlayListLink;
    bool m_showMyCollection = false;
    QList<SearchVideoView*> m_myCollectionArray;
    QScrollArea* m_allVideosScroll = nullptr;
    QList<SearchVideoView*> m_allVideoArray;
    VideoSortType m_sortType = VideoSortTypeNone;
    Spinner* m_allVideoPI = nullptr;
    QWidget* m_searchVideoView = nullptr;
    QPushButton* m_searchBackBtn = nullptr;
    QLineEdit* m_eSearchTF = nullptr;
    QPushButton* m_eSearchBtn = nullptr;
    QLabel* m_searchResultCountTF = nullptr;
    QScrollArea* m_searchVideosScroll = nullptr;
    QList<SearchVideoView*> m_searchVideoArray;
    QPushButton* m_searchSortByRecent = nullptr;
    QPushButton* m_searchSortByRated = nullptr;
    QPushButton* m_searchSortByViewed = nullptr;
    QPushButton* m_closeBtn = nullptr;
    std::array<int, ActivityCount> m_activityCount{};
    YoutubePlayerPage* m_playerPage = nullptr;  // a child
    quint64 m_session = 0;
    QPoint m_moveOldPoint;  // (0, 0) while no drag runs
};
