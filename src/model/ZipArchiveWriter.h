#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// libzip's archive handle (zip_t), so that the users of this class need not see libzip's header.
struct zip;

// Writes a ZIP archive through libzip: entries deflated at the default level and, with a password, encrypted
// with traditional PKWARE encryption, each dated with its file's modification time. libzip writes the whole
// archive when commit() runs, into a hidden sibling of the target; only once that is complete and on disk is
// it renamed over the target, so an interrupted or failed save leaves the earlier file as it was.
class ZipArchiveWriter {
public:
    // An empty password writes unencrypted entries.
    ZipArchiveWriter(QString targetPath, QByteArray password);
    ~ZipArchiveWriter();
    ZipArchiveWriter(const ZipArchiveWriter&) = delete;
    ZipArchiveWriter& operator=(const ZipArchiveWriter&) = delete;

    // Starts the archive; false when it cannot be created beside the target.
    bool open();

    // Adds the file's whole data under `entryName` ("/"-separated, stored as UTF-8). The data is read by
    // commit(). A file that cannot be read now is left out and answers false; the archive stays usable for
    // further entries.
    bool addFile(const QString& filePath, const QString& entryName);

    // Adds every regular file below `folder`, at any depth and in name order, that `accept` takes (given the
    // path relative to the folder), under that relative path. Symbolic links are never followed or added.
    // True when every accepted file went in (also when there was none).
    bool addFolder(const QString& folder, const std::function<bool(const QString& relativePath)>& accept);

    // Writes the archive and renames it over the target. False, with the target untouched, when any byte
    // of it cannot be written (a full disk among the causes), an entry's file cannot be read whole, or the
    // rename fails.
    bool commit();

    QStringList entryNames() const { return m_entryNames; }
    QString errorString() const { return m_error; }

private:
    bool fail(const QString& message);
    bool failWithArchiveError(const QString& what);
    bool writeEmptyArchive();
    bool moveIntoPlace();

    QString m_targetPath;
    QByteArray m_password;
    QString m_stagingPath;
    struct zip* m_zip = nullptr;
    QStringList m_entryNames;
    QString m_error;
};
