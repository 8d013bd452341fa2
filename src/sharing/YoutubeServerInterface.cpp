/*
 * Carries the app's calls to the video service over HTTP: sign-in, Atom feed reads that can follow
 * next-page links, Atom entry inserts (playlists, comments, ratings), thumbnail downloads and
 * multipart movie uploads. Each call makes a ticket object, registered with the ticket manager
 * together with the caller's context and callback. The call's requests are children of that
 * ticket. answer() schedules the ticket's deletion and delivers the result through the manager.
 * Calls refused before any request is sent still answer through a zero-delay timer, after the call
 * has returned. The developer key and session token are sent only to the configured data and
 * upload hosts. The token lasts until logout or the next sign-in.
 */
#include "sharing/YoutubeServerInterface.h"

#include "platform/HttpRequest.h"
#include "platform/Settings.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrlQuery>
#include <QXmlStreamWriter>

#include <utility>

namespace {

// The namespaces of every inserted entry: Atom is the default namespace, and media and yt are
// declared with those prefixes.
const QString kAtomNs = QStringLiteral("http://www.w3.org/2005/Atom");
const QString kMediaNs = QStringLiteral("http://search.yahoo.com/mrss/");
const QString kYtNs = QStringLiteral("http://gdata.youtube.com/schemas/2007");
// The scheme attribute of the upload's category element.
const QString kCategoryScheme = QStringLiteral("http://gdata.youtube.com/schemas/2007/categories.cat");
// Only uploads set a time-out here; other requests keep whatever HttpRequest uses.
constexpr double kUploadTimeOutSeconds = 180.0;

QString setting(const char* key)
{
    return Settings::string(QString::fromLatin1(key));
}

int portOf(const QUrl& url)
{
    return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
}

// Scheme, host and port alike: the credentials go nowhere else.
bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && portOf(a) == portOf(b);
}

// An Atom entry written by `body`, for the inserts.
template <typename Body>
QByteArray atomEntry(Body body)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartDocument();
    writer.writeDefaultNamespace(kAtomNs);
    writer.writeNamespace(kMediaNs, QStringLiteral("media"));
    writer.writeNamespace(kYtNs, QStringLiteral("yt"));
    writer.writeStartElement(kAtomNs, QStringLiteral("entry"));
    // The body must leave its elements balanced, because the next writeEndElement closes whatever
    // element is still open.
    body(writer);
    writer.writeEndElement();
    writer.writeEndDocument();
    return xml;
}

QString videoIdOf(const QString& identifier)
{
    // Keeps the text after the last colon. With no colon, lastIndexOf gives -1, so the whole
    // string is kept. For example, "a:b:XYZ" gives "XYZ".
    return identifier.mid(identifier.lastIndexOf(u':') + 1);
}

}  // namespace

YoutubeServerInterface::YoutubeServerInterface(QObject* parent)
    : QObject(parent)
{
}

YoutubeServerInterface::~YoutubeServerInterface() = default;

QUrl YoutubeServerInterface::dataUrl(const QString& path) const
{
    // The path is appended to the host setting's own path, so a setting with path "/api" yields
    // "/api/feeds/...".
    QUrl url(setting(kDataHostSetting));
    url.setPath(url.path() + path);
    return url;
}

bool YoutubeServerInterface::isServiceHost(const QUrl& url) const
{
    // Decides whether makeRequest attaches the developer key and session token.
    return sameOrigin(url, QUrl(setting(kDataHostSetting))) || sameOrigin(url, QUrl(setting(kUploadHostSetting)));
}

HttpRequest* YoutubeServerInterface::makeRequest(const QUrl& url, QObject* ticket)
{
    // Parenting the request to the ticket means deleting the ticket also deletes the request.
    auto* request = new HttpRequest(url, ticket);
    request->setRawHeader("GData-Version", "2");
    // GData-Version goes to every address, but the key and the token go only to a service host.
    // The token is sent only while signed in.
    if (isServiceHost(url)) {
        request->setRawHeader("X-GData-Key", "key=" + setting(kDeveloperKeySetting).toUtf8());
        if (isSignedIn())
            request->setRawHeader("Authorization", "GoogleLogin auth=" + m_authToken.toUtf8());
    }
    return request;
}

YoutubeServerInterface::Error YoutubeServerInterface::errorOf(const HttpRequest& request)
{
    // Failures of the transport itself all count as no connection, whatever the HTTP status.
    switch (request.error()) {
    case HttpRequest::Error::None:
        return {};
    case HttpRequest::Error::NoConnection:
    case HttpRequest::Error::TimedOut:
    case HttpRequest::Error::InsecureChannel:
        return {Error::kNoConnection, request.errorString()};
    default:
        break;
    }
    const int status = request.responseStatusCode();
    // Other failures report the HTTP status. When there is no status (zero or less), they report
    // kNotUnderstood.
    return {status > 0 ? status : Error::kNotUnderstood, request.errorString()};
}

QObject* YoutubeServerInterface::newTicket(int type, QObject* context, YoutubeServiceTicketManager::Selector selector)
{
    auto* ticket = new QObject(this);
    // The ticket is a child of this object. Without a context, this object stands in, so every
    // record has a receiver.
    m_ticketManager.addServiceTicket(ticket, type, context ? context : this, std::move(selector));
    return ticket;
}

bool YoutubeServerInterface::isWanted(const QObject* ticket) const
{
    const YoutubeServiceTicketManager::ServiceTicketRecord* record = m_ticketManager.dicWithServiceTicket(ticket);
    // Wanted means the ticket still has a record and the manager's delegate test passes for that
    // record.
    return record && YoutubeServiceTicketManager::delegateWithDic(*record);
}

void YoutubeServerInterface::answer(QObject* ticket, const AtomFeed& result, const Error& error)
{
    // Called from the handlers of the ticket's own requests: the ticket goes once they have returned.
    ticket->deleteLater();
    // Delivery runs before the deferred delete takes effect, so the ticket and its requests are
    // still valid during the callback.
    m_ticketManager.deliverFeed(ticket, result, error);
}

void YoutubeServerInterface::answerLater(QObject* ticket, const Error& error)
{
    // The timer's context is the ticket, so the call is dropped if the ticket is gone first. The
    // zero delay makes the refusal arrive after the caller returns, just as a network reply would.
    QTimer::singleShot(0, ticket, [this, ticket, error] { answer(ticket, {}, error); });
}

void YoutubeServerInterface::loginWithID(const QString& userName, const QString& password, QObject* context,
                                         FeedCallback callback)
{
    // The credentials are kept so that loginWithDelegate can sign in again later without them.
    m_userName = userName;
    m_password = password;
    loginWithDelegate(context, std::move(callback));
}

void YoutubeServerInterface::loginWithDelegate(QObject* context, FeedCallback callback)
{
    // The old token is dropped first, so it is gone even if this sign-in fails.
    m_authToken.clear();
    QObject* ticket = newTicket(YoutubeServiceTypeLogin, context, std::move(callback));
    // A missing name or password sends nothing; it is answered as a failure.
    if (m_userName.isEmpty() || m_password.isEmpty()) {
        answerLater(ticket, {Error::kNotUnderstood, tr("An account name and a password are needed to sign in.")});
        return;
    }
    const QUrl url(setting(kLoginUrlSetting));
    // A plain HttpRequest and not makeRequest, so the service headers are not added to the sign-in
    // post.
    auto* request = new HttpRequest(url, ticket);
    request->setMethod(HttpRequest::Method::Post);
    request->setRawHeader("Content-Type", "application/x-www-form-urlencoded");
    // Percent-encoding keeps an '&' or '=' in the name or password from splitting the form fields.
    request->setBody("Email=" + QUrl::toPercentEncoding(m_userName) + "&Passwd=" +
                     QUrl::toPercentEncoding(m_password) + "&service=youtube&source=Peltra");
    connect(request, &HttpRequest::finished, this, [this, ticket, request] { finishSignIn(ticket, request); });
    // Success and failure both end in finishSignIn, which tells them apart through errorOf.
    connect(request, &HttpRequest::failed, this, [this, ticket, request] { finishSignIn(ticket, request); });
    request->startAsynchronous();
}

void YoutubeServerInterface::finishSignIn(QObject* ticket, HttpRequest* request)
{
    Error error = errorOf(*request);
    if (!error.isError()) {
        // The reply is lines of "Name=value"; the session token is the "Auth" line.
        for (const QByteArray& line : request->responseData().split('\n')) {
            // If several Auth lines come, the last one wins. Trimming drops a trailing "\r" or
            // spaces from the value.
            if (line.startsWith("Auth="))
                m_authToken = QString::fromUtf8(line.mid(5)).trimmed();
        }
        // A reply that succeeds but holds no Auth line still counts as a failure.
        if (m_authToken.isEmpty())
            error = {Error::kNotUnderstood, tr("The sign-in reply holds no session.")};
    }
    // A sign-in answers with an empty feed; its outcome is the error alone.
    answer(ticket, {}, error);
}

void YoutubeServerInterface::logout()
{
    // Only the token is cleared. The stored name and password stay for a later loginWithDelegate.
    m_authToken.clear();
}

void YoutubeServerInterface::fetchFeed(const QUrl& url, int type, bool followNext, QObject* context,
                                       FeedCallback callback)
{
    // The ticket is made before the check, so a refusal also reaches the callback.
    QObject* ticket = newTicket(type, context, std::move(callback));
    if (!isSignedIn()) {
        answerLater(ticket, {Error::kNotUnderstood, tr("Not signed in to the video service.")});
        return;
    }
    // Starts at page 0 with an empty feed.
    fetchPage(ticket, url, AtomFeed(), 0, followNext);
}

// Fetches one page per call. Each later page is asked for from inside the previous page's reply
// handler.
void YoutubeServerInterface::fetchPage(QObject* ticket, const QUrl& url, AtomFeed sofar, int pages, bool followNext)
{
    HttpRequest* request = makeRequest(url, ticket);
    // mutable lets the handler grow sofar and move it on into the next fetchPage.
    auto done = [this, ticket, request, sofar = std::move(sofar), pages, followNext]() mutable {
        const Error error = errorOf(*request);
        if (error.isError()) {
            answer(ticket, {}, error);
            return;
        }
        const std::optional<AtomFeed> page = AtomFeed::parse(request->responseData());
        if (!page) {
            answer(ticket, {}, {Error::kNotUnderstood, tr("The video service's reply could not be read.")});
            return;
        }
        // The first page supplies the feed's own fields; later pages add only their entries.
        if (pages == 0)
            sofar = *page;
        else
            sofar.entries.append(page->entries);
        // The next link is resolved against the address just fetched, so a relative link works. It
        // is used only when it is non-empty.
        const QUrl next = request->url().resolved(QUrl(page->nextLink));
        // The merged feed handed back carries no next link.
        sofar.nextLink.clear();
        // Nobody waits for the rest once the asker is gone.
        if (followNext && !page->nextLink.isEmpty() && pages + 1 < kMaxFeedPages && isWanted(ticket)) {
            // The finished request is dropped; the next one becomes another child of the same
            // ticket.
            request->deleteLater();
            fetchPage(ticket, next, std::move(sofar), pages + 1, followNext);
            return;
        }
        // Also reached when followNext is false or the page limit stops the walk; in that case
        // further pages are never fetched.
        answer(ticket, sofar, {});
    };
    connect(request, &HttpRequest::finished, this, done);
    connect(request, &HttpRequest::failed, this, done);
    request->startAsynchronous();
}

void YoutubeServerInterface::insertEntry(const QUrl& url, int type, const QByteArray& entryXml, QObject* context,
                                         FeedCallback callback)
{
    QObject* ticket = newTicket(type, context, std::move(callback));
    if (!isSignedIn()) {
        answerLater(ticket, {Error::kNotUnderstood, tr("Not signed in to the video service.")});
        return;
    }
    // One POST whose reply is parsed like a feed page and handed back whole.
    HttpRequest* request = makeRequest(url, ticket);
    request->setMethod(HttpRequest::Method::Post);
    request->setRawHeader("Content-Type", "application/atom+xml; charset=UTF-8");
    request->setBody(entryXml);
    auto done = [this, ticket, request] {
        const Error error = errorOf(*request);
        if (error.isError()) {
            answer(ticket, {}, error);
            return;
        }
        const std::optional<AtomFeed> entry = AtomFeed::parse(request->responseData());
        if (!entry)
            answer(ticket, {}, {Error::kNotUnderstood, tr("The video service's reply could not be read.")});
        else
            answer(ticket, *entry, {});
    };
    connect(request, &HttpRequest::finished, this, done);
    connect(request, &HttpRequest::failed, this, done);
    request->startAsynchronous();
}

void YoutubeServerInterface::feedUserInfoWithDelegate(QObject* context, FeedCallback callback)
{
    // Both user-info calls read the same address. This one follows next links and has its own
    // service type; getUserInfoWithDelegate reads one page.
    fetchFeed(dataUrl(QStringLiteral("/feeds/api/users/default")), YoutubeServiceTypeUserInfoFeed, true, context,
              std::move(callback));
}

void YoutubeServerInterface::getUserInfoWithDelegate(QObject* context, FeedCallback callback)
{
    fetchFeed(dataUrl(QStringLiteral("/feeds/api/users/default")), YoutubeServiceTypeUserInfoEntry, false, context,
              std::move(callback));
}

void YoutubeServerInterface::searchAnimationsCreatedByAllUsersAbout(const QString& text, const QString& orderBy,
                                                                    const QString& timePeriod, qint64 startIndex,
                                                                    qint64 maxResults, QObject* context,
                                                                    FeedCallback callback)
{
    QUrl url = dataUrl(QStringLiteral("/feeds/api/videos"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("q"), text);
    query.addQueryItem(QStringLiteral("orderby"), orderBy);
    // start-index and max-results are passed as given. Because followNext is true, next links
    // beyond that window are still followed, up to the page limit.
    query.addQueryItem(QStringLiteral("strict"), QStringLiteral("true"));
    query.addQueryItem(QStringLiteral("start-index"), QString::number(startIndex));
    query.addQueryItem(QStringLiteral("max-results"), QString::number(maxResults));
    query.addQueryItem(QStringLiteral("time"), timePeriod);
    url.setQuery(query);
    fetchFeed(url, YoutubeServiceTypeSearch, true, context, std::move(callback));
}

void YoutubeServerInterface::searchVedioPlayListsWithDelegate(QObject* context, FeedCallback callback)
{
    fetchFeed(dataUrl(QStringLiteral("/feeds/api/users/default/playlists")), YoutubeServiceTypePlaylists, true,
              context, std::move(callback));
}

void YoutubeServerInterface::searchPlayListWithID(const QString& playlistId, QObject* context,
                                                  FeedCallback callback)
{
    // The playlist id is appended to the path as it stands.
    fetchFeed(dataUrl(QStringLiteral("/feeds/api/playlists/") + playlistId), YoutubeServiceTypePlaylistVideos, true,
              context, std::move(callback));
}

void YoutubeServerInterface::getUserUploadVediosWithDelegate(QObject* context, FeedCallback callback)
{
    searchVideoUploadByUser(QStringLiteral("default"), context, std::move(callback));
}

void YoutubeServerInterface::searchVideoUploadByUser(const QString& userName, QObject* context,
                                                     FeedCallback callback)
{
    // The name is percent-encoded by hand and set in TolerantMode, so its %XX sequences are kept
    // as written. For example, "a b" becomes "a%20b".
    const QString user = QString::fromLatin1(QUrl::toPercentEncoding(userName));
    QUrl url(setting(kDataHostSetting));
    url.setPath(url.path() + QStringLiteral("/feeds/api/users/") + user + QStringLiteral("/uploads"),
                QUrl::TolerantMode);
    fetchFeed(url, YoutubeServiceTypeUserUploads, true, context, std::move(callback));
}

void YoutubeServerInterface::openVideo(const QString& videoId, QObject* context, FeedCallback callback)
{
    // A single video's entry, read as one page.
    fetchFeed(dataUrl(QStringLiteral("/feeds/api/videos/") + videoId), YoutubeServiceTypeOpenVideo, false, context,
              std::move(callback));
}

void YoutubeServerInterface::getVedioCommentWithURLString(const QString& url, QObject* context,
                                                          FeedCallback callback)
{
    // The address is used as given. makeRequest adds credentials only if it is on a service host.
    fetchFeed(QUrl(url), YoutubeServiceTypeComments, true, context, std::move(callback));
}

void YoutubeServerInterface::createPlayList(const QString& title, QObject* context, FeedCallback callback)
{
    // The new playlist's entry holds only its title.
    insertEntry(dataUrl(QStringLiteral("/feeds/api/users/default/playlists")), YoutubeServiceTypeCreatePlaylist,
                atomEntry([&](QXmlStreamWriter& w) { w.writeTextElement(kAtomNs, QStringLiteral("title"), title); }),
                context, std::move(callback));
}

void YoutubeServerInterface::addVideoToPlayListWithFeed(const AtomFeed::Entry& video, const QString& playlistId,
                                                        QObject* context, FeedCallback callback)
{
    insertEntry(dataUrl(QStringLiteral("/feeds/api/playlists/") + playlistId), YoutubeServiceTypeAddVideoToPlaylist,
                atomEntry([&](QXmlStreamWriter& w) {
                    // The id element holds only the short id after the last colon of the video's
                    // identifier.
                    w.writeTextElement(kAtomNs, QStringLiteral("id"), videoIdOf(video.identifier));
                }),
                context, std::move(callback));
}

void YoutubeServerInterface::addCommentToVedioWithComment(const QString& comment, const QString& url,
                                                          QObject* context, FeedCallback callback)
{
    insertEntry(QUrl(url), YoutubeServiceTypeAddComment, atomEntry([&](QXmlStreamWriter& w) {
                    // The writer escapes the comment's text as XML character data.
                    w.writeTextElement(kAtomNs, QStringLiteral("content"), comment);
                }),
                context, std::move(callback));
}

void YoutubeServerInterface::addRatingToViedoWithURLString(const QString& url, bool isLike, QObject* context,
                                                           FeedCallback callback)
{
    insertEntry(QUrl(url), YoutubeServiceTypeAddRating, atomEntry([&](QXmlStreamWriter& w) {
                    // An empty yt:rating element whose value attribute is "like" or "dislike".
                    w.writeEmptyElement(kYtNs, QStringLiteral("rating"));
                    w.writeAttribute(QStringLiteral("value"), isLike ? QStringLiteral("like") : QStringLiteral("dislike"));
                }),
                context, std::move(callback));
}

void YoutubeServerInterface::getThumbnailImage(const QString& url, QObject* context, DataCallback callback)
{
    // A plain download runs under its fetcher, the request itself.
    auto* request = new HttpRequest(QUrl(url), this);
    m_ticketManager.addHttpFetcher(request, YoutubeServiceTypeThumbnail, context ? context : this,
                                   std::move(callback));
    auto done = [this, request] {
        // The deferred delete keeps the request alive while its data is delivered.
        request->deleteLater();
        m_ticketManager.deliverData(request, request->responseData(), errorOf(*request));
    };
    connect(request, &HttpRequest::finished, this, done);
    connect(request, &HttpRequest::failed, this, done);
    request->startAsynchronous();
}

QString YoutubeServerInterface::mimeTypeForFileName(const QString& fileName)
{
    // The suffix is compared in lower case, so "Clip.MOV" gives video/quicktime. An unknown or
    // missing suffix, such as in "x.webm", falls back to video/mp4.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    static const QHash<QString, QString> types{
        {QStringLiteral("mov"), QStringLiteral("video/quicktime")},
        {QStringLiteral("mp4"), QStringLiteral("video/mp4")},
        {QStringLiteral("m4v"), QStringLiteral("video/mp4")},
        {QStringLiteral("avi"), QStringLiteral("video/x-msvideo")},
        {QStringLiteral("mpeg"), QStringLiteral("video/mpeg")},
        {QStringLiteral("mpg"), QStringLiteral("video/mpeg")},
        {QStringLiteral("3gp"), QStringLiteral("video/3gpp")},
    };
    return types.value(suffix, QStringLiteral("video/mp4"));
}

void YoutubeServerInterface::uploadVideoWithData(const QByteArray& data, const QString& fileName,
                                                 const QString& title, const QString& description,
                                                 const QString& keywords, QObject* context,
                                                 ProgressCallback progress, FeedCallback callback)
{
    // The body is multipart/related: an Atom metadata part, then the raw movie bytes.
    QObject* ticket = newTicket(YoutubeServiceTypeUpload, context, std::move(callback));
    if (!isSignedIn()) {
        answerLater(ticket, {Error::kNotUnderstood, tr("Not signed in to the video service.")});
        return;
    }
    const QByteArray entry = atomEntry([&](QXmlStreamWriter& w) {
        w.writeStartElement(kMediaNs, QStringLiteral("group"));
        w.writeStartElement(kMediaNs, QStringLiteral("title"));
        w.writeAttribute(QStringLiteral("type"), QStringLiteral("plain"));
        w.writeCharacters(title);
        w.writeEndElement();
        w.writeStartElement(kMediaNs, QStringLiteral("description"));
        w.writeAttribute(QStringLiteral("type"), QStringLiteral("plain"));
        w.writeCharacters(description);
        w.writeEndElement();
        w.writeStartElement(kMediaNs, QStringLiteral("category"));
        w.writeAttribute(QStringLiteral("scheme"), kCategoryScheme);
        w.writeCharacters(QStringLiteral("Film"));
        w.writeEndElement();
        QStringList words;
        // Keywords are split on commas, trimmed, blank ones dropped, and rejoined with ", ". For
        // example, " a, ,b " becomes "a, b".
        for (const QString& word : keywords.split(u',', Qt::SkipEmptyParts)) {
            if (!word.trimmed().isEmpty())
                words.append(word.trimmed());
        }
        w.writeTextElement(kMediaNs, QStringLiteral("keywords"), words.join(QStringLiteral(", ")));
        w.writeEndElement();
    });
    // A fresh boundary for every upload, so that no movie can contain it by design.
    const QByteArray boundary =
        "peltra-" + QByteArray::number(QRandomGenerator::system()->generate64(), 36) +
        QByteArray::number(QRandomGenerator::system()->generate64(), 36);
    QByteArray body;
    // The extra 512 bytes leave room for the boundary lines and part headers around the two parts.
    body.reserve(data.size() + entry.size() + 512);
    // The first part is the Atom entry; each part begins with "--" plus the boundary.
    body += "--" + boundary + "\r\nContent-Type: application/atom+xml; charset=UTF-8\r\n\r\n" + entry + "\r\n";
    body += "--" + boundary + "\r\nContent-Type: " + mimeTypeForFileName(fileName).toLatin1() +
            "\r\nContent-Transfer-Encoding: binary\r\n\r\n";
    body += data;
    // The closing delimiter adds a trailing "--" after the boundary.
    body += "\r\n--" + boundary + "--\r\n";

    QUrl url(setting(kUploadHostSetting));
    // Uploads go to the upload host, which isServiceHost also accepts, so makeRequest sends the
    // key and token there too.
    url.setPath(url.path() + QStringLiteral("/feeds/api/users/default/uploads"));
    HttpRequest* request = makeRequest(url, ticket);
    request->setMethod(HttpRequest::Method::Post);
    request->setRawHeader("Content-Type", "multipart/related; boundary=\"" + boundary + "\"");
    // The Slug header is the file name, percent-encoded.
    request->setRawHeader("Slug", QUrl::toPercentEncoding(fileName));
    request->setTimeOutSeconds(kUploadTimeOutSeconds);
    request->setBody(body);
    if (progress) {
        // Progress is passed on only while the ticket is still wanted.
        connect(request, &HttpRequest::bytesSent, this, [this, ticket, progress](qint64 sent, qint64 total) {
            if (isWanted(ticket))
                progress(sent, total);
        });
    }
    auto done = [this, ticket, request] {
        Error error = errorOf(*request);
        std::optional<AtomFeed> uploaded;
        if (!error.isError()) {
            uploaded = AtomFeed::parse(request->responseData());
            // A reply that parses but has no entry also counts as unreadable.
            if (!uploaded || uploaded->entries.isEmpty())
                error = {Error::kNotUnderstood, tr("The video service's reply could not be read.")};
        }
        // On any error the caller gets an empty feed.
        answer(ticket, error.isError() ? AtomFeed() : *uploaded, error);
    };
    connect(request, &HttpRequest::finished, this, done);
    connect(request, &HttpRequest::failed, this, done);
    request->startAsynchronous();
}

void YoutubeServerInterface::uploadVideo(const QString& path, const QString& title, const QString& description,
                                         const QString& keywords, QObject* context, ProgressCallback progress,
                                         FeedCallback callback)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    // The whole movie is read into memory. The error check after readAll also catches a failure
    // during the read.
    const QByteArray data = opened ? file.readAll() : QByteArray();
    if (!opened || file.error() != QFileDevice::NoError) {
        // A ticket is made here only for the failure; on success uploadVideoWithData makes its
        // own.
        answerLater(newTicket(YoutubeServiceTypeUpload, context, std::move(callback)),
                    {Error::kNotUnderstood, tr("The movie cannot be read: %1").arg(file.errorString())});
        return;
    }
    file.close();
    uploadVideoWithData(data, QFileInfo(path).fileName(), title, description, keywords, context, std::move(progress),
                        std::move(callback));
}

void YoutubeServerInterface::uploadVideoWithURL(const QUrl& url, const QString& title, const QString& description,
                                                const QString& keywords, QObject* context, ProgressCallback progress,
                                                FeedCallback callback)
{
    // Only file: addresses are accepted; any other address is refused without a request.
    if (!url.isLocalFile()) {
        answerLater(newTicket(YoutubeServiceTypeUpload, context, std::move(callback)),
                    {Error::kNotUnderstood, tr("Only a movie on this computer can be uploaded.")});
        return;
    }
    uploadVideo(url.toLocalFile(), title, description, keywords, context, std::move(progress), std::move(callback));
}

QVariantMap YoutubeServerInterface::videoInfoFromEntry(const AtomFeed::Entry& entry)
{
    // A key is present only when its source field is set, so a reader must allow for any key to be
    // missing.
    QVariantMap info;
    if (entry.published.isValid())
        info.insert(QStringLiteral("publishedDate"),
                    entry.published.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    if (entry.description)
        info.insert(QStringLiteral("description"), *entry.description);
    if (!entry.thumbnail.isEmpty())
        info.insert(QStringLiteral("thumbnail"), entry.thumbnail);
    if (entry.durationSeconds)
        info.insert(QStringLiteral("playDuration"), *entry.durationSeconds);
    if (!entry.title.isEmpty())
        info.insert(QStringLiteral("title"), entry.title);
    if (entry.viewCount)
        info.insert(QStringLiteral("viewCount"), *entry.viewCount);
    if (!entry.authors.isEmpty())
        info.insert(QStringLiteral("authors"), entry.authors.constFirst());
    if (entry.updated.isValid())
        info.insert(QStringLiteral("updatedDate"), entry.updated);
    // The page address comes from the entry's "alternate" link.
    if (const QString page = entry.linkHref(QStringLiteral("alternate")); !page.isEmpty())
        info.insert(QStringLiteral("vedioURL"), page);
    if (!entry.identifier.isEmpty())
        info.insert(QStringLiteral("identifier"), videoIdOf(entry.identifier));
    if (entry.likes)
        info.insert(QStringLiteral("likes"), *entry.likes);
    if (entry.dislikes)
        info.insert(QStringLiteral("dislikes"), *entry.dislikes);
    if (!entry.commentsUrl.isEmpty())
        info.insert(QStringLiteral("commentURL"), entry.commentsUrl);
    // The ratings address comes from the link carrying the ratings relation.
    if (const QString ratings = entry.linkHref(QStringLiteral("http://gdata.youtube.com/schemas/2007#video.ratings"));
        !ratings.isEmpty())
        info.insert(QStringLiteral("ratingsURL"), ratings);
    if (entry.keywords)
        info.insert(QStringLiteral("keywords"), *entry.keywords);
    return info;
}
