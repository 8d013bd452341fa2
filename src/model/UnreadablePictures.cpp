#include "model/UnreadablePictures.h"

#include "model/ImageData.h"
#include "model/ProjectDataModel.h"

#include <QFileInfo>
#include <QSet>
#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>

namespace {

// A decoded picture may take up to Qt's allocation limit; so many at once at most.
constexpr int kCheckThreads = 4;

}  // namespace

UnreadablePictures UnreadablePictures::of(const ProjectDataModel& project)
{
    // Each page's files, and each file once, in the order first met.
    struct PageFiles {
        bool mark = false;
        qint64 page = 0;
        QStringList files;
    };
    QList<PageFiles> pages;
    QStringList files;
    QSet<QString> seen;
    const auto note = [&seen, &files](const QString& path) {
        if (path.isEmpty() || seen.contains(path))
            return;
        seen.insert(path);
        if (QFileInfo(path).isFile())
            files.append(path);
    };
    for (const bool mark : {false, true}) {
        const qint64 count = mark ? project.temporaryCount() : project.imageCount();
        for (qint64 page = 1; page <= count; ++page) {
            PageFiles each{mark, page, {}};
            for (qint64 position = 1; position <= project.frameLayCount(); ++position) {
                const QString path = project.layFullPathAtPage(page, mark, position);
                note(path);
                each.files.append(path);
            }
            pages.append(each);
        }
    }
    const QString background = project.backgroundFullPath();
    note(background);

    QThreadPool pool;
    pool.setMaxThreadCount(std::min(kCheckThreads, std::max(1, QThread::idealThreadCount())));
    const QList<bool> readable =
        QtConcurrent::blockingMapped(&pool, files, [](const QString& path) { return ImageData::isReadableFile(path); });
    QSet<QString> unreadable;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (!readable.at(i))
            unreadable.insert(files.at(i));
    }

    UnreadablePictures found;
    if (unreadable.isEmpty())
        return found;
    for (const PageFiles& page : std::as_const(pages)) {
        const bool blank = std::any_of(page.files.cbegin(), page.files.cend(),
                                       [&unreadable](const QString& path) { return unreadable.contains(path); });
        if (blank)
            (page.mark ? found.marks : found.pages).append(page.page);
    }
    found.background = unreadable.contains(background);
    return found;
}
