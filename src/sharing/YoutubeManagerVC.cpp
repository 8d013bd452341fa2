/*
 * Runs the video gallery window: a sign-in page, then a user page with the account's profile, a
 * strip of its own uploads, a community or My Collection grid with sorting, a search page, and a
 * player page for a chosen tile. Every request goes through one YoutubeServerInterface. Each reply
 * carries the session number it started under and is dropped once a sign-in or sign-out has raised
 * that number. Spinners are counted per activity, so one spinner shared by overlapping requests
 * stops only when the last of them ends. Tiles report selection through videoDidSelected, and
 * mouseDown, mouseDragged and mouseUp move the window.
 */
#include "sharing/YoutubeManagerVC.h"

#include "panels/AlertView.h"
#include "panels/Spinner.h"
#include "panels/WindowTopBand.h"
#include "platform/LocalizedString.h"
#include "platform/Resources.h"
#include "platform/SecretStore.h"
#include "sharing/GalleryFilter.h"
#include "sharing/GalleryLayout.h"
#include "sharing/GalleryText.h"
#include "sharing/GalleryWidgets.h"
#include "sharing/OurVideoView.h"
#include "sharing/PictureDecoder.h"
#include "sharing/SearchVideoView.h"
#include "sharing/YoutubePlayerPage.h"
#include "sharing/YoutubeServerInterface.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>

using namespace GalleryWidgets;

namespace {

// Every page and sub-view is laid out at absolute positions inside this fixed size.
constexpr QSize kViewSize(960, 720);
// Delay used by later() before it runs a deferred step.
constexpr int kStepDelayMsec = 100;

using Error = YoutubeServerInterface::Error;

// Keys here are plain Latin-1 literals turned into localized text.
QString localized(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

}  // namespace

// The view has no Qt parent and is owned by m_view. The service object is a child of this
// controller, so it lives exactly as long as the controller.
YoutubeManagerVC::YoutubeManagerVC(QObject* parent)
    : QObject(parent)
    , m_view(std::make_unique<QWidget>())
    , m_service(new YoutubeServerInterface(this))
{
    m_view->setFixedSize(kViewSize);
    QPalette palette = m_view->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_view->setPalette(palette);
    // Pages are built in this order. The close button is created last among the view's children,
    // so it stacks above every page.
    buildLoginView();
    m_userView = new QWidget(m_view.get());
    m_userView->setGeometry(QRect(QPoint(0, 0), kViewSize));
    buildUserInfoView();
    buildSearchVideoView();
    m_userView->hide();
    m_playerPage = new YoutubePlayerPage(*this, m_view.get());
    m_closeBtn = button(m_view.get(), QStringLiteral("\u2715"), QRect(kViewSize.width() - 38, 8, 28, 28));
    m_closeBtn->setToolTip(localized("CloseGallery"));
    // The close button only emits closeRequested; hiding or destroying the window is left to
    // whoever handles that signal.
    connect(m_closeBtn, &QPushButton::clicked, this, &YoutubeManagerVC::closeRequested);

    // The last sign-in's account, kept in the keyring, fills the fields.
    SecretStore& secrets = SecretStore::shared();
    // Values missing from the keyring leave their field empty. Nothing is signed in here, only
    // prefilled.
    if (const std::optional<QString> user = secrets.readSecret(QString::fromLatin1(kUserNameSecretKey)))
        m_inputUserNameTF->setText(*user);
    if (const std::optional<QString> password = secrets.readSecret(QString::fromLatin1(kPasswordSecretKey)))
        m_inputUserPwdTF->setText(*password);
}

YoutubeManagerVC::~YoutubeManagerVC() = default;

void YoutubeManagerVC::buildLoginView()
{
    m_loginView = new QWidget(m_view.get());
    m_loginView->setGeometry(QRect(QPoint(0, 0), kViewSize));
    QLabel* title = textLabel(m_loginView, QRect(280, 190, 400, 40), 24, true);
    title->setAlignment(Qt::AlignCenter);
    title->setText(localized("GalleryTitle"));
    textLabel(m_loginView, QRect(230, 262, 120, 28))->setText(localized("YoutubeAccount"));
    textLabel(m_loginView, QRect(230, 302, 120, 28))->setText(localized("Password"));
    m_inputUserNameTF = new QLineEdit(m_loginView);
    m_inputUserNameTF->setGeometry(360, 262, 300, 28);
    m_inputUserPwdTF = new QLineEdit(m_loginView);
    m_inputUserPwdTF->setGeometry(360, 302, 300, 28);
    m_inputUserPwdTF->setEchoMode(QLineEdit::Password);
    // Together with the Enter handlers below, the button is one of three routes into login().
    m_loginBtn = button(m_loginView, localized("SignIn"), QRect(360, 344, 300, 32));
    m_loginBtn->setDefault(true);
    m_loginPI = spinner(m_loginView, QRect(670, 344, 32, 32));
    m_loginfoTF = textLabel(m_loginView, QRect(230, 392, 500, 44));
    m_loginfoTF->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_loginfoTF->setWordWrap(true);
    connect(m_loginBtn, &QPushButton::clicked, this, &YoutubeManagerVC::login);
    connect(m_inputUserNameTF, &QLineEdit::returnPressed, this, &YoutubeManagerVC::login);
    connect(m_inputUserPwdTF, &QLineEdit::returnPressed, this, &YoutubeManagerVC::login);
}

void YoutubeManagerVC::buildUserInfoView()
{
    m_userInfoView = new QWidget(m_userView);
    m_userInfoView->setGeometry(QRect(QPoint(0, 0), kViewSize));
    QWidget* v = m_userInfoView;
    m_userIcon = textLabel(v, QRect(30, 20, 80, 80));
    m_userIcon->setScaledContents(true);
    m_userIcon->setFrameShape(QFrame::Box);
    m_userName = textLabel(v, QRect(125, 18, 560, 28), 18, true);
    m_userInfoLbl = textLabel(v, QRect(125, 48, 640, 36), 12);
    m_userInfoLbl->setWordWrap(true);
    m_userInfoLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Each count has a caption at `x` and its value label 95 px to the right. For example, the
    // subscribers caption sits at 305 and its value at 400.
    const struct {
        const char* caption;
        QLabel** value;
        int x;
    } counts[] = {{"GalleryVideos", &m_videosLbl, 125}, {"GallerySubscribers", &m_subscribersLbl, 305},
                  {"GalleryViews", &m_videoViewsLbl, 485}};
    for (const auto& count : counts) {
        QLabel* caption = textLabel(v, QRect(count.x, 86, 95, 18), 12);
        caption->setText(localized(count.caption));
        *count.value = textLabel(v, QRect(count.x + 95, 86, 80, 18), 12, true);
    }
    m_logoutBtn = button(v, localized("SignOut"), QRect(800, 20, 110, 28));
    connect(m_logoutBtn, &QPushButton::clicked, this, &YoutubeManagerVC::logout);

    textLabel(v, QRect(30, 110, 300, 20), 13, true)->setText(localized("GalleryOwnUploads"));
    m_userVideosScroll = scrollView(v, QRect(30, 132, 900, 103), kStripShade, Qt::Horizontal);
    m_ourVideoPI = spinner(v, QRect(464, 160, 32, 32));

    m_allVideosBtn = button(v, localized("GalleryCommunity"), QRect(30, 248, 110, 28));
    m_myCollectionBtn = button(v, localized("GalleryMyCollection"), QRect(145, 248, 120, 28));
    m_showTypeImage = textLabel(v, QRect(272, 248, 28, 28));
    m_showTypeImage->setScaledContents(true);
    // Starts with the community badge, matching m_showMyCollection's initial false.
    m_showTypeImage->setPixmap(QPixmap::fromImage(Resources::image(QStringLiteral("clipyard_bage01.png"))));
    m_allResultCountTF = textLabel(v, QRect(306, 248, 110, 28));
    m_sortByRecentBtn = button(v, localized("SortByRecent"), QRect(420, 248, 80, 28), true);
    m_sortByRatedBtn = button(v, localized("SortByRated"), QRect(504, 248, 80, 28), true);
    m_sortByViewedBtn = button(v, localized("SortByViewed"), QRect(588, 248, 80, 28), true);
    m_searchTF = new QLineEdit(v);
    m_searchTF->setGeometry(690, 248, 160, 28);
    m_searchTF->setPlaceholderText(localized("GallerySearchHint"));
    m_searchBtn = button(v, localized("GallerySearch"), QRect(855, 248, 75, 28));
    // The community and My Collection tiles share this one scroll document and are switched by
    // showing or hiding them.
    m_allVideosScroll = scrollView(v, QRect(30, 286, 920, 414), kGridPaper, Qt::Vertical);
    m_allVideoPI = spinner(v, QRect(464, 470, 32, 32));

    connect(m_allVideosBtn, &QPushButton::clicked, this, &YoutubeManagerVC::allVideos);
    connect(m_myCollectionBtn, &QPushButton::clicked, this, &YoutubeManagerVC::myCollection);
    for (QPushButton* sort : {m_sortByRecentBtn, m_sortByRatedBtn, m_sortByViewedBtn})
        connect(sort, &QPushButton::clicked, this, [this, sort] { sortBy(sort); });
    connect(m_searchBtn, &QPushButton::clicked, this, [this] { searchVideos(m_searchBtn); });
    // Enter in the search field acts as its button, so searchVideos() copies from this field.
    connect(m_searchTF, &QLineEdit::returnPressed, this, [this] { searchVideos(m_searchBtn); });
}

void YoutubeManagerVC::buildSearchVideoView()
{
    m_searchVideoView = new QWidget(m_userView);
    m_searchVideoView->setGeometry(QRect(QPoint(0, 0), kViewSize));
    QWidget* v = m_searchVideoView;
    m_searchBackBtn = button(v, localized("GalleryBack"), QRect(30, 20, 80, 28));
    m_eSearchTF = new QLineEdit(v);
    m_eSearchTF->setGeometry(125, 20, 300, 28);
    m_eSearchBtn = button(v, localized("GallerySearch"), QRect(430, 20, 75, 28));
    m_searchResultCountTF = textLabel(v, QRect(520, 20, 120, 28));
    m_searchSortByRecent = button(v, localized("SortByRecent"), QRect(660, 20, 80, 28), true);
    m_searchSortByRated = button(v, localized("SortByRated"), QRect(744, 20, 80, 28), true);
    m_searchSortByViewed = button(v, localized("SortByViewed"), QRect(828, 20, 80, 28), true);
    m_searchVideosScroll = scrollView(v, QRect(30, 62, 920, 638), kGridPaper, Qt::Vertical);
    // Hidden at first. searchVideos() shows it and backToUserView() hides it.
    m_searchVideoView->hide();

    connect(m_searchBackBtn, &QPushButton::clicked, this, [this] { backToUserView(m_searchBackBtn); });
    connect(m_eSearchBtn, &QPushButton::clicked, this, [this] { searchVideos(m_eSearchBtn); });
    // As on the user page, Enter passes the page's own button.
    connect(m_eSearchTF, &QLineEdit::returnPressed, this, [this] { searchVideos(m_eSearchBtn); });
    for (QPushButton* sort : {m_searchSortByRecent, m_searchSortByRated, m_searchSortByViewed})
        connect(sort, &QPushButton::clicked, this, [this, sort] { sortVideo(sort); });
}

void YoutubeManagerVC::loadView()
{
    // Every spinner's use count restarts at zero.
    m_activityCount.fill(0);
    QWidget* window = m_view->window();
    // Over the editor's window, but never over its title and menu bar.
    if (const QScreen* screen = window->screen())
        window->move(GalleryLayout::centredWindowOrigin(window->size(), screen->availableGeometry(),
                                                        WindowTopBand::onScreen(window->parentWidget())));
}

// --- Spinners ---

Spinner* YoutubeManagerVC::spinnerOf(Activity activity) const
{
    // Login, own-video and grid spinners belong to this view. The other three belong to the player
    // page.
    switch (activity) {
    case LoginActivity:
        return m_loginPI;
    case OurVideoActivity:
        return m_ourVideoPI;
    case AllVideoActivity:
        return m_allVideoPI;
    case WebViewActivity:
        return m_playerPage->webViewPI();
    case CommentsActivity:
        return m_playerPage->commentsPI();
    case UserOtherVideosActivity:
        return m_playerPage->userOtherVideosPI();
    // ActivityCount only sizes the count array and has no spinner.
    case ActivityCount:
        break;
    }
    return nullptr;
}

int YoutubeManagerVC::activityIndexWithPI(const Spinner* indicator) const
{
    // Matches the spinner against each activity's spinner in turn. A null or unknown spinner falls
    // back to the login slot, index 0.
    for (int i = 0; i < ActivityCount; ++i) {
        if (indicator && spinnerOf(Activity(i)) == indicator)
            return i;
    }
    return LoginActivity;
}

void YoutubeManagerVC::activityBegin(Spinner* indicator)
{
    if (indicator == m_loginPI) {
        // While a sign-in runs, the fields and button are disabled so a second sign-in cannot
        // start.
        for (QWidget* field : std::initializer_list<QWidget*>{m_inputUserNameTF, m_inputUserPwdTF, m_loginBtn})
            field->setEnabled(false);
    }
    // The count lets two requests share a spinner. For example, getAllVideos() and
    // getMyCollectionInfo() both use m_allVideoPI, so two begins and one end leave it at 1 and
    // still spinning.
    ++m_activityCount[activityIndexWithPI(indicator)];
    indicator->show();
    indicator->raise();
    indicator->startAnimation();
}

void YoutubeManagerVC::activityEnd(Spinner* indicator)
{
    if (indicator == m_loginPI) {
        // Re-enabled at every end of a login-spinner activity, including a stale or failed one.
        for (QWidget* field : std::initializer_list<QWidget*>{m_inputUserNameTF, m_inputUserPwdTF, m_loginBtn})
            field->setEnabled(true);
    }
    // The check is `<= 0` rather than `== 0`, so a count already at or below zero still hides the
    // spinner.
    if (--m_activityCount[activityIndexWithPI(indicator)] <= 0) {
        indicator->stopAnimation();
        indicator->hide();
    }
}

void YoutubeManagerVC::later(std::function<void()> step)
{
    // The session is captured now, so a step queued before a sign-out or a new sign-in never runs
    // against the newer state.
    const quint64 session = m_session;
    // The timer is tied to this object, so no step runs after the controller is gone.
    QTimer::singleShot(kStepDelayMsec, this, [this, session, step = std::move(step)] {
        if (isCurrentSession(session))
            step();
    });
}

// --- Sign-in ---

void YoutubeManagerVC::login()
{
    const QString user = m_inputUserNameTF->text();
    const QString password = m_inputUserPwdTF->text();
    // An empty field only shows the error. No session starts and no spinner runs.
    if (user.isEmpty() || password.isEmpty()) {
        showLoginError(QStringLiteral("UserNameAndPasswordNeedAlert"));
        return;
    }
    // Whatever the last account found is not this account's.
    forgetMyCollection();
    // Raising the session number makes every reply still pending from an earlier sign-in drop
    // itself.
    const quint64 session = ++m_session;
    m_loginfoTF->clear();
    activityBegin(m_loginPI);
    m_service->loginWithID(user, password, this, [this, session](const AtomFeed& result, const Error& error) {
        loginFinished(result, error.code, session);
    });
}

void YoutubeManagerVC::loginFinished(const AtomFeed&, int errorCode, quint64 session)
{
    // A stale reply still ends the spinner, because its login() counted a begin. Without this, the
    // count would stay raised.
    if (!isCurrentSession(session)) {
        activityEnd(m_loginPI);
        return;
    }
    if (errorCode != 0) {
        activityEnd(m_loginPI);
        // The error code picks a localized message key, and signInErrorKey() maps the code to the
        // key.
        showLoginError(GalleryText::signInErrorKey(errorCode));
        return;
    }
    // Signed in: the profile follows, under its own callback, with the spinner still running.
    m_service->feedUserInfoWithDelegate(this, [this, session](const AtomFeed& profile, const Error& error) {
        profileFinished(profile, error.code, session);
    });
}

void YoutubeManagerVC::profileFinished(const AtomFeed& result, int errorCode, quint64 session)
{
    // Ended first on every path, to balance the single begin made in login().
    activityEnd(m_loginPI);
    if (!isCurrentSession(session))
        return;
    // An answer with no entries counts as failure too. The service is then signed out, so it does
    // not stay signed in behind the sign-in page.
    if (errorCode != 0 || result.entries.isEmpty()) {
        m_service->logout();
        showLoginError(GalleryText::signInErrorKey(errorCode));
        return;
    }
    // The account is written to the keyring only after a successful profile load, so a failed
    // attempt never replaces stored details.
    SecretStore& secrets = SecretStore::shared();
    secrets.writeSecret(QString::fromLatin1(kUserNameSecretKey), m_inputUserNameTF->text());
    secrets.writeSecret(QString::fromLatin1(kPasswordSecretKey), m_inputUserPwdTF->text());
    showUserInfo(result.entries.constFirst());
}

void YoutubeManagerVC::showLoginError(const QString& messageKey)
{
    m_loginfoTF->setText(localized("Error") + QStringLiteral(": ") + LocalizedString(messageKey));
}

void YoutubeManagerVC::showUserInfo(const AtomFeed::Entry& profile)
{
    m_loginView->hide();
    m_userView->show();
    m_userInfoView->show();
    m_searchVideoView->hide();
    m_searchTF->clear();
    m_eSearchTF->clear();
    // Shown as last name, a space, then first name.
    m_userName->setText(profile.lastName + QStringLiteral(" ") + profile.firstName);
    m_userInfoLbl->setText(profile.aboutMe);
    // Absent counts are shown as 0.
    m_videoViewsLbl->setText(QString::number(profile.viewCount.value_or(0)));
    m_subscribersLbl->setText(QString::number(profile.subscriberCount.value_or(0)));
    const QString header = profile.thumbnail;
    // One timer runs the four steps, so they start in this order.
    later([this, header] {
        getUserHeader(header);
        getOurUploadVideos();
        getAllVideos();
        searchAllPlaylists();
    });
}

void YoutubeManagerVC::getUserHeader(const QString& address)
{
    // An empty address leaves the current icon in place.
    if (address.isEmpty())
        return;
    const quint64 session = m_session;
    m_service->getThumbnailImage(address, this, [this, session](const QByteArray& picture, const Error& error) {
        // The session is checked after the download and again after decoding, since a sign-out can
        // fall between the two.
        if (error.isError() || !isCurrentSession(session))
            return;
        PictureDecoder::decodeLater(picture, this, [this, session](const QImage& image) {
            if (isCurrentSession(session) && !image.isNull())
                m_userIcon->setPixmap(QPixmap::fromImage(image));
        });
    });
}

void YoutubeManagerVC::logout()
{
    // The session number is raised right after the service sign-out, so replies to requests still
    // in flight are ignored when they arrive.
    m_service->logout();
    ++m_session;
    SecretStore& secrets = SecretStore::shared();
    // The keyring entries are removed, so the next construction no longer prefills this account.
    secrets.deleteSecret(QString::fromLatin1(kUserNameSecretKey));
    secrets.deleteSecret(QString::fromLatin1(kPasswordSecretKey));
    m_inputUserNameTF->clear();
    m_inputUserPwdTF->clear();
    m_loginfoTF->clear();
    forgetLists();
    forgetMyCollection();
    // The player page is reset, and the grid returns to community mode with its badge, ready for
    // the next account.
    m_playerPage->reset();
    m_showMyCollection = false;
    m_showTypeImage->setPixmap(QPixmap::fromImage(Resources::image(QStringLiteral("clipyard_bage01.png"))));
    m_loginView->show();
    m_userView->hide();
}

void YoutubeManagerVC::forgetLists()
{
    // Tiles from all three lists and every profile label are cleared, so a later account never
    // briefly shows this one's data.
    clearTiles(m_ourVideoArray);
    clearTiles(m_allVideoArray);
    clearTiles(m_searchVideoArray);
    for (QLabel* label : {m_userName, m_userInfoLbl, m_videosLbl, m_subscribersLbl, m_videoViewsLbl,
                          m_allResultCountTF, m_searchResultCountTF})
        label->clear();
    m_userIcon->clear();
}

void YoutubeManagerVC::forgetMyCollection()
{
    // Clearing the flag makes the next searchAllPlaylists() look the playlist up again instead of
    // returning early.
    m_myCollectionExist = false;
    m_myCollectionPlayListLink = {};
    clearTiles(m_myCollectionArray);
}

// --- Own uploads and the community ---

void YoutubeManagerVC::getOurUploadVideos()
{
    activityBegin(m_ourVideoPI);
    const quint64 session = m_session;
    // The spinner ends before the session check, to keep its count balanced. Building the tiles is
    // deferred through later().
    m_service->getUserUploadVediosWithDelegate(this, [this, session](const AtomFeed& feed, const Error& error) {
        activityEnd(m_ourVideoPI);
        if (!error.isError() && isCurrentSession(session))
            later([this, feed] { showOurUploadVideos(feed); });
    });
}

void YoutubeManagerVC::showOurUploadVideos(const AtomFeed& feed)
{
    // The count label shows the filtered number, not the feed's full size.
    const QList<AtomFeed::Entry> kept = GalleryFilter::videoFromPeltra(feed.entries);
    m_videosLbl->setText(QString::number(kept.size()));
    const GalleryLayout::Rows strip = GalleryLayout::strip(int(kept.size()));
    QWidget* document = m_userVideosScroll->widget();
    // The document is sized for the strip before any tile is placed, so every origin lies inside
    // it.
    document->resize(strip.document.size().toSize());
    clearTiles(m_ourVideoArray);
    for (qsizetype i = 0; i < kept.size(); ++i) {
        // Each tile reports selection to this controller through the delegate.
        auto* tile = new OurVideoView(kept.at(i), m_service, document);
        tile->setDelegate(this);
        placeTile(tile, strip.origins.at(i), strip.document.height());
        tile->show();
        m_ourVideoArray.append(tile);
    }
}

void YoutubeManagerVC::getAllVideos()
{
    activityBegin(m_allVideoPI);
    const quint64 session = m_session;
    // A fixed community query. As in getOurUploadVideos(), the spinner ends on every reply and
    // only a current, error-free one is shown.
    m_service->searchAnimationsCreatedByAllUsersAbout(
        QStringLiteral("peltra"), QStringLiteral("viewCount"), QStringLiteral("this_month"), 1, 20, this,
        [this, session](const AtomFeed& feed, const Error& error) {
            activityEnd(m_allVideoPI);
            if (!error.isError() && isCurrentSession(session))
                later([this, feed] { showAllVideos(feed); });
        });
}

SearchVideoView* YoutubeManagerVC::makeGridTile(const AtomFeed::Entry& entry, QWidget* document)
{
    auto* tile = new SearchVideoView(entry, m_service, document);
    tile->setDelegate(this);
    // Born hidden. reloadOldData() shows only the list that is currently selected.
    tile->hide();
    return tile;
}

void YoutubeManagerVC::showAllVideos(const AtomFeed& feed)
{
    // The old community tiles are hidden and then removed. The new ones are laid out by
    // reloadOldData() with the last sort type.
    clearSearchVideoViews();
    clearTiles(m_allVideoArray);
    for (const AtomFeed::Entry& entry : GalleryFilter::videoFromPeltra(feed.entries))
        m_allVideoArray.append(makeGridTile(entry, m_allVideosScroll->widget()));
    reloadOldData();
}

void YoutubeManagerVC::clearSearchVideoViews()
{
    // Only hides the tiles. Nothing is deleted, so switching modes can show the other list again
    // without a request.
    for (const QList<SearchVideoView*>* tiles : {&m_allVideoArray, &m_myCollectionArray}) {
        for (SearchVideoView* tile : *tiles)
            tile->hide();
    }
}

void YoutubeManagerVC::reloadOldData()
{
    clearSearchVideoViews();
    // m_showMyCollection decides which of the two lists occupies the shared grid.
    const QList<SearchVideoView*>& shown = m_showMyCollection ? m_myCollectionArray : m_allVideoArray;
    for (SearchVideoView* tile : shown)
        tile->show();
    showAllVideosBySort(shown, m_sortType);
}

void YoutubeManagerVC::showAllVideosBySort(const QList<SearchVideoView*>& tiles, VideoSortType sortType)
{
    // The sort type is remembered, so later reloads keep the ordering the user picked.
    m_sortType = sortType;
    m_allResultCountTF->setText(QStringLiteral("%1 Videos").arg(tiles.size()));
    layOutGrid(tiles, m_allVideosScroll, sortType);
}

void YoutubeManagerVC::layOutGrid(const QList<SearchVideoView*>& tiles, QScrollArea* scroll, VideoSortType sortType)
{
    // `order` holds indices into `tiles`: the k-th placed tile goes to the k-th origin. For
    // example, an order of [2, 0, 1] puts tile 2 first.
    const QList<int> order = GalleryFilter::placementOrder(entriesOf(tiles), sortType);
    const GalleryLayout::Rows grid =
        GalleryLayout::rows(int(tiles.size()), GalleryLayout::kVideoGrid, scroll->height(), GalleryLayout::kVideoGridWidth);
    // The document is resized before placement, and its height is passed to each tile.
    scroll->widget()->resize(grid.document.size().toSize());
    for (qsizetype k = 0; k < order.size(); ++k)
        placeTile(tiles.at(order.at(k)), grid.origins.at(k), grid.document.height());
}

void YoutubeManagerVC::sortBy(QAbstractButton* sender)
{
    const struct {
        QPushButton* button;
        VideoSortType type;
    } sorts[] = {{m_sortByRecentBtn, VideoSortTypeUpdated}, {m_sortByRatedBtn, VideoSortTypeRated},
                 {m_sortByViewedBtn, VideoSortTypeViewed}};
    // A sender that matches no button leaves the type at None, and the buttons' checked states are
    // left untouched.
    VideoSortType type = VideoSortTypeNone;
    for (const auto& sort : sorts) {
        if (sort.button == sender)
            type = sort.type;
    }
    if (type != VideoSortTypeNone) {
        // Exactly one sort button stays checked: the one pressed.
        for (const auto& sort : sorts)
            sort.button->setChecked(sort.button == sender);
    }
    // Applies to whichever list is currently shown.
    showAllVideosBySort(m_showMyCollection ? m_myCollectionArray : m_allVideoArray, type);
}

void YoutubeManagerVC::allVideos()
{
    // Existing community tiles are shown at once, and a fresh community query follows.
    m_showMyCollection = false;
    reloadOldData();
    m_showTypeImage->setPixmap(QPixmap::fromImage(Resources::image(QStringLiteral("clipyard_bage01.png"))));
    getAllVideos();
}

// --- My Collection ---

void YoutubeManagerVC::searchAllPlaylists()
{
    // Once the playlist is known, nothing is asked again until forgetMyCollection() clears it.
    if (m_myCollectionExist)
        return;
    const quint64 session = m_session;
    m_service->searchVedioPlayListsWithDelegate(this, [this, session](const AtomFeed& feed, const Error& error) {
        if (error.isError() || !isCurrentSession(session))
            return;
        for (const AtomFeed::Entry& playlist : feed.entries) {
            // The first playlist with this title wins.
            if (playlist.title == QLatin1String(kMyCollectionTitle)) {
                m_myCollectionPlayListLink = playlist;
                m_myCollectionExist = true;
                break;
            }
        }
        // Without a match, the playlist is created, and creation then continues to
        // getMyCollectionInfo().
        if (m_myCollectionExist)
            getMyCollectionInfo();
        else
            createMyCollection();
    });
}

void YoutubeManagerVC::createMyCollection()
{
    const quint64 session = m_session;
    m_service->createPlayList(QString::fromLatin1(kMyCollectionTitle), this,
                              [this, session](const AtomFeed& created, const Error& error) {
                                  // The session is checked before the alert, so no alert appears
                                  // for a session that has already ended.
                                  if (!isCurrentSession(session))
                                      return;
                                  if (error.isError() || created.entries.isEmpty()) {
                                      AlertView::alertViewWithTitle(localized("Error"),
                                                                    QStringLiteral("创建My Collection播放列表失败"),
                                                                    localized("OK"), QString(), nullptr, {})
                                          ->showOverWindow(m_view->window());
                                      return;
                                  }
                                  // The created playlist is recorded the same way a found one is
                                  // in searchAllPlaylists().
                                  m_myCollectionPlayListLink = created.entries.constFirst();
                                  m_myCollectionExist = true;
                                  getMyCollectionInfo();
                              });
}

void YoutubeManagerVC::getMyCollectionInfo()
{
    // If the playlist is not known yet, the search is started instead. The search comes back here
    // once it has found or created the playlist.
    if (!m_myCollectionExist) {
        searchAllPlaylists();
        return;
    }
    // Shares the community grid's spinner, since both fill the same grid.
    activityBegin(m_allVideoPI);
    const quint64 session = m_session;
    m_service->searchPlayListWithID(m_myCollectionPlayListLink.playlistId, this,
                                    [this, session](const AtomFeed& feed, const Error& error) {
                                        activityEnd(m_allVideoPI);
                                        // Shown at once, not deferred through later().
                                        if (!error.isError() && isCurrentSession(session))
                                            showMyCollection(feed);
                                    });
}

void YoutubeManagerVC::showMyCollection(const AtomFeed& feed)
{
    clearSearchVideoViews();
    // Collection tiles are not filtered the way community tiles are.
    clearTiles(m_myCollectionArray);
    for (const AtomFeed::Entry& entry : feed.entries)
        m_myCollectionArray.append(makeGridTile(entry, m_allVideosScroll->widget()));
    reloadOldData();
}

void YoutubeManagerVC::myCollection()
{
    m_showMyCollection = true;
    // The badge switches before loading. Previously loaded collection tiles stay as they are until
    // the reply replaces them.
    m_showTypeImage->setPixmap(QPixmap::fromImage(Resources::image(QStringLiteral("clipyard_bage02.png"))));
    getMyCollectionInfo();
}

// --- Search ---

void YoutubeManagerVC::searchVideos(QAbstractButton* sender)
{
    m_searchVideoView->show();
    m_userInfoView->hide();
    clearTiles(m_searchVideoArray);
    // The two search fields are synced from whichever side was used, so both show the same key.
    if (sender == m_searchBtn)
        m_eSearchTF->setText(m_searchTF->text());
    else
        m_searchTF->setText(m_eSearchTF->text());
    // Searches only the tiles already loaded from own uploads and the community. No request is
    // sent.
    const QList<AtomFeed::Entry> found =
        GalleryFilter::arrayWithKey(entriesOf(m_ourVideoArray), entriesOf(m_allVideoArray), m_eSearchTF->text());
    m_searchResultCountTF->setText(QStringLiteral("%1 videos").arg(found.size()));
    for (const AtomFeed::Entry& entry : found) {
        SearchVideoView* tile = makeGridTile(entry, m_searchVideosScroll->widget());
        tile->show();
        m_searchVideoArray.append(tile);
    }
    // A new search starts unsorted.
    sortVideoByType(VideoSortTypeNone);
}

void YoutubeManagerVC::sortVideoByType(VideoSortType sortType)
{
    layOutGrid(m_searchVideoArray, m_searchVideosScroll, sortType);
}

void YoutubeManagerVC::sortVideo(QAbstractButton* sender)
{
    const struct {
        QPushButton* button;
        VideoSortType type;
    } sorts[] = {{m_searchSortByRecent, VideoSortTypeUpdated}, {m_searchSortByRated, VideoSortTypeRated},
                 {m_searchSortByViewed, VideoSortTypeViewed}};
    // Only a matching button changes the checked states. Any other sender falls through to an
    // unsorted layout.
    for (const auto& sort : sorts) {
        if (sort.button != sender)
            continue;
        for (const auto& other : sorts)
            other.button->setChecked(other.button == sender);
        sortVideoByType(sort.type);
        return;
    }
    sortVideoByType(VideoSortTypeNone);
}

void YoutubeManagerVC::backToUserView(QAbstractButton* sender)
{
    // The player page first steps back through its own history. If it handles the back, the view
    // stays as it is.
    if (m_playerPage->backToPreviousVideo())
        return;
    m_userView->show();
    // From the player's back button, the user page returns to whichever sub-view was showing. From
    // the search page's back button, it returns to the profile and lists.
    if (sender != m_playerPage->backBtn()) {
        m_searchVideoView->hide();
        m_userInfoView->show();
    }
}

void YoutubeManagerVC::videoDidSelected(VideoView* tile)
{
    const AtomFeed::Entry entry = tile->videoEntry();
    // The user page hides while the player page shows the chosen entry.
    m_userView->hide();
    m_playerPage->videoDidSelected(entry);
}

// --- Dragging ---

void YoutubeManagerVC::mouseDown(const QPoint& location)
{
    m_moveOldPoint = location;
}

void YoutubeManagerVC::mouseDragged(const QPoint& location)
{
    // A null point means no press is recorded, so the drag starts from here with no move.
    if (m_moveOldPoint.isNull()) {
        m_moveOldPoint = location;
        return;
    }
    // The offset is measured from the press point, not from the previous drag event, because
    // m_moveOldPoint is not updated here.
    windowShouldMove(location - m_moveOldPoint);
}

void YoutubeManagerVC::mouseUp(const QPoint& location)
{
    if (!m_moveOldPoint.isNull())
        windowShouldMove(location - m_moveOldPoint);
    // The recorded press is cleared, so the next drag needs a new press or starts fresh.
    m_moveOldPoint = QPoint();
}

void YoutubeManagerVC::windowShouldMove(const QPoint& offset)
{
    QWidget* window = m_view->window();
    const QScreen* screen = window->screen();
    // Without a screen, the window does not move.
    if (!screen)
        return;
    // The new origin comes from the frame's geometry and the whole screen, not the screen's
    // available area.
    window->move(GalleryLayout::draggedWindowOrigin(window->frameGeometry(), offset, screen->geometry()));
}
