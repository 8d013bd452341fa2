/*
 * Installs a content pack in two network steps: a lookup on the configured dispatcher turns the
 * pack key into a download address, then the archive is downloaded into a fresh temporary folder,
 * unpacked and handed to the stamp library. Each install is tracked by its key, first in
 * m_lookingUp while the lookup runs, then as a record in m_taskInfo holding path, product name,
 * type and sizes, which the request callbacks find through the request's source name. finish
 * removes the record and the temporary folder and tells the delegate; failures before a record
 * exists go through sendFail.
 */
#include "model/LXSourceDownloadManager.h"

#include "model/DataFetchManager.h"
#include "model/LXSourceDownloadDelegate.h"
#include "model/SafeZipExtractor.h"
#include "model/SourceHttpRequest.h"
#include "model/StampPackLibrary.h"
#include "platform/AppPaths.h"
#include "platform/ScratchName.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>

namespace {

QString text(const char* latin1)
{
    return QString::fromLatin1(latin1);
}

// The suffix is compared upper-cased: "cover.png" and "cover.JPG" pass, "cover.jpeg" does not.
bool isPosterImage(const QFileInfo& file)
{
    const QString extension = file.suffix().toUpper();
    return extension == QLatin1String("JPG") || extension == QLatin1String("PNG");
}

}  // namespace

LXSourceDownloadManager::LXSourceDownloadManager(QObject* parent) : QObject(parent) {}

LXSourceDownloadManager::~LXSourceDownloadManager() = default;

bool LXSourceDownloadManager::isValidPackKey(const QString& key)
{
    // The key names the downloaded archive and the folder it is unpacked to, and goes into the lookup's
    // query: nothing but these characters may reach a path or an address.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]{1,64}")));
    // For example "pack_01" passes; an empty key, "a/b", "a.b" or 65 characters fail.
    return pattern.match(key).hasMatch();
}

// Only the two stamp types start anything; any other type returns false without telling the
// delegate.
bool LXSourceDownloadManager::downloadSource(const QString& name, const QString& key, int type)
{
    switch (type) {
    case PackSourceTypeStampImages: return downloadStampImages(name, key);
    case PackSourceTypeStampThumbnail: return downloadStampThumbnail(name, key);
    default: return false;
    }
}

bool LXSourceDownloadManager::downloadStampThumbnail(const QString& name, const QString& key)
{
    return ansyDownloadStampThumbnail({{QStringLiteral("Name"), name}, {QStringLiteral("Key"), key}});
}

bool LXSourceDownloadManager::downloadStampImages(const QString& name, const QString& key)
{
    return ansyDownloadStampImages({{QStringLiteral("Name"), name}, {QStringLiteral("Key"), key}});
}

bool LXSourceDownloadManager::ansyDownloadStampThumbnail(const QVariantMap& arguments)
{
    return lookUpAndStart(arguments, PackSourceTypeStampThumbnail);
}

bool LXSourceDownloadManager::ansyDownloadStampImages(const QVariantMap& arguments)
{
    return lookUpAndStart(arguments, PackSourceTypeStampImages);
}

// True once the lookup is sent, with the outcome reaching the delegate later. A false return has
// told the delegate for a bad key or a missing dispatcher, but is silent for a key already being
// installed.
bool LXSourceDownloadManager::lookUpAndStart(const QVariantMap& arguments, int type)
{
    const QString name = arguments.value(QStringLiteral("Name")).toString();
    const QString key = arguments.value(QStringLiteral("Key")).toString();
    if (!isValidPackKey(key)) {
        qWarning("LXSourceDownloadManager: refused the pack key \"%s\"", qUtf8Printable(key));
        sendFail(name, type);
        return false;
    }
    // A second install of the same key would share its record and its files with the first.
    if (isDownloadForSourceName(key) || m_lookingUp.contains(key))
        return false;
    // An address without a host counts as no dispatcher configured.
    const QUrl base(Settings::string(text(kDispatcherUrlSetting)));
    if (!base.isValid() || base.host().isEmpty()) {
        qWarning("LXSourceDownloadManager: no content dispatcher is configured");
        sendFail(name, type);
        return false;
    }
    QUrl lookup(base);
    // The base keeps its scheme, host and port; its path becomes /paths.json and its query
    // key=<the key>.
    lookup.setPath(QStringLiteral("/paths.json"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("key"), key);
    lookup.setQuery(query);

    // Marks the key busy until the reply, covering the time before startDownload creates its
    // record.
    m_lookingUp.insert(key);
    DataFetchManager::fetchDataFromURL(lookup, this, [this, name, key, type](std::optional<QVariantMap> result) {
        // Cleared first, so a failed lookup lets the same key be tried again.
        m_lookingUp.remove(key);
        if (result)
            startDownload(*result, name, key, type);
        else
            sendFail(name, type);
    });
    return true;
}

void LXSourceDownloadManager::startDownload(const QVariantMap& lookup, const QString& name, const QString& key,
                                            int type)
{
    // StrictMode refuses a malformed address instead of repairing it; a missing "url" gives an
    // empty URL and fails.
    const QUrl url(lookup.value(QStringLiteral("url")).toString(), QUrl::StrictMode);
    if (url.isEmpty() || !url.isValid()) {
        sendFail(name, type);
        return;
    }
    // The archive and its unpacked folder live in a fresh private folder that goes away with the record.
    auto folder = std::make_shared<QTemporaryDir>(QDir(AppPaths::temporaryDir()).filePath(ScratchName::pattern(QStringLiteral("ContentPack"))));
    // No record has been written yet, so this failure goes through sendFail and leaves nothing to
    // clean up.
    if (!folder->isValid()) {
        sendFail(name, type);
        return;
    }
    // Named after the key: key abc gives abc.zip inside the new folder, which install later
    // unpacks beside it as abc.
    const QString path = folder->filePath(key + QStringLiteral(".zip"));
    // These calls create the key's record, from which the request callbacks recognise the
    // download; finish removes both the record and the folder.
    m_workFolders.insert(key, folder);
    setSourceType(type, key);
    setPath(path, key);
    setProductName(name, key);
    DataFetchManager::downloadSourceFromURL(url, key, path, this);
}

bool LXSourceDownloadManager::install(const QString& archivePath, int type, const QString& productName)
{
    // Without a library nothing can take the files, so the install fails before unpacking.
    if (!m_library)
        return false;
    const QFileInfo archive(archivePath);
    // Only the last suffix is dropped: .../abc.zip unpacks into .../abc, and a.b.zip into a.b.
    const QString folder = QDir(archive.path()).filePath(archive.completeBaseName());
    SafeZipExtractor extractor;
    if (!extractor.extract(archivePath, folder)) {
        qWarning("LXSourceDownloadManager: %s", qUtf8Printable(extractor.errorString()));
        return false;
    }
    // Only the top level is offered: a folder is handed over whole and moves away, so what lies inside it
    // must not be offered again as a poster or as another folder.
    bool handedOver = false;
    // Sorted by name, so the library receives the entries in a fixed order.
    const QFileInfoList items = QDir(folder).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& item : items) {
        // In an images pack each top-level folder becomes the product's images and the product is
        // registered locally; any other type hands its folders over as thumbnails.
        if (item.isDir() && type == PackSourceTypeStampImages) {
            m_library->restoreImages(item.filePath(), productName);
            m_library->addStampToLocal(productName);
        } else if (item.isDir()) {
            m_library->restoreThumbnails(item.filePath(), productName);
        } else if (type == PackSourceTypeStampThumbnail && isPosterImage(item)) {
            m_library->restorePosterImage(item.filePath(), productName);
        } else {
            continue;
        }
        handedOver = true;
    }
    if (!handedOver)
        qWarning("LXSourceDownloadManager: the pack holds nothing to install");
    // False when nothing was handed over, for example a pack of text files only; finish reports
    // that as a failure.
    return handedOver;
}

QVariantMap LXSourceDownloadManager::taskInfo() const
{
    QVariantMap all;
    for (auto it = m_taskInfo.cbegin(); it != m_taskInfo.cend(); ++it)
        all.insert(it.key(), it.value());
    return all;
}

QVariantMap LXSourceDownloadManager::taskInfoForSourceName(const QString& key) const
{
    return m_taskInfo.value(key);
}

// An empty key is ignored; std::nullopt removes the record, and a map replaces it whole rather
// than merging fields.
void LXSourceDownloadManager::setTaskInfo(const std::optional<QVariantMap>& info, const QString& key)
{
    if (key.isEmpty())
        return;
    if (info)
        m_taskInfo.insert(key, *info);
    else
        m_taskInfo.remove(key);
}

void LXSourceDownloadManager::setPath(const QString& path, const QString& key)
{
    setRecordValue(text(kPathKey), path, key);
}

QString LXSourceDownloadManager::pathForSourceName(const QString& key) const
{
    return m_taskInfo.value(key).value(text(kPathKey)).toString();
}

void LXSourceDownloadManager::setProductName(const QString& name, const QString& key)
{
    setRecordValue(text(kProductNameKey), name, key);
}

QString LXSourceDownloadManager::productNameForSourceName(const QString& key) const
{
    return m_taskInfo.value(key).value(text(kProductNameKey)).toString();
}

void LXSourceDownloadManager::setSourceType(int type, const QString& key)
{
    setRecordValue(text(kSourceTypeKey), type, key);
}

int LXSourceDownloadManager::sourceTypeForSourceName(const QString& key) const
{
    return m_taskInfo.value(key).value(text(kSourceTypeKey)).toInt();
}

void LXSourceDownloadManager::setMaxSize(double size, const QString& key)
{
    setRecordValue(text(kMaxSizeKey), size, key);
}

void LXSourceDownloadManager::setDownloadSize(double size, const QString& key)
{
    setRecordValue(text(kDownloadSizeKey), size, key);
}

void LXSourceDownloadManager::addDownloadSize(double size, const QString& key)
{
    // A missing total reads as 0.0, so calls of 300 and then 200 leave 500.
    setDownloadSize(m_taskInfo.value(key).value(text(kDownloadSizeKey)).toDouble() + size, key);
}

float LXSourceDownloadManager::progressForSourceName(const QString& key) const
{
    const QVariantMap record = m_taskInfo.value(key);
    const double maxSize = record.value(text(kMaxSizeKey)).toDouble();
    const double downloaded = record.value(text(kDownloadSizeKey)).toDouble();
    // A fraction from 0 to 1: 50 of 200 bytes gives 0.25; a total of 0, or more bytes than the
    // total, gives 0.
    return maxSize > 0 && maxSize >= downloaded ? static_cast<float>(downloaded / maxSize) : 0.0f;
}

bool LXSourceDownloadManager::isDownloadForSourceName(const QString& key) const
{
    return m_taskInfo.contains(key);
}

void LXSourceDownloadManager::requestDidReceiveResponseHeaders(SourceHttpRequest* request)
{
    const QString key = request->sourceName();
    if (!isDownloadForSourceName(key))
        return;
    // A negative content length is stored as 0, which keeps this download's progress at 0.
    setMaxSize(static_cast<double>(std::max<qint64>(0, request->contentLength())), key);
    progressChanged(key);
}

void LXSourceDownloadManager::requestIncrementDownloadSizeBy(SourceHttpRequest* request, qint64 amount)
{
    const QString key = request->sourceName();
    if (!isDownloadForSourceName(key))
        return;
    // Replaces the total with `amount` rather than adding to it.
    setMaxSize(static_cast<double>(amount), key);
    progressChanged(key);
}

void LXSourceDownloadManager::requestDidReceiveBytes(SourceHttpRequest* request, qint64 count)
{
    const QString key = request->sourceName();
    if (!isDownloadForSourceName(key))
        return;
    addDownloadSize(static_cast<double>(count), key);
    progressChanged(key);
}

void LXSourceDownloadManager::requestFinished(SourceHttpRequest* request)
{
    const QString key = request->sourceName();
    // A request whose key has no record, such as one already finished, is ignored, so a late
    // callback cannot finish it twice.
    if (!isDownloadForSourceName(key))
        return;
    const int status = request->responseStatusCode();
    // Any status outside 200 to 299, such as 404, counts as a failed request even though the
    // transfer completed.
    if (status < 200 || status > 299) {
        requestFailed(request);
        return;
    }
    // The path, type and product name are read back here, before finish deletes the record.
    finish(key, install(pathForSourceName(key), sourceTypeForSourceName(key), productNameForSourceName(key)));
}

void LXSourceDownloadManager::requestFailed(SourceHttpRequest* request)
{
    const QString key = request->sourceName();
    if (!isDownloadForSourceName(key))
        return;
    // Logs the request's error text, or its status code when the text is empty.
    qWarning("LXSourceDownloadManager: the download of \"%s\" failed: %s", qUtf8Printable(key),
             qUtf8Printable(request->errorString().isEmpty() ? QStringLiteral("status %1").arg(request->responseStatusCode())
                                                             : request->errorString()));
    finish(key, false);
}

void LXSourceDownloadManager::setRecordValue(const QString& field, const QVariant& value, const QString& key)
{
    // operator[] creates the record when the key has none, so the first setter starts it.
    if (!key.isEmpty())
        m_taskInfo[key].insert(field, value);
}

void LXSourceDownloadManager::progressChanged(const QString& key)
{
    if (m_delegate)
        m_delegate->lxSourceDownloadManagerProgressChanged(this, productNameForSourceName(key), sourceTypeForSourceName(key));
}

void LXSourceDownloadManager::finish(const QString& key, bool installed)
{
    // Read before the record goes, because the delegate is told only after the cleanup.
    const QString name = productNameForSourceName(key);
    const int type = sourceTypeForSourceName(key);
    // Dropping this shared pointer destroys the QTemporaryDir when no other owner holds it, which
    // removes the archive and whatever is left of the unpacked files.
    m_workFolders.remove(key);
    setTaskInfo(std::nullopt, key);
    if (!m_delegate)
        return;
    if (installed)
        m_delegate->lxSourceDownloadFinished(name, type);
    else
        m_delegate->lxSourceDownloadFail(name, type);
}

void LXSourceDownloadManager::sendFail(const QString& name, int type)
{
    // Always from the event loop, so that a caller never hears of a failure before its call returns.
    QTimer::singleShot(0, this, [this, name, type] {
        // The timer has this manager as its context, so it does not run once the manager is
        // destroyed; the delegate is looked up when it runs, not when queued.
        if (m_delegate)
            m_delegate->lxSourceDownloadFail(name, type);
    });
}
