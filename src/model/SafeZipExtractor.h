#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <utility>

class QFile;

// libzip's archive and source handles (zip_t, zip_source_t), so that the users of this class need not see
// libzip's header.
struct zip;
struct zip_source;

// The one extractor for every archive that comes from outside: project files, content packs, background
// archives. libzip reads the archive, decrypts and inflates; the rules are ours. Entry names are read with
// "\\" as "/"; absolute names, drive prefixes, ".." components and symbolic links are refused, as are
// archives with too many entries or too much data, whatever their headers claim. Entries are unpacked into
// a temporary sibling of the destination and move into place only when every one of them came out whole
// (CRC checked), so a damaged archive or a wrong password changes no existing file.
class SafeZipExtractor {
public:
    struct Limits {
        qint64 maxEntries = 100000;
        qint64 maxTotalBytes = qint64(4) << 30;
        // No picture of the program comes near it: a 1280 x 960 PNG stays below 5 MiB even stored.
        qint64 maxImageEntryBytes = qint64(16) << 20;
    };

    // Keys of the settings that override the limits; a missing or non-positive value keeps the default.
    static constexpr const char* kMaxEntriesSetting = "ZipMaxEntryCount";
    static constexpr const char* kMaxTotalBytesSetting = "ZipMaxUnpackedBytes";
    static constexpr const char* kMaxImageEntryBytesSetting = "ZipMaxImageEntryBytes";

    // Limits from the settings. `password` is used for encrypted entries only.
    explicit SafeZipExtractor(QByteArray password = {});

    void setLimits(const Limits& limits) { m_limits = limits; }
    Limits limits() const { return m_limits; }

    // Looks at the unpacked entries (a folder of their own) before anything moves into place: a caller
    // that knows what the archive must hold refuses it here, and the destination stays as it was. False
    // with a message in *error refuses.
    using Check = std::function<bool(const QString& unpackedFolder, QString* error)>;
    void setCheck(Check check) { m_check = std::move(check); }
    // Entries (by their "/"-separated path) that the filter does not take are skipped unread, folders too.
    using EntryFilter = std::function<bool(const QString& relativePath)>;
    void setEntryFilter(EntryFilter filter) { m_entryFilter = std::move(filter); }

    // Unpacks every entry into `destination` (created when missing). Existing files of the same names are
    // replaced and other files stay; the folders made get the mode of any folder the user creates. False,
    // with nothing in `destination` changed, on any failure. Only a regular file is opened: a FIFO or a
    // device would block for ever.
    bool extract(const QString& archivePath, const QString& destination);
    // The same for an archive held in memory.
    bool extractData(const QByteArray& archive, const QString& destination);

    QString errorString() const { return m_error; }

    // Removes the temporary folders that extractions into `folder` left when the program was killed while
    // they ran; for a start of the program, before any extraction.
    static void removeLeftovers(const QString& folder);

private:
    // Takes the source over, whatever the outcome.
    bool extractSource(struct zip_source* source, const QString& destination);
    bool unpackAll(struct zip* archive, const QString& folder);
    bool unpackEntry(struct zip* archive, quint64 index, const QString& folder, qint64& totalBytes);
    bool copyEntryData(struct zip* archive, quint64 index, qint64 declaredSize, bool encrypted, const QString& name,
                       QFile& out, qint64& totalBytes);
    bool passesCheck(const QString& unpacked);
    bool moveIntoPlace(const QString& unpacked, const QString& destination);
    bool fail(const QString& message);

    QByteArray m_password;
    Limits m_limits;
    Check m_check;
    EntryFilter m_entryFilter;
    QString m_error;
};
