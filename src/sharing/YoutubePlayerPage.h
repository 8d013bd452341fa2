#pragma once

#include "sharing/AtomFeed.h"

#include <QList>
#include <QObject>

#include <memory>
#include <optional>

class AlertView;
class OurVideoView;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QWidget;
class Spinner;
class VideoCommentView;
class YoutubeManagerVC;

// The gallery's page of one video: its picture, title, author, views and upload date, like and dislike
// counts, its comments (which can be added to), a button that adds it to "My Collection", the author's other
// animations as small tiles, and a button that opens the video's page in the web browser (https
// addresses only). Videos opened from the page stack up, and Back walks back through them to the user's
// page. Every reply is applied only while the video that asked is still the one shown; remote texts show as
// plain text. Part of the gallery's controller, which owns it. Main thread only.
class YoutubePlayerPage : public QObject {
    Q_OBJECT
public:
    YoutubePlayerPage(YoutubeManagerVC& gallery, QWidget* parent);
    ~YoutubePlayerPage() override;

    QWidget* playVideoView() const { return m_playVideoView; }
    // The video on the page; empty while the user's page is shown.
    const std::optional<AtomFeed::Entry>& playEntry() const { return m_playEntry; }
    const QList<AtomFeed::Entry>& playEntryStack() const { return m_playEntryStack; }

    // A tile was chosen: the video on the page (if any) goes on the stack and the tile's video is shown.
    void videoDidSelected(const AtomFeed::Entry& entry);
    void showPlayViewWithEntry(const AtomFeed::Entry& entry);
    // Back: the previous video, when the stack holds one (true); otherwise the page closes (false).
    bool backToPreviousVideo();
    // Closes the page and forgets its videos (a sign-out).
    void reset();

    void getDislikeAndLikeCountWithVideoIdentifier(const QString& videoId);
    void getCommentWithFeedUrl(const QString& address);
    void showAllComments(const AtomFeed& feed);
    void getUserOthersAnimations(const QString& author);
    void showAuthorsOtherAnimations(const AtomFeed& feed);
    void addToMyCollection();
    void like();
    void dislike();
    void commentsCommit();
    // Opens the video's page in the web browser; nothing for an address that is not https.
    void openVideoPage();

    // The last outcome of "Add to My Collection" told; null before the first.
    const std::shared_ptr<AlertView>& alertView() const { return m_alertView; }
    const QList<VideoCommentView*>& commentsViewArray() const { return m_commentsViewArray; }
    const QList<OurVideoView*>& authorsOtherVideosArray() const { return m_authorsOtherVideosArray; }

    // Outlets.
    QPushButton* backBtn() const { return m_backBtn; }
    QLabel* videoUploadTimeTF() const { return m_videoUploadTimeTF; }
    QLabel* videoTitleTF() const { return m_videoTitleTF; }
    QLabel* authorsTF() const { return m_authorsTF; }
    QLabel* viewsTF() const { return m_viewsTF; }
    QLabel* playerPicture() const { return m_playerPicture; }
    QPushButton* openVideoBtn() const { return m_openVideoBtn; }
    Spinner* webViewPI() const { return m_webViewPI; }
    QPushButton* addToMyCollectionBtn() const { return m_addToMyCollectionBtn; }
    QPushButton* likeBtn() const { return m_likeBtn; }
    QPushButton* unlikeBtn() const { return m_unlikeBtn; }
    QLabel* otherAnimatonsTitle() const { return m_otherAnimatonsTitle; }
    QScrollArea* authorOtherVideoScroll() const { return m_authorOtherVideoScroll; }
    Spinner* userOtherVideosPI() const { return m_userOtherVideosPI; }
    QLabel* commentsCountTF() const { return m_commentsCountTF; }
    QLineEdit* inpurCommentsTF() const { return m_inpurCommentsTF; }
    QPushButton* sendCommentsBtn() const { return m_sendCommentsBtn; }
    QScrollArea* commentsScroll() const { return m_commentsScroll; }
    Spinner* commentsPI() const { return m_commentsPI; }

private:
    void buildView(QWidget* parent);
    void rate(bool isLike);
    void loadPicture(const QString& address);
    // True while the video that asked (by generation) is still on the page, in the same session.
    bool isShown(quint64 generation, quint64 session) const;

    YoutubeManagerVC& m_gallery;
    QWidget* m_playVideoView = nullptr;
    QPushButton* m_backBtn = nullptr;
    QLabel* m_videoUploadTimeTF = nullptr;
    QLabel* m_videoTitleTF = nullptr;
    QLabel* m_authorsTF = nullptr;
    QLabel* m_viewsTF = nullptr;
    QLabel* m_playerPicture = nullptr;
    QPushButton* m_openVideoBtn = nullptr;
    Spinner* m_webViewPI = nullptr;
    QPushButton* m_addToMyCollectionBtn = nullptr;
    QPushButton* m_likeBtn = nullptr;
    QPushButton* m_unlikeBtn = nullptr;
    QLabel* m_otherAnimatonsTitle = nullptr;
    QScrollArea* m_authorOtherVideoScroll = nullptr;
    QList<OurVideoView*> m_authorsOtherVideosArray;
    Spinner* m_userOtherVideosPI = nullptr;
    QLabel* m_commentsCountTF = nullptr;
    QLineEdit* m_inpurCommentsTF = nullptr;
    QPushButton* m_sendCommentsBtn = nullptr;
    QScrollArea* m_commentsScroll = nullptr;
    QList<VideoCommentView*> m_commentsViewArray;
    Spinner* m_commentsPI = nullptr;
    QList<AtomFeed::Entry> m_playEntryStack;
    std::optional<AtomFeed::Entry> m_playEntry;
    std::shared_ptr<AlertView> m_alertView;
    // Counts the videos shown: a reply for one no longer on the page is dropped.
    quint64 m_generation = 0;
};
