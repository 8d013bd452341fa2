#pragma once

#include "model/ArchiveEntryBounds.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QFile;

// libzip's archive handle (zip_t), so that the users of this class need not see libzip's header.
struct zip;

// The one extractor for every archive that comes from outside: project files, content packs, background
// archives. libzip reads the archive's directory and inflates; stored entries under traditional PKWARE
// encryption (the pictures of the program's own project files) are decrypted here, faster than libzip
// does it, and any other encryption by libzip. The rules are ours. Entry names are read with "\\" as "/";
// absolute names, drive prefixes, ".." components and symbolic links are refused, as are archives with
// too many entries or too much data, whatever their headers claim: the whole directory is checked before
// any data is read, every entry held to what its kind can be (ArchiveEntryBounds) and the whole to the room
// left on the disk. The entries' data is then unpacked on several threads at once into a temporary sibling
// of the destination, and moves into place only when every entry came out whole (CRC checked), so a damaged
// archive or a wrong password changes no existing file.
class SafeZipExtractor {
public:
    struct Limits {
        qint64 maxEntries = 100000;
        qint64 maxTotalBytes = qint64(4) << 30;
        qint64 maxImageEntryBytes = ArchiveEntryBounds::kPictureBytes;
        qint64 maxSoundEntryBytes = ArchiveEntryBounds::kSoundBytes;
        qint64 maxPropertyListEntryBytes = ArchiveEntryBounds::kPropertyListBytes;
        qint64 maxOtherEntryBytes = ArchiveEntryBounds::kOtherBytes;

        qint64 maxEntryBytes(ArchiveEntryBounds::Kind kind) const;
    };
    // The room left on a disk: the bytes an ordinary user may still fill, and the size of the blocks a file
    // takes them in.
    struct DiskRoom {
        qint64 freeBytes = 0;
        qint64 blockSize = 1;
    };
    // Where the room on the disk of a folder is read: the file system's own answer unless a test gives
    // another. Empty when it cannot be told, and then nothing is refused for want of room.
    using RoomOf = std::function<std::optional<DiskRoom>(const QString& folder)>;

    // Keys of the settings that override the limits; a missing or non-positive value keeps the default.
    static constexpr const char* kMaxEntriesSetting = "ZipMaxEntryCount";
    static constexpr const char* kMaxTotalBytesSetting = "ZipMaxUnpackedBytes";
    static constexpr const char* kMaxImageEntryBytesSetting = "ZipMaxImageEntryBytes";

    // Limits from the settings. `password` is used for encrypted entries only.
    explicit SafeZipExtractor(QByteArray password = {});

    // Where an entry of this name is unpacked, below the destination: "/"-separated and free of "." parts;
    // empty when the name could reach outside the destination, and then the archive is refused.
    static std::optional<QString> relativePathOf(const QString& entryName);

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
    // Entries wanted before the others, so that a caller can show something of the archive while the rest
    // is unpacked. Asked with the unpacked folder before the other entries' data is read, it names entries
    // by their "/"-separated path (names of no entry, or of one already out, are passed over); once those
    // are out it is asked again, and so on, until it names none. Runs on the unpacking thread; what it
    // reads of the folder is not yet checked as a whole.
    using Lead = std::function<QStringList(const QString& unpackedFolder)>;
    void setLead(Lead lead) { m_lead = std::move(lead); }
    // How much of the archive is unpacked, from 0 to 1; called on the unpacking threads, in any order.
    using Progress = std::function<void(double fraction)>;
    void setProgress(Progress progress) { m_progress = std::move(progress); }
    // Asked before each entry's data is unpacked, on the unpacking threads: true stops the unpacking, which
    // then fails as any other and leaves the destination as it was (the reading is no longer wanted).
    using Stop = std::function<bool()>;
    void setStop(Stop stop) { m_stop = std::move(stop); }
    void setRoomOf(RoomOf roomOf) { m_roomOf = std::move(roomOf); }

    // Unpacks every entry into `destination` (created when missing). Existing files of the same names are
    // replaced and other files stay; the folders made get the mode of any folder the user creates. False,
    // with nothing in `destination` changed, on any failure. Only a regular file is opened: a FIFO or a
    // device would block for ever.
    bool extract(const QString& archivePath, const QString& destination);
    // The same for an archive held in memory.
    bool extractData(const QByteArray& archive, const QString& destination);

    QString errorString() const { return m_error; }

private:
    // A file entry whose name, kind and size passed the rules, waiting for its data to be unpacked.
    struct Planned {
        quint64 index = 0;
        QString name;      // as the archive has it, for messages
        QString relative;  // its path below the unpacked folder
        qint64 size = 0;
        qint64 compressedSize = 0;
        quint32 crc = 0;
        bool encrypted = false;
        bool stored = false;
        std::optional<qint64> mtime;
    };
    // Another handle on the same archive, for one more unpacking thread; null on failure.
    using Reopen = std::function<struct zip*()>;
    using Archive = std::unique_ptr<struct zip, void (*)(struct zip*)>;

    // Takes the archive over, whatever the outcome.
    bool extractArchive(struct zip* archive, const Reopen& reopen, const QString& destination);
    bool unpackAll(Archive& archive, const Reopen& reopen, const QString& folder);
    // Checks one entry of the directory: a file entry comes back in `planned`, a folder is made at once.
    bool planEntry(struct zip* archive, quint64 index, const QString& folder, qint64& declaredBytes,
                   std::optional<Planned>& planned);
    // The planned entries fit in the room left on the disk that holds `folder`.
    bool fitsOnDisk(const std::vector<Planned>& plan, const QString& folder);
    // Unpacks the planned entries at `which`, on as many threads as help; `done` counts the entries out.
    bool unpackFiles(Archive& archive, const Reopen& reopen, const QString& folder, const std::vector<Planned>& plan,
                     const std::vector<size_t>& which, std::atomic<size_t>& done);
    bool unpackFile(struct zip* archive, const Planned& entry, const QString& folder, QString* error) const;
    bool copyEntryData(struct zip* archive, const Planned& entry, QFile& out, QString* error) const;
    // Stored entries under traditional encryption; nullopt when the entry's header does not fit the fast
    // way and libzip must read it.
    std::optional<bool> copyStoredEncrypted(struct zip* archive, const Planned& entry, QFile& out,
                                            QString* error) const;
    bool passesCheck(const QString& unpacked);
    bool moveIntoPlace(const QString& unpacked, const QString& destination);
    bool fail(const QString& message);

    QByteArray m_password;
    Limits m_limits;
    Check m_check;
    EntryFilter m_entryFilter;
    Lead m_lead;
    Progress m_progress;
    Stop m_stop;
    RoomOf m_roomOf;
    QString m_error;
};
