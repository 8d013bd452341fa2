#include "editor/ImportPathList.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

const QStringList& ImportPathList::acceptedExtensions()
{
    static const QStringList extensions = {
        QStringLiteral("png"), QStringLiteral("PNG"), QStringLiteral("JPEG"), QStringLiteral("jpeg"),
        QStringLiteral("JPG"), QStringLiteral("jpg"), QStringLiteral("TIFF"), QStringLiteral("tiff"),
    };
    return extensions;
}

bool ImportPathList::isAcceptedPath(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A name that only starts with a dot has no extension.
    if (dot <= 0)
        return false;
    return acceptedExtensions().contains(name.mid(dot + 1), Qt::CaseSensitive);
}

bool ImportPathList::importPathComparator(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

QStringList ImportPathList::picturePaths(const QStringList& chosen)
{
    QStringList paths;
    for (const QString& path : chosen) {
        const QFileInfo info(path);
        if (!info.isDir()) {
            if (isAcceptedPath(path))
                paths.append(path);
            continue;
        }
        const QDir folder(path);
        // Entries that only look like pictures (a FIFO, a device, a dangling link) are taken too: the import
        // refuses them by name, without waiting on them.
        const QDir::Filters entries = QDir::Files | QDir::System | QDir::NoDotAndDotDot;
        for (const QString& entry : folder.entryList(entries, QDir::Unsorted)) {
            if (isAcceptedPath(entry))
                paths.append(folder.filePath(entry));
        }
    }
    std::sort(paths.begin(), paths.end(), importPathComparator);
    return paths;
}
