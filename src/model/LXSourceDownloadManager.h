#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class LXSourceDownloadDelegate;
class QTemporaryDir;
class SourceHttpRequest;
class StampPackLibrary;

// The kinds of content pack.
enum PackSourceType {
    PackSourceTypeStampThumbnail = 1,  // a stamp's poster image and its thumbnails
    PackSourceTypeStampImages = 2,     // a stamp's images
};

// Installs downloadable content packs into the stamp library: looks the pack's address up at the content
// dispatcher, downloads the archive into a private temporary folder with progress, unpacks it with the
// safe extractor and hands the pieces to the stamp library. Lives and reports on the main thread.
class LXSourceDownloadManager : public QObject {
    Q_OBJECT
public:
    // The setting that holds the dispatcher's base address (HTTPS).
    static constexpr const char* kDispatcherUrlSetting = "ContentDispatcherURL";

    // Task record keys.
    static constexpr const char* kSourceTypeKey = "SourceType";
    static constexpr const char* kPathKey = "Path";
    static constexpr const char* kProductNameKey = "ProductName";
    static constexpr const char* kMaxSizeKey = "MaxSize";
    static constexpr const char* kDownloadSizeKey = "DownloadSize";

    explicit LXSourceDownloadManager(QObject* parent = nullptr);
    ~LXSourceDownloadManager() override;

    static bool isValidPackKey(const QString& key);

    LXSourceDownloadDelegate* delegate() const { return m_delegate; }
    void setDelegate(LXSourceDownloadDelegate* delegate) { m_delegate = delegate; }
    StampPackLibrary* stampLibrary() const { return m_library; }
    void setStampLibrary(StampPackLibrary* library) { m_library = library; }

    // Starts installing the pack `key` for the stamp `name`. False, with nothing started, for a type other
    // than 1 and 2, for a key already being installed, and (after a failure message) for a key that is
    // not 1 to 64 letters, digits, "-" or "_".
    bool downloadSource(const QString& name, const QString& key, int type);
    bool downloadStampThumbnail(const QString& name, const QString& key);
    bool downloadStampImages(const QString& name, const QString& key);
    // The same with {"Name": stamp name, "Key": pack key}.
    bool ansyDownloadStampThumbnail(const QVariantMap& arguments);
    bool ansyDownloadStampImages(const QVariantMap& arguments);

    // Task records. Reading never creates a record; the setters create one when the key has none.
    QVariantMap taskInfo() const;
    QVariantMap taskInfoForSourceName(const QString& key) const;
    // Stores the record; an empty optional removes the key's record.
    void setTaskInfo(const std::optional<QVariantMap>& info, const QString& key);
    void setPath(const QString& path, const QString& key);
    QString pathForSourceName(const QString& key) const;
    void setProductName(const QString& name, const QString& key);
    QString productNameForSourceName(const QString& key) const;
    void setSourceType(int type, const QString& key);
    int sourceTypeForSourceName(const QString& key) const;
    void setMaxSize(double size, const QString& key);
    void setDownloadSize(double size, const QString& key);
    void addDownloadSize(double size, const QString& key);
    // DownloadSize / MaxSize when MaxSize > 0 and not below DownloadSize; 0 otherwise.
    float progressForSourceName(const QString& key) const;
    bool isDownloadForSourceName(const QString& key) const;

    // Answers to the download's callbacks; a request whose key has no record any more is ignored.
    void requestDidReceiveResponseHeaders(SourceHttpRequest* request);
    void requestIncrementDownloadSizeBy(SourceHttpRequest* request, qint64 amount);
    void requestDidReceiveBytes(SourceHttpRequest* request, qint64 count);
    void requestFinished(SourceHttpRequest* request);
    void requestFailed(SourceHttpRequest* request);

private:
    bool lookUpAndStart(const QVariantMap& arguments, int type);
    void startDownload(const QVariantMap& lookup, const QString& name, const QString& key, int type);
    bool install(const QString& archivePath, int type, const QString& productName);
    void setRecordValue(const QString& field, const QVariant& value, const QString& key);
    void progressChanged(const QString& key);
    void finish(const QString& key, bool installed);
    void sendFail(const QString& name, int type);

    LXSourceDownloadDelegate* m_delegate = nullptr;
    StampPackLibrary* m_library = nullptr;
    QHash<QString, QVariantMap> m_taskInfo;
    QSet<QString> m_lookingUp;
    QHash<QString, std::shared_ptr<QTemporaryDir>> m_workFolders;
};
