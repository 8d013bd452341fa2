/*
 * Shows the page of one chosen video: its title, author, date, views, thumbnail, like and dislike
 * counts, comments and the author's other animations, with actions to rate it, comment, add it to
 * the "My Collection" playlist and open its web page in a browser. Chosen videos stack: choosing
 * another while one is shown pushes the current entry, and going back pops it. Every fetch records
 * the page's generation and the gallery's session, and isShown drops a reply unless both still
 * match and an entry is still shown. A reply for a video left behind, or for a signed-out account,
 * therefore changes nothing. Spinners are shared through the gallery's activityBegin and
 * activityEnd, which each request calls as a pair whatever the outcome.
 */
#include "sharing/YoutubePlayerPage.h"

#include "panels/AlertView.h"
#include "panels/Spinner.h"
#include "platform/LocalizedString.h"
#include "sharing/GalleryFilter.h"
#include "sharing/GalleryLayout.h"
#include "sharing/GalleryWidgets.h"
#include "sharing/OurVideoView.h"
#include "sharing/PictureDecoder.h"
#include "sharing/SearchVideoView.h"
#include "sharing/VideoCommentView.h"
#include "sharing/YoutubeManagerVC.h"
#include "sharing/YoutubeServerInterface.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>

using namespace GalleryWidgets;

namespace {

using Error = YoutubeServerInterface::Error;

// Looks up a translated text by its key, an ASCII name such as "GalleryBack".
QString localized(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// The id is the text after the identifier's last colon, so "a:b:xyz" gives "xyz"; with no colon
// lastIndexOf returns -1 and the whole identifier is returned.
QString videoIdOf(const AtomFeed::Entry& entry)
{
    return entry.identifier.mid(entry.identifier.lastIndexOf(u':') + 1);
}

// A small triangle pointing up (like) or down (dislike) for the rating buttons, whose titles are the counts.
QIcon ratingIcon(bool up)
{
    // The 28×28 pixmap starts transparent, so only the filled triangle shows beside the count.
    QPixmap pixmap(28, 28);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    if (up) {
        arrow.moveTo(14, 5);
        arrow.lineTo(24, 21);
        arrow.lineTo(4, 21);
    } else {
        arrow.moveTo(4, 7);
        arrow.lineTo(24, 7);
        arrow.lineTo(14, 23);
    }
    arrow.closeSubpath();
    painter.fillPath(arrow, up ? QColor(70, 150, 80) : QColor(180, 70, 60));
    return QIcon(pixmap);
}

}  // namespace

// The page is a QObject child of the gallery. Its widgets are built at once, hidden, in `parent`.
YoutubePlayerPage::YoutubePlayerPage(YoutubeManagerVC& gallery, QWidget* parent)
    : QObject(&gallery)
    , m_gallery(gallery)
{
    buildView(parent);
}

YoutubePlayerPage::~YoutubePlayerPage() = default;

void YoutubePlayerPage::buildView(QWidget* parent)
{
    // The page covers the whole of `parent`, which must not be null; every control is placed at
    // fixed coordinates inside it.
    m_playVideoView = new QWidget(parent);
    m_playVideoView->setGeometry(parent->rect());
    QWidget* v = m_playVideoView;
    m_backBtn = button(v, localized("GalleryBack"), QRect(30, 20, 80, 28));
    m_videoTitleTF = textLabel(v, QRect(125, 16, 780, 30), 18, true);
    textLabel(v, QRect(125, 50, 28, 20), 12)->setText(localized("GalleryBy"));
    m_authorsTF = textLabel(v, QRect(153, 50, 220, 20), 12, true);
    textLabel(v, QRect(380, 50, 70, 20), 12)->setText(localized("GalleryUploaded"));
    m_videoUploadTimeTF = textLabel(v, QRect(450, 50, 100, 20), 12, true);
    textLabel(v, QRect(560, 50, 50, 20), 12)->setText(localized("GalleryViews"));
    m_viewsTF = textLabel(v, QRect(610, 50, 120, 20), 12, true);

    // Scaled contents stretch any thumbnail to 406×303; the black background shows while no
    // picture is loaded.
    m_playerPicture = textLabel(v, QRect(30, 86, 406, 303));
    m_playerPicture->setScaledContents(true);
    m_playerPicture->setAutoFillBackground(true);
    QPalette black = m_playerPicture->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_playerPicture->setPalette(black);
    // The browser button sits over the middle of the picture.
    m_openVideoBtn = button(v, localized("PlayInBrowser"), QRect(133, 218, 200, 40));
    m_webViewPI = spinner(v, QRect(217, 160, 32, 32));

    m_likeBtn = button(v, QString(), QRect(30, 400, 90, 30));
    m_likeBtn->setIcon(ratingIcon(true));
    m_likeBtn->setToolTip(localized("GalleryLike"));
    m_unlikeBtn = button(v, QString(), QRect(126, 400, 90, 30));
    m_unlikeBtn->setIcon(ratingIcon(false));
    m_unlikeBtn->setToolTip(localized("GalleryDislike"));
    m_addToMyCollectionBtn = button(v, localized("AddToMyCollection"), QRect(236, 400, 200, 30));

    m_otherAnimatonsTitle = textLabel(v, QRect(30, 446, 420, 20), 13, true);
    m_authorOtherVideoScroll = scrollView(v, QRect(30, 470, 424, 230), kStripShade, Qt::Vertical);
    m_userOtherVideosPI = spinner(v, QRect(226, 569, 32, 32));

    m_commentsCountTF = textLabel(v, QRect(470, 86, 300, 20), 13, true);
    m_commentsScroll = scrollView(v, QRect(470, 110, 480, 520), kGridPaper, Qt::Vertical);
    m_commentsPI = spinner(v, QRect(694, 354, 32, 32));
    m_inpurCommentsTF = new QLineEdit(v);
    m_inpurCommentsTF->setGeometry(470, 640, 395, 28);
    m_inpurCommentsTF->setPlaceholderText(localized("GalleryCommentHint"));
    m_sendCommentsBtn = button(v, localized("GallerySend"), QRect(870, 640, 80, 28));
    m_playVideoView->hide();

    // The gallery receives the back click and decides whether to step back to a stacked video or
    // leave the page.
    connect(m_backBtn, &QPushButton::clicked, &m_gallery, [this] { m_gallery.backToUserView(m_backBtn); });
    connect(m_openVideoBtn, &QPushButton::clicked, this, &YoutubePlayerPage::openVideoPage);
    connect(m_likeBtn, &QPushButton::clicked, this, &YoutubePlayerPage::like);
    connect(m_unlikeBtn, &QPushButton::clicked, this, &YoutubePlayerPage::dislike);
    connect(m_addToMyCollectionBtn, &QPushButton::clicked, this, &YoutubePlayerPage::addToMyCollection);
    connect(m_sendCommentsBtn, &QPushButton::clicked, this, &YoutubePlayerPage::commentsCommit);
    connect(m_inpurCommentsTF, &QLineEdit::returnPressed, this, &YoutubePlayerPage::commentsCommit);
}

// A reply counts only if no other video was shown since it was asked (generation), no sign-in or
// sign-out happened (session), and an entry is still shown. reset and backToPreviousVideo bump the
// generation, so replies asked for before them fail here.
bool YoutubePlayerPage::isShown(quint64 generation, quint64 session) const
{
    return generation == m_generation && m_gallery.isCurrentSession(session) && m_playEntry.has_value();
}

// The current entry is pushed before it is replaced, so back can return to it: choosing A, then B,
// then C leaves the stack as [A, B] with C shown.
void YoutubePlayerPage::videoDidSelected(const AtomFeed::Entry& entry)
{
    if (m_playEntry)
        m_playEntryStack.append(*m_playEntry);
    m_playEntry = entry;
    showPlayViewWithEntry(entry);
}

void YoutubePlayerPage::showPlayViewWithEntry(const AtomFeed::Entry& entry)
{
    // Bumping first makes every reply still pending for the previous video fail isShown.
    ++m_generation;
    m_playVideoView->show();
    m_playVideoView->raise();
    m_videoTitleTF->setText(entry.title);
    loadPicture(entry.thumbnail);
    const QString page = entry.linkHref(QStringLiteral("alternate"));
    // Only an https address enables the button; the tooltip shows the address either way.
    m_openVideoBtn->setEnabled(QUrl(page).scheme() == QLatin1String("https"));
    m_openVideoBtn->setToolTip(page);
    // A missing view count shows as 0, and an invalid publish date as an empty label.
    m_viewsTF->setText(QString::number(entry.viewCount.value_or(0)));
    m_videoUploadTimeTF->setText(entry.published.isValid()
                                     ? entry.published.toLocalTime().toString(QStringLiteral("yyyy.MM.dd"))
                                     : QString());
    const QString author = entry.authors.isEmpty() ? QString() : entry.authors.constFirst();
    m_authorsTF->setText(author);
    // Three more fetches start here after the thumbnail: counts, comments and the author's
    // uploads. They finish in any order, and each checks isShown on its own.
    getDislikeAndLikeCountWithVideoIdentifier(videoIdOf(entry));
    m_otherAnimatonsTitle->setText(author + QStringLiteral("'s other animations"));
    getCommentWithFeedUrl(entry.commentsUrl);
    getUserOthersAnimations(author);
}

void YoutubePlayerPage::loadPicture(const QString& address)
{
    // The old picture is cleared first, so a previous video's thumbnail never stays up. An empty
    // address leaves the frame black without starting the spinner.
    m_playerPicture->clear();
    if (address.isEmpty())
        return;
    const quint64 generation = m_generation;
    const quint64 session = m_gallery.session();
    // The spinner is ended exactly once on each path: at once on an error or a stale reply,
    // otherwise after decoding.
    m_gallery.activityBegin(m_webViewPI);
    m_gallery.service()->getThumbnailImage(
        address, this, [this, generation, session](const QByteArray& picture, const Error& error) {
            if (error.isError() || !isShown(generation, session)) {
                m_gallery.activityEnd(m_webViewPI);
                return;
            }
            // Decoding finishes later, so generation and session are checked again. A null image
            // leaves the frame black.
            PictureDecoder::decodeLater(picture, this, [this, generation, session](const QImage& image) {
                m_gallery.activityEnd(m_webViewPI);
                if (isShown(generation, session) && !image.isNull())
                    m_playerPicture->setPixmap(QPixmap::fromImage(image));
            });
        });
}

void YoutubePlayerPage::openVideoPage()
{
    if (!m_playEntry)
        return;
    // The address is read from the shown entry at click time, the same link the tooltip displays.
    const QUrl page(m_playEntry->linkHref(QStringLiteral("alternate")));
    // The address comes from the service's reply: only a web page over https is handed to the browser.
    if (page.isValid() && page.scheme() == QLatin1String("https") && !page.host().isEmpty())
        QDesktopServices::openUrl(page);
}

bool YoutubePlayerPage::backToPreviousVideo()
{
    // The entry is cleared and the generation bumped before popping, so pending replies for the
    // video being left fail isShown. The result tells the caller whether the page is still up:
    // true when a stacked video is shown, false after hiding.
    m_playEntry.reset();
    ++m_generation;
    if (!m_playEntryStack.isEmpty()) {
        m_playEntry = m_playEntryStack.takeLast();
        showPlayViewWithEntry(*m_playEntry);
        return true;
    }
    m_playVideoView->hide();
    return false;
}

void YoutubePlayerPage::reset()
{
    // Drops the stack, the entry and all tiles, then hides the page; the bumped generation turns
    // every pending reply of this page into a no-op.
    m_playEntryStack.clear();
    m_playEntry.reset();
    ++m_generation;
    clearTiles(m_authorsOtherVideosArray);
    clearTiles(m_commentsViewArray);
    m_playVideoView->hide();
}

// --- Counts and rating ---

void YoutubePlayerPage::getDislikeAndLikeCountWithVideoIdentifier(const QString& videoId)
{
    // No spinner runs for this fetch; the counts update silently.
    const quint64 generation = m_generation;
    const quint64 session = m_gallery.session();
    m_gallery.service()->openVideo(videoId, this, [this, generation, session](const AtomFeed& feed, const Error& error) {
        if (error.isError() || feed.entries.isEmpty() || !isShown(generation, session))
            return;
        // m_playEntry is set here because isShown checked it. Grid and strip tiles with the same
        // identifier take the fresh entry. It then replaces m_playEntry, so later rating and
        // comment calls use its links.
        const AtomFeed::Entry fresh = feed.entries.constFirst();
        const QString shownId = m_playEntry->identifier;
        // The grid's and the strip's tiles of this video show the fresh counts too.
        for (SearchVideoView* tile : m_gallery.allVideoArray()) {
            if (tile->videoEntry().identifier == shownId)
                tile->setVideoEntry(fresh);
        }
        for (OurVideoView* tile : m_gallery.ourVideoArray()) {
            if (tile->videoEntry().identifier == shownId)
                tile->setVideoEntry(fresh);
        }
        m_playEntry = fresh;
        // The button titles are the counts; a missing count shows 0.
        m_likeBtn->setText(QString::number(fresh.likes.value_or(0)));
        m_unlikeBtn->setText(QString::number(fresh.dislikes.value_or(0)));
    });
}

void YoutubePlayerPage::like()
{
    rate(true);
}

void YoutubePlayerPage::dislike()
{
    rate(false);
}

void YoutubePlayerPage::rate(bool isLike)
{
    if (!m_playEntry)
        return;
    const quint64 generation = m_generation;
    const quint64 session = m_gallery.session();
    // The ratings address is the shown entry's link with this rel, read at click time.
    const QString ratings =
        m_playEntry->linkHref(QStringLiteral("http://gdata.youtube.com/schemas/2007#video.ratings"));
    m_gallery.service()->addRatingToViedoWithURLString(
        ratings, isLike, this, [this, generation, session](const AtomFeed&, const Error& error) {
            // After a successful rating, the counts are fetched again rather than adjusted
            // locally, so the buttons show the service's numbers.
            if (!error.isError() && isShown(generation, session))
                getDislikeAndLikeCountWithVideoIdentifier(videoIdOf(*m_playEntry));
        });
}

// --- Comments ---

void YoutubePlayerPage::getCommentWithFeedUrl(const QString& address)
{
    const quint64 generation = m_generation;
    const quint64 session = m_gallery.session();
    m_gallery.activityBegin(m_commentsPI);
    m_gallery.service()->getVedioCommentWithURLString(
        address, this, [this, generation, session](const AtomFeed& feed, const Error& error) {
            // The spinner ends before the staleness check, so a dropped reply still stops it.
            m_gallery.activityEnd(m_commentsPI);
            if (!error.isError() && isShown(generation, session))
                showAllComments(feed);
        });
}

void YoutubePlayerPage::showAllComments(const AtomFeed& feed)
{
    clearTiles(m_commentsViewArray);
    // The count is the number of entries in this reply: three entries show "All Comments(3)".
    m_commentsCountTF->setText(QStringLiteral("All Comments(%1)").arg(feed.entries.size()));
    QWidget* document = m_commentsScroll->widget();
    QList<double> heights;
    for (const AtomFeed::Entry& comment : feed.entries) {
        // Each row is given the comment and the current UTC time.
        auto* row = new VideoCommentView(comment, QDateTime::currentDateTimeUtc(), document);
        heights.append(row->height());
        m_commentsViewArray.append(row);
    }
    // All heights are collected before the layout, which sizes the document from them. The origins
    // come back in row order, so index i places row i.
    const GalleryLayout::Rows rows = GalleryLayout::stack(heights, m_commentsScroll->height(), m_commentsScroll->width());
    document->resize(rows.document.size().toSize());
    for (qsizetype i = 0; i < m_commentsViewArray.size(); ++i) {
        placeTile(m_commentsViewArray.at(i), rows.origins.at(i), rows.document.height());
        m_commentsViewArray.at(i)->show();
    }
}

void YoutubePlayerPage::commentsCommit()
{
    // The field is cleared before the checks, so text typed with no video shown is discarded;
    // empty text sends nothing.
    const QString text = m_inpurCommentsTF->text();
    m_inpurCommentsTF->clear();
    if (text.isEmpty() || !m_playEntry)
        return;
    const quint64 generation = m_generation;
    const quint64 session = m_gallery.session();
    m_gallery.service()->addCommentToVedioWithComment(
        text, m_playEntry->commentsUrl, this, [this, generation, session](const AtomFeed&, const Error& error) {
            // On success the comments feed is fetched again, so the new comment appears in the
            // service's list.
            if (!error.isError() && isShown(generation, session))
                getCommentWithFeedUrl(m_playEntry->commentsUrl);
        });
}

// --- My Collection ---

void YoutubePlayerPage::addToMyCollection()
{
    // The click does nothing unless a video is shown and a "My Collection" playlist with an id is
    // known.
    const QString playlistId = m_gallery.myCollectionPlayListLink().playlistId;
    if (!m_playEntry || !m_gallery.myCollectionExist() || playlistId.isEmpty())
        return;
    // Only the session is captured, so the result alert still appears if the user has moved to
    // another video, but not after a sign-out.
    const quint64 session = m_gallery.session();
    m_gallery.service()->addVideoToPlayListWithFeed(
        *m_playEntry, playlistId, this, [this, session](const AtomFeed&, const Error& error) {
            if (!m_gallery.isCurrentSession(session))
                return;
            // The alert names success or failure and has an OK button. It is kept in m_alertView
            // and shown over the page's window.
            m_alertView = AlertView::alertViewWithTitle(
                localized("AddToPlistTitle"), localized(error.isError() ? "AddToPlistFail" : "AddToPlistSuccess"),
                localized("OK"), QString(), nullptr, {});
            m_alertView->showOverWindow(m_playVideoView->window());
        });
}

// --- The author's other animations ---

void YoutubePlayerPage::getUserOthersAnimations(const QString& author)
{
    const quint64 generation = m_generation;
    const quint64 session = m_gallery.session();
    m_gallery.activityBegin(m_userOtherVideosPI);
    m_gallery.service()->searchVideoUploadByUser(
        author, this, [this, generation, session](const AtomFeed& feed, const Error& error) {
            // As with comments, the spinner ends before the staleness check.
            m_gallery.activityEnd(m_userOtherVideosPI);
            if (!error.isError() && isShown(generation, session))
                showAuthorsOtherAnimations(feed);
        });
}

void YoutubePlayerPage::showAuthorsOtherAnimations(const AtomFeed& feed)
{
    clearTiles(m_authorsOtherVideosArray);
    // The author's uploads pass GalleryFilter::videoFromPeltra first. Then only the first entry
    // with the shown video's id is removed, so the strip leaves out the video being watched.
    QList<AtomFeed::Entry> others = GalleryFilter::videoFromPeltra(feed.entries);
    if (m_playEntry) {
        const QString shownId = videoIdOf(*m_playEntry);
        for (qsizetype i = 0; i < others.size(); ++i) {
            if (videoIdOf(others.at(i)) == shownId) {
                others.removeAt(i);
                break;
            }
        }
    }
    // The grid is sized for the remaining count within the scroll area; with no others, no tiles
    // are made.
    const GalleryLayout::Rows rows = GalleryLayout::rows(int(others.size()), GalleryLayout::kOtherAnimationsGrid,
                                                         m_authorOtherVideoScroll->height(),
                                                         m_authorOtherVideoScroll->width());
    QWidget* document = m_authorOtherVideoScroll->widget();
    document->resize(rows.document.size().toSize());
    for (qsizetype j = 0; j < others.size(); ++j) {
        auto* tile = new OurVideoView(others.at(j), m_gallery.service(), document);
        // With the gallery as delegate, choosing one of these tiles reaches the gallery rather
        // than this page.
        tile->setDelegate(&m_gallery);
        placeTile(tile, rows.origins.at(j), rows.document.height());
        tile->show();
        m_authorsOtherVideosArray.append(tile);
    }
}
