#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

#include <sys/types.h>

// The decoded layers that the last store composed into its page snapshot, so that the next stroke on the
// same page composes its snapshot without reading and decoding them again. Whatever else writes a layer
// file (undo, redo, a page-list change, an opened project file) replaces it, so every use first checks that
// the file is still the one decoded (same inode, size and change time); a changed or missing file is read
// again. Used from one thread at a time.
class LayImageCache {
public:
    // The picture in the file, as ImageData reads it; null when it cannot be read.
    QImage imageOfFile(const QString& path);
    // Forgets every picture but those of these files.
    void keepOnly(const QStringList& paths);

private:
    struct FileIdentity {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        qint64 changedSeconds = 0;
        qint64 changedNanoseconds = 0;
        bool operator==(const FileIdentity&) const = default;
    };
    struct Entry {
        FileIdentity identity;
        QImage image;
    };
    static std::optional<FileIdentity> identityOf(const QString& path);

    QHash<QString, Entry> m_entries;
};
