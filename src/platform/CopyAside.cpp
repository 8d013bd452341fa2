#include "platform/CopyAside.h"

#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>

std::optional<QString> CopyAside::keep(const QString& path, const QString& suffix)
{
    // A FIFO or a device in the file's place is not opened (its open might never end), and so is not kept.
    QString why;
    const std::optional<QByteArray> read = RegularFile::readAll(path, RegularFile::kAnySize, &why);
    if (!read) {
        qWarning("Cannot keep a copy of %s: %s", qUtf8Printable(path), qUtf8Printable(why));
        return std::nullopt;
    }
    const QByteArray& data = *read;
    for (int n = 0;; ++n) {
        const QString copy = path + suffix + (n == 0 ? QString() : QString::number(n));
        const QFileInfo taken(copy);
        if (taken.exists() || taken.isSymLink()) {
            if (taken.isFile() && !taken.isSymLink() && AtomicFile::holds(copy, data))
                return copy;
            continue;
        }
        if (!AtomicFile::write(copy, data))
            return std::nullopt;
        qWarning("A copy of %s is kept as %s", qUtf8Printable(path), qUtf8Printable(copy));
        return copy;
    }
}

std::optional<QString> CopyAside::moveAway(const QString& path, const QString& suffix)
{
    for (int n = 0;; ++n) {
        const QString aside = path + suffix + (n == 0 ? QString() : QString::number(n));
        const QFileInfo taken(aside);
        if (taken.exists() || taken.isSymLink())
            continue;
        // QFile never renames over an existing file: a name taken meanwhile tries the next one.
        QFile file(path);
        if (file.rename(aside)) {
            qWarning("%s is kept as %s", qUtf8Printable(path), qUtf8Printable(aside));
            return aside;
        }
        if (QFileInfo::exists(aside) && QFileInfo::exists(path))
            continue;
        qWarning("Cannot move %s aside: %s", qUtf8Printable(path), qUtf8Printable(file.errorString()));
        return std::nullopt;
    }
}
