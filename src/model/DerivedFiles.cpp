/*
 * Decides from modification times whether made files lag behind their pictures, with an empty time
 * meaning no regular file. For example, pictures {100, 300, none} and made {300, 250} give a
 * newest picture of 300; 250 < 300, so the result is stale. Equal times count as fresh.
 */
#include "model/DerivedFiles.h"

#include <QFile>

#include <algorithm>

#include <sys/stat.h>

bool DerivedFiles::stale(const QList<Time>& pictures, const QList<Time>& made)
{
    Time newest;
    for (const Time& picture : pictures) {
        if (picture && (!newest || *picture > *newest))
            newest = picture;
    }
    if (!newest)
        return false;
    // A missing made file counts as stale as soon as any picture exists.
    return std::any_of(made.cbegin(), made.cend(), [&newest](const Time& file) { return !file || *file < *newest; });
}

bool DerivedFiles::stale(const QStringList& pictures, const QStringList& made)
{
    const auto times = [](const QStringList& paths) {
        QList<Time> result;
        result.reserve(paths.size());
        for (const QString& path : paths)
            result.append(modified(path));
        return result;
    };
    return stale(times(pictures), times(made));
}

bool DerivedFiles::pictureFirst(Time incoming, Time inPlace)
{
    // An empty time (no file) is older than any.
    return incoming && (!inPlace || *incoming >= *inPlace);
}

DerivedFiles::Time DerivedFiles::modified(const QString& path)
{
    struct stat info {};
    // stat follows links and S_ISREG rejects folders, so a link to a regular file counts by its
    // target's time.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    // Seconds and nanoseconds combine into one count: 2 s and 5 ns give 2000000005.
    return qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}
