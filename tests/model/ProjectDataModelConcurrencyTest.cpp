/*
 * Checks that the model's read accessors can run on a second thread while the main thread edits
 * pages. A reader thread loops over every read call, on pages inside and outside the list, until
 * it is told to stop. Meanwhile the main thread takes 150 seeded random edit steps. The test then
 * needs at least one counted read pass and no broken project invariant.
 */
#include "ProjectInvariants.h"
#include "ProjectTestSupport.h"
#include "RandomPageEditor.h"

#include "model/ProjectDataModel.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Page loading, playback and the frame manager's refresh read the model from their own threads while the
// main thread edits. Every answer is a copy taken under the model's lock; the sanitizers see any access
// that is not.
TEST(ProjectConcurrency, ReadersOnAWorkerWhileTheMainThreadEdits)
{
    QTemporaryDir pictures;
    const QString picture = pictures.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(ProjectTestSupport::writePng(picture, ProjectTestSupport::filledImage(QSize(8, 6), Qt::magenta)));
    const auto model = ProjectTestSupport::projectWithPages(6);
    ASSERT_NE(model, nullptr);
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::thread reader([&] {
        while (!stop.load()) {
            const qint64 count = model->imageCount();
            // Pages 0 and count + 1 fall outside the list, and pages 1 and count sit at its ends;
            // count may already be stale by the time these calls run.
            for (qint64 page : {qint64(0), qint64(1), count, count + 1}) {
                const std::optional<PageInfo> info = model->pageInfoWithPage(page);
                if (info && !info->laysArray.isEmpty())
                    model->layInfoWithLayName(info->laysArray.first());
                model->layFullPathAtPage(page, false, 2);
                model->snapshotFullPathAtPage(page, false);
                model->keyFrameDupCountWithPage(page);
                model->keyFramePageWithPage(page);
                model->isOpenWithPage(page, 1);
                model->needUpdateWithPageInfo(info);
            }
            qint64 pages = 0;
            for (const PageInfo& page : model->imagesArray())
                pages += page.laysArray.size();
            for (const PageInfo& page : model->temporarysArray())
                pages += page.laysArray.size();
            // pages is a sum of sizes and is never negative, so a pass counts whenever the lays
            // dictionary is non-empty.
            reads.fetch_add(model->laysDictionary().isEmpty() || pages < 0 ? 0 : 1);
        }
    });
    RandomPageEditor editor(model, 11, picture);
    for (int i = 0; i < 150; ++i)
        editor.step();
    stop.store(true);
    reader.join();
    EXPECT_GT(reads.load(), 0);
    const QStringList problems = ProjectInvariants::violations(*model, {});
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

}  // namespace
