#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class AtomicFile;

// Writes a ZIP archive: PNG entries stored (a PNG is deflated already: deflating it again saves about 2%
// for most of the time a save takes), every other entry deflated at zlib's default level, and with a
// password every entry encrypted with traditional PKWARE encryption; each entry is dated with its file's
// modification time and keeps its file's mode. The entries are read, compressed and encrypted on several
// threads at once and written in order as they come; the archive goes to a temporary sibling that is
// renamed over the target only once every byte of it is on disk, so an interrupted or failed save leaves
// the earlier file as it was. The archive is a plain ZIP (no ZIP64): more than 65,535 entries or 4 GiB
// fail the save.
class ZipArchiveWriter {
public:
    // How much of the archive is written, from 0 to 1; called on the thread that commits.
    using Progress = std::function<void(double fraction)>;

    // An empty password writes unencrypted entries.
    ZipArchiveWriter(QString targetPath, QByteArray password);
    ~ZipArchiveWriter();
    ZipArchiveWriter(const ZipArchiveWriter&) = delete;
    ZipArchiveWriter& operator=(const ZipArchiveWriter&) = delete;

    // Starts the archive; false when it cannot be created beside the target.
    bool open();

    // Adds the file's whole data under `entryName` ("/"-separated, stored as UTF-8). The data is read by
    // commit(). Only a regular file is taken, never a link or what one names (the writer packs the program's
    // own folders). A file that cannot be read now is left out and answers false; the archive stays usable for
    // further entries.
    bool addFile(const QString& filePath, const QString& entryName);

    // Adds every regular file below `folder`, at any depth and in name order, that `accept` takes (given the
    // path relative to the folder), under that relative path. Symbolic links are never followed or added.
    // True when every accepted file went in (also when there was none).
    bool addFolder(const QString& folder, const std::function<bool(const QString& relativePath)>& accept);

    void setProgress(Progress progress) { m_progress = std::move(progress); }

    // Writes the archive and renames it over the target. False, with the target untouched, when any byte
    // of it cannot be written (a full disk among the causes), an entry's file cannot be read whole, or the
    // rename fails.
    bool commit();

    QStringList entryNames() const { return m_entryNames; }
    QString errorString() const { return m_error; }

private:
    struct Entry {
        QString filePath;
        QByteArray name;  // UTF-8
        QDateTime modified;
        quint32 mode = 0;
    };
    struct Packed;

    std::optional<Packed> pack(const Entry& entry, QString* error) const;
    bool writeAll();
    bool fail(const QString& message);

    QString m_targetPath;
    QByteArray m_password;
    std::unique_ptr<AtomicFile> m_file;
    QList<Entry> m_entries;
    QStringList m_entryNames;
    QString m_error;
    Progress m_progress;
};
