#include "model/UnreadablePictures.h"

#include "model/ImageData.h"
#include "model/ProjectDataModel.h"

#include <QFileInfo>
#include <QSet>
#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>
#include <atomic>

namespace {

// A decoded picture may take up to Qt's allocation limit; so many at once at most.
constexpr int kCheckThreads = 4;

}  // namespace

UnreadablePictures::Drawn UnreadablePictures::drawnBy(const ProjectDataModel& project)
{
    Drawn drawn;
    for (const bool mark : {false, true}) {
        const qint64 count = mark ? project.temporaryCount() : project.imageCount();
        for (qint64 page = 1; page <= count; ++page) {
            Drawn::Page each{mark, page, {}};
            for (qint64 position = 1; position <= project.frameLayCount(); ++position) {
                if (const QString path = project.layFullPathAtPage(page, mark, position); !path.isEmpty())
                    each.files.append(path);
            }
            drawn.pages.append(each);
        }
    }
    drawn.background = project.backgroundFullPath();
    return drawn;
}

UnreadablePictures UnreadablePictures::of(const Drawn& drawn)
{
    return *of(drawn, [] { return false; });
}

std::optional<UnreadablePictures> UnreadablePictures::of(const Drawn& drawn, const Stop& stop, const Check& readable)
{
    // Each file once, in the order first met.
    QStringList files;
    QSet<QString> seen;
    const auto note = [&seen, &files](const QString& path) {
        if (path.isEmpty() || seen.contains(path))
            return;
        seen.insert(path);
        if (QFileInfo(path).isFile())
            files.append(path);
    };
    for (const Drawn::Page& page : drawn.pages) {
        for (const QString& path : page.files)
            note(path);
    }
    note(drawn.background);

    QThreadPool pool;
    pool.setMaxThreadCount(std::min(kCheckThreads, std::max(1, QThread::idealThreadCount())));
    std::atomic<bool> stopped{false};
    // Each picture asks first: stopped, the pictures still to try are passed over, and only those being
    // decoded are finished.
    const QList<bool> reads = QtConcurrent::blockingMapped(&pool, files, [&](const QString& path) {
        if (stopped.load() || (stop && stop())) {
            stopped = true;
            return true;
        }
        // The background is a library's picture, not one a page draws: it is held only to the limit of any.
        const bool read = readable                      ? readable(path)
                          : path == drawn.background ? ImageData::isReadableFile(path)
                                                     : ImageData::isReadablePagePicture(path);
        return read || !QFileInfo(path).isFile();
    });
    if (stopped.load())
        return std::nullopt;
    QSet<QString> unreadable;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (!reads.at(i))
            unreadable.insert(files.at(i));
    }

    UnreadablePictures found;
    if (unreadable.isEmpty())
        return found;
    for (const Drawn::Page& page : drawn.pages) {
        const bool blank = std::any_of(page.files.cbegin(), page.files.cend(),
                                       [&unreadable](const QString& path) { return unreadable.contains(path); });
        if (blank)
            (page.mark ? found.marks : found.pages).append(page.page);
    }
    found.background = unreadable.contains(drawn.background);
    return found;
}
