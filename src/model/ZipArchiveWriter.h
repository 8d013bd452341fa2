#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <zip.h>

#include <functional>
#include <memory>

class QDateTime;
class QFile;
class AtomicFile;

// Writes a ZIP archive whose entries are deflated at the default level and, with a password, encrypted with
// traditional PKWARE encryption. Each entry's date field holds its file's modification time as ZipDate
// describes. The archive is written to a temporary sibling of the target and renamed over it only by a
// successful commit(), so an interrupted or failed save leaves the earlier file as it was.
class ZipArchiveWriter {
public:
    // An empty password writes unencrypted entries.
    ZipArchiveWriter(QString targetPath, QByteArray password);
    ~ZipArchiveWriter();
    ZipArchiveWriter(const ZipArchiveWriter&) = delete;
    ZipArchiveWriter& operator=(const ZipArchiveWriter&) = delete;

    // Starts the temporary archive; false when it cannot be created.
    bool open();

    // Adds the file's whole data under `entryName` ("/"-separated, stored as UTF-8). A file that cannot be
    // read is left out and answers false; the archive stays usable for further entries.
    bool addFile(const QString& filePath, const QString& entryName);

    // Adds every regular file below `folder`, at any depth and in name order, that `accept` takes (given the
    // path relative to the folder), under that relative path. Symbolic links are never followed or added.
    // True when every accepted file went in (also when there was none).
    bool addFolder(const QString& folder, const std::function<bool(const QString& relativePath)>& accept);

    // Closes the archive and renames it over the target. False, with the target untouched, when closing or
    // renaming fails or an entry was left half-written.
    bool commit();

    QStringList entryNames() const { return m_entryNames; }
    QString errorString() const { return m_error; }

private:
    bool fail(const QString& message);
    bool writeEntry(QFile& file, const QString& entryName, const QDateTime& modified);

    QString m_targetPath;
    QByteArray m_password;
    std::unique_ptr<AtomicFile> m_file;
    zlib_filefunc64_def m_io{};
    zipFile m_zip = nullptr;
    bool m_damaged = false;
    QStringList m_entryNames;
    QString m_error;
};
