/*
 * Tests how the model renders page images and imports pictures. Helpers write a small red lay and
 * a half-transparent blue lay into a page and compare pixels with a tolerance. Each test can then
 * check a snapshot's size and centre colour after a page is made, after a lay is shown or hidden,
 * or after stale images are redrawn under a new name. The ProjectImport fixture writes a JPEG and
 * a PNG into a temporary folder. Its tests check where imported pages land, the progress
 * notifications, and the reasons given for refused files. Several tests end by checking the
 * project invariants.
 */
#include "ProjectInvariants.h"
#include "ProjectTestSupport.h"
#include "TestPictures.h"

#include "model/ProjectDataModel.h"
#include "model/StoreQueue.h"
#include "model/UnreadablePictures.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "support/QueueGate.h"
#include "support/StuckFifo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <thread>

namespace {

// The path is that of the page in the main list (false); a missing or unreadable file gives a null
// QImage, which the size checks then reject.
QImage snapshotOf(const ProjectDataModel& model, qint64 page)
{
    return QImage(model.snapshotFullPathAtPage(page, false));
}

// Red opaque middle ground, half-transparent blue foreground, both smaller than the page images so that
// every rendering has to stretch them.
void paintLays(const ProjectDataModel& model, qint64 page)
{
    ASSERT_TRUE(ProjectTestSupport::writePng(model.layFullPathAtPage(page, false, 1),
                                             ProjectTestSupport::filledImage(QSize(64, 48), Qt::red)));
    ASSERT_TRUE(ProjectTestSupport::writePng(model.layFullPathAtPage(page, false, 2),
                                             ProjectTestSupport::filledImage(QSize(32, 24), QColor(0, 0, 255, 128))));
}

// Each channel, alpha included, may be off by 2 to allow for rounding when lays are scaled and
// blended.
void expectNear(QRgb actual, QRgb expected)
{
    EXPECT_NEAR(qRed(actual), qRed(expected), 2);
    EXPECT_NEAR(qGreen(actual), qGreen(expected), 2);
    EXPECT_NEAR(qBlue(actual), qBlue(expected), 2);
    EXPECT_NEAR(qAlpha(actual), qAlpha(expected), 2);
}

const QRgb kRed = qRgba(255, 0, 0, 255);
// Half-transparent blue over opaque red: red 255 × (255 − 128) / 255 = 127, blue 255 × 128 / 255 =
// 128, and alpha stays 255.
const QRgb kBlended = qRgba(127, 0, 128, 255);

TEST(ProjectImages, ANewPageGetsItsSnapshotAndIcon)
{
    const auto model = ProjectTestSupport::newProject();
    ASSERT_NE(model, nullptr);
    paintLays(*model, 1);
    const QStringList lays = *model->laysAtPage(1, false);
    // Page 50 lies past the end of the one-page project, yet the page is made and becomes page 2.
    ASSERT_TRUE(model->createImageWithLays(lays, 50));
    ASSERT_EQ(model->imageCount(), 2);
    const QImage snapshot = snapshotOf(*model, 2);
    ASSERT_EQ(snapshot.size(), kPageSnapshotSize);
    // Both corners are blended, so the 64 × 48 middle ground and the 32 × 24 foreground were
    // stretched over the whole snapshot.
    expectNear(snapshot.pixel(0, 0), kBlended);
    expectNear(snapshot.pixel(799, 599), kBlended);
    const QImage icon(model->iconFullPathAtPage(2, false));
    ASSERT_EQ(icon.size(), kPageIconSize);
    expectNear(icon.pixel(66, 46), kBlended);
    EXPECT_FALSE(model->pageInfoWithPage(2)->layOpenMark);

    EXPECT_FALSE(model->createImageWithLays(lays, 0));
    EXPECT_EQ(model->imageCount(), 2);
}

TEST(ProjectImages, MissingLayFilesGiveATransparentSnapshot)
{
    const auto model = ProjectTestSupport::newProject();
    ASSERT_NE(model, nullptr);
    const QSet<QString> before = ProjectTestSupport::folderFiles(*model);
    ASSERT_TRUE(model->createImageWithLays({QStringLiteral("absent1"), QStringLiteral("absent2")}, 1));
    EXPECT_EQ(model->imageCount(), 2);
    // Centre alpha 0 means the absent lays draw nothing, yet the snapshot and icon files are still
    // written.
    for (const QImage& image : {snapshotOf(*model, 1), QImage(model->iconFullPathAtPage(1, false))}) {
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 0);
    }
    // The list naming the page is written on the store's worker, beside a twin of its own until it is done.
    ProjectTestSupport::waitForWrites();
    // Two files more than before: the page's snapshot and icon; no file is made for the absent
    // lays.
    EXPECT_EQ(ProjectTestSupport::folderFiles(*model).size(), before.size() + 2);
}

// The pictures tried for pages that show blank are those the pages drew when they were taken, numbered as then:
// a page deleted meanwhile moves no number, and a lay file gone since (replaced by a drawing) is not counted.
TEST(ProjectImages, UnreadablePicturesAreThoseOfThePagesAsTheyWereTaken)
{
    const auto model = ProjectTestSupport::projectWithPages(4);
    ASSERT_NE(model, nullptr);
    const UnreadablePictures::Drawn drawn = UnreadablePictures::drawnBy(*model);
    ASSERT_EQ(drawn.pages.size(), 4);
    for (const qint64 page : {2, 3}) {
        QFile lay(model->layFullPathAtPage(page, false, 1));
        // Truncated in place: the file stays but holds no picture.
        ASSERT_TRUE(lay.open(QIODevice::WriteOnly | QIODevice::Truncate)) << "an empty file";
    }
    ASSERT_TRUE(QFile::remove(model->layFullPathAtPage(4, false, 2)));
    ASSERT_TRUE(model->deleteImageAtPage(1, false));

    const UnreadablePictures found = UnreadablePictures::of(drawn);
    // Page 4's removed foreground is not counted, and no marks or background are reported.
    EXPECT_EQ(found.pages, (QList<qint64>{2, 3}));
    EXPECT_TRUE(found.marks.isEmpty());
    EXPECT_FALSE(found.background);
    // Read from the model after the deletion, the same two emptied pages are numbered 1 and 2.
    EXPECT_EQ(UnreadablePictures::of(*model).pages, (QList<qint64>{1, 2})) << "the project as it stands now";
}

TEST(ProjectImages, VisibilityRefreshRedrawsOnlyWhenVisibilityChanged)
{
    const auto model = ProjectTestSupport::newProject();
    ASSERT_NE(model, nullptr);
    paintLays(*model, 1);
    // The page's images show it as drawn, so no update is due; an empty optional also answers
    // false.
    EXPECT_FALSE(model->needUpdateWithPageInfo(model->pageInfoWithPage(1)));
    EXPECT_FALSE(model->needUpdateWithPageInfo(std::nullopt));

    ASSERT_TRUE(model->setPage(1, 2, false));
    QImage snapshot = snapshotOf(*model, 1);
    // With the foreground hidden, the snapshot is drawn at gDrawingSize rather than at the
    // snapshot size a new page gets, and it shows the middle ground alone.
    ASSERT_EQ(snapshot.size(), gDrawingSize);
    expectNear(snapshot.pixel(640, 480), kRed);
    // The mark is 1 with only position 1 shown, and 3 below once position 2 shows too.
    EXPECT_EQ(model->pageInfoWithPage(1)->layOpenMark, 1);
    expectNear(QImage(model->iconFullPathAtPage(1, false)).pixel(10, 10), kRed);

    ASSERT_TRUE(model->setPage(1, 2, true));
    expectNear(snapshotOf(*model, 1).pixel(640, 480), kBlended);
    EXPECT_EQ(model->pageInfoWithPage(1)->layOpenMark, 3);

    // Nothing changed: nothing is drawn.
    ASSERT_TRUE(QFile::remove(model->snapshotFullPathAtPage(1, false)));
    // The snapshot was removed first so that any write here would show; it stays missing.
    ASSERT_TRUE(model->setPage(1, 2, true));
    EXPECT_FALSE(QFileInfo::exists(model->snapshotFullPathAtPage(1, false)));

    // After setLay on the page's first lay, the page reports that an update is due.
    model->setLay(model->laysAtPage(1, false)->at(0), false);
    EXPECT_TRUE(model->needUpdateWithPageInfo(model->pageInfoWithPage(1)));
}

// The redraw the editor's store worker runs: what counts as stale, what is drawn, and that the images change
// names with one property-list write, the old ones going once a list without them is on disk.
TEST(ProjectImages, StaleImagesAreRedrawnUnderAFreshNameSharedByTheDuplicates)
{
    // For each case: what names it, make prepares page 1, and stale is what both pageImagesStale
    // and redrawPageImages should answer. drawn and centre are the redrawn snapshot's size and
    // centre colour, and mask is the page's visibility mask after the redraw.
    const struct {
        const char* what;
        std::function<void(ProjectDataModel&)> make;
        bool stale;
        QSize drawn;
        std::optional<qint64> mask;
        QRgb centre;
    } cases[] = {
        {"a lay hidden since the images were drawn",
         [](ProjectDataModel& m) { m.setLayOpenAtPage(1, 2, false); }, true, gDrawingSize, 1, kRed},
        {"images missing while the lays are drawn",
         [](ProjectDataModel& m) { QFile::remove(m.snapshotFullPathAtPage(1, false)); }, true, kPageSnapshotSize,
         std::nullopt, kBlended},
        {"images that show the page", [](ProjectDataModel&) {}, false, {}, std::nullopt, 0},
        {"a page never drawn",
         [](ProjectDataModel& m) {
             // With the lays and images all gone there is nothing to draw from, so the page does
             // not count as stale.
             for (qint64 position : {1, 2})
                 QFile::remove(m.layFullPathAtPage(1, false, position));
             QFile::remove(m.iconFullPathAtPage(1, false));
             QFile::remove(m.snapshotFullPathAtPage(1, false));
         },
         false, {}, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto model = ProjectTestSupport::newProject();
        ASSERT_NE(model, nullptr);
        paintLays(*model, 1);
        // Page 1 repeated: its duplicate shares its lays and images.
        model->setKeyFrameDupCount(2, 1);
        // Page 3 lies past the end, so the new page, drawn from page 1's lays with both shown,
        // lands after the pages already there.
        ASSERT_TRUE(model->createImageWithLays(*model->laysAtPage(1, false), 3));
        QList<PageInfo> pages = model->imagesArray();
        // Page 1 and the page after it take the new page's icon name, so all three start with
        // images drawn from both lays.
        pages[1].iconName = pages[0].iconName = pages[2].iconName;
        model->setImagesArray(pages);
        c.make(*model);
        const QString before = model->pageInfoWithPage(1)->iconName;
        // Kept to check that the old images go only once the new list is written.
        const QString oldSnapshot = model->snapshotFullPathAtPage(1, false);

        EXPECT_EQ(model->pageImagesStale(1), c.stale);
        // The property-list write the redraw asks for waits behind the gate.
        QueueGate gate(StoreQueue::shared());
        // Returns whether it drew, which in each case matches the staleness checked just above.
        EXPECT_EQ(model->redrawPageImages(1, true), c.stale);
        const PageInfo after = *model->pageInfoWithPage(1);
        if (!c.stale) {
            EXPECT_EQ(after.iconName, before);
            continue;
        }
        EXPECT_NE(after.iconName, before);
        EXPECT_EQ(model->pageInfoWithPage(2)->iconName, after.iconName) << "the duplicate shows the same images";
        // The mask is 1 for the hidden foreground, and there is none when both lays show.
        EXPECT_EQ(after.layOpenMark, c.mask);
        EXPECT_FALSE(model->pageImagesStale(1));
        const QImage snapshot = snapshotOf(*model, 1);
        ASSERT_EQ(snapshot.size(), c.drawn);
        expectNear(snapshot.pixel(snapshot.width() / 2, snapshot.height() / 2), c.centre);
        EXPECT_EQ(QImage(model->iconFullPathAtPage(1, false)).size(), kPageIconSize);
        // The old images stay until a list that no longer names them is on disk.
        const QString oldIcon = QFileInfo(oldSnapshot).path() + QStringLiteral("/") + before + QStringLiteral("Icon.png");
        EXPECT_TRUE(QFileInfo::exists(oldIcon));
        gate.drain();
        // Draining ran the list write; with the new list on disk, the old icon and snapshot are
        // deleted.
        EXPECT_FALSE(QFileInfo::exists(oldIcon));
        EXPECT_FALSE(QFileInfo::exists(oldSnapshot));
        const auto reread = ProjectDataModel::initWithProjectName(model->curProjectName());
        ASSERT_NE(reread, nullptr);
        EXPECT_EQ(reread->pageInfoWithPage(1)->iconName,
                  after.iconName);
        const QStringList problems = ProjectInvariants::violations(*model, {});
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    }
}

TEST(ProjectImages, ACopyCanLeaveItsImagesToBeDrawnAndTheRedrawOfStalePagesDrawsThem)
{
    const auto model = ProjectTestSupport::newProject();
    ASSERT_NE(model, nullptr);
    paintLays(*model, 1);
    // Hides the foreground, so page 1's images show the middle ground alone.
    ASSERT_TRUE(model->setPage(1, 2, false));
    // Its images leave a lay out: the copy, which shows every lay, cannot take them over.
    bool imagesLeft = false;
    ASSERT_TRUE(model->copyImageAtPage(1, &imagesLeft));
    ASSERT_TRUE(imagesLeft);
    ASSERT_EQ(model->imageCount(), 2);
    // The copy has no snapshot of its own yet, and it counts as stale until drawn.
    EXPECT_FALSE(QFileInfo::exists(model->snapshotFullPathAtPage(2, false)));
    EXPECT_TRUE(model->pageImagesStale(2));
    // As a crash would leave it: the page's visibility switched, its images not yet drawn.
    ASSERT_TRUE(model->setLayOpenAtPage(1, 1, false));
    // Draws every stale page: page 2 from both lays, and page 1 from none, so its centre is fully
    // transparent.
    model->redrawStalePageImages();
    EXPECT_FALSE(model->pageImagesStale(1));
    EXPECT_FALSE(model->pageImagesStale(2));
    expectNear(snapshotOf(*model, 2).pixel(400, 300), kBlended);
    EXPECT_EQ(qAlpha(snapshotOf(*model, 1).pixel(640, 480)), 0);

    // A copy whose images can be taken over leaves nothing to draw.
    bool left = false;
    // Page 2 now shows every lay and has images, so its copy takes them over.
    ASSERT_TRUE(model->copyImageAtPage(2, &left));
    EXPECT_FALSE(left);
    EXPECT_FALSE(model->pageImagesStale(3));
}

class ProjectImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pictures.isValid());
        // A 37 × 21 yellow JPEG and a 10 × 10 cyan PNG; the upper-case .PNG extension is still
        // imported, as the tests below show.
        m_jpeg = m_pictures.filePath(QStringLiteral("photo.jpg"));
        QImageWriter writer(m_jpeg, "jpeg");
        ASSERT_TRUE(writer.write(ProjectTestSupport::filledImage(QSize(37, 21), Qt::yellow)));
        m_png = m_pictures.filePath(QStringLiteral("drawing.PNG"));
        ASSERT_TRUE(ProjectTestSupport::writePng(m_png, ProjectTestSupport::filledImage(QSize(10, 10), Qt::cyan)));
    }

    // Gives an empty array when the file cannot be opened, so two missing files compare equal.
    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_pictures;
    QString m_jpeg;
    QString m_png;
};

TEST_F(ProjectImport, PicturesBecomePagesAfterTheGivenPageWithProgress)
{
    const auto model = ProjectTestSupport::projectWithPages(5);
    ASSERT_NE(model, nullptr);
    const QStringList before = ProjectTestSupport::iconOrder(*model);
    QStringList states;
    QList<QThread*> threads;
    QObject observer;
    // Records each progress state posted while the import runs.
    NotificationCenter::defaultCenter().addObserver(kLoadFrameNotification, &observer,
                                                    [&](const Notification& notification) {
                                                        states.append(notification.userInfo.value(QString::fromLatin1(kLoadFrameStateStringKey)).toString());
                                                        threads.append(QThread::currentThread());
                                                    });
    const QString missing = m_pictures.filePath(QStringLiteral("gone.png"));
    QStringList skipped;
    // Three files go after page 2 into position 1; the missing one fails and is reported in
    // skipped.
    ASSERT_TRUE(model->createImageBeginPage(2, {m_jpeg, missing, m_png}, 1, &skipped));
    // One state is posted per file given, the missing one included.
    EXPECT_EQ(states, (QStringList{QStringLiteral("1/3"), QStringLiteral("2/3"), QStringLiteral("3/3")}));
    ASSERT_EQ(skipped.size(), 1);
    EXPECT_TRUE(skipped[0].startsWith(QStringLiteral("\u201cgone.png\u201d: "))) << skipped[0].toStdString();

    // A file that is no picture makes no page: the two pictures follow each other.
    const QStringList after = ProjectTestSupport::iconOrder(*model);
    ASSERT_EQ(after.size(), 7);
    // Of the 7 icons, the first two are unchanged and the last three are the old pages 3 to 5;
    // pages 3 and 4 hold the two pictures.
    EXPECT_EQ(after.mid(0, 2), before.mid(0, 2));
    EXPECT_EQ(after.mid(4), before.mid(2));
    EXPECT_EQ(QImage(model->layFullPathAtPage(3, false, 1)).size(), QSize(37, 21));
    // The JPEG is decoded and stored as PNG at its own 37 × 21 size, while the PNG is kept byte
    // for byte.
    EXPECT_EQ(QImageReader(model->layFullPathAtPage(3, false, 1)).format(), QByteArray("png"));
    EXPECT_EQ(contents(model->layFullPathAtPage(4, false, 1)), contents(m_png));
    for (qint64 page = 3; page <= 4; ++page)
        EXPECT_FALSE(QFileInfo::exists(model->layFullPathAtPage(page, false, 2)));
    EXPECT_EQ(snapshotOf(*model, 4).size(), kPageSnapshotSize);
    const QStringList problems = ProjectInvariants::violations(*model, {});
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST_F(ProjectImport, IntoTheForegroundLeavesTheMiddleGroundEmpty)
{
    const auto model = ProjectTestSupport::newProject();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->createImageAtPage(2, m_png, 2));
    EXPECT_FALSE(QFileInfo::exists(model->layFullPathAtPage(2, false, 1)));
    EXPECT_EQ(contents(model->layFullPathAtPage(2, false, 2)), contents(m_png));
}

TEST_F(ProjectImport, RefusesABadPositionPageOrListAndLeavesNothingBehind)
{
    const auto model = ProjectTestSupport::newProject();
    ASSERT_NE(model, nullptr);
    const QMap<QString, LayInfo> lays = model->laysDictionary();
    // Positions 0 and 3 are refused, as is page 0; then the many-file call is refused for a bad
    // position and for an empty list.
    EXPECT_FALSE(model->createImageAtPage(1, m_png, 0));
    EXPECT_FALSE(model->createImageAtPage(1, m_png, 3));
    EXPECT_FALSE(model->createImageAtPage(0, m_png, 1));
    EXPECT_FALSE(model->createImageBeginPage(1, {m_png}, 3));
    EXPECT_FALSE(model->createImageBeginPage(1, {}, 1));
    EXPECT_EQ(model->laysDictionary(), lays);
    EXPECT_EQ(model->imageCount(), 1);
    // Saved first so that the listing shows the folder settled: the list alone, with no lay or
    // image file left by a refused call.
    model->saveData();
    EXPECT_EQ(ProjectTestSupport::folderFiles(*model), QSet<QString>{QStringLiteral("Project.plist")});
}

// Files from outside that block or lie: each is read and checked whole before it becomes a page, a FIFO is
// refused without waiting for a writer, and every refusal is named with its reason.
TEST_F(ProjectImport, FilesThatAreNoWholePictureAreNamedAndMakeNoPage)
{
    // Writes data under the given name in the pictures folder and returns its path; it uses EXPECT
    // rather than ASSERT because the lambda returns a value.
    const auto write = [this](const QString& name, const QByteArray& data) {
        QFile file(m_pictures.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return file.fileName();
    };
    QByteArray jpeg = contents(m_jpeg);
    const StuckFifo fifo(m_pictures.filePath(QStringLiteral("pipe.png")));
    ASSERT_TRUE(fifo.isMade());
    // Each bad file comes with the words its refusal must contain; huge.png holds only a PNG
    // header claiming 100000 × 100000.
    const struct {
        QString path;
        const char* reason;
    } bad[] = {
        {write(QStringLiteral("notes.png"), "just some text, not a picture"), "not a picture"},
        {write(QStringLiteral("empty.png"), {}), "empty"},
        {write(QStringLiteral("huge.png"), TestPictures::pngHeaderOnly(100000, 100000)), "100000 x 100000"},
        {write(QStringLiteral("cut.jpg"), jpeg.left(jpeg.size() / 2)), "incomplete"},
        {fifo.path(), "not a regular file"},
    };
    // The good picture comes first, then each bad file in the order of bad, which skipped must
    // keep.
    QStringList paths = {m_png};
    for (const auto& file : bad)
        paths.append(file.path);
    const auto model = ProjectTestSupport::projectWithPages(1);
    ASSERT_NE(model, nullptr);
    QStringList skipped;
    // Succeeds, with one page made from the good picture out of six files.
    ASSERT_TRUE(model->createImageBeginPage(1, paths, 1, &skipped));
    EXPECT_FALSE(fifo.releasedAReader()) << "the import waited for a writer of the FIFO";
    EXPECT_EQ(model->imageCount(), 2);
    EXPECT_EQ(contents(model->layFullPathAtPage(2, false, 1)), contents(m_png));
    // There is one entry per bad file, each starting with the quoted file name and naming its
    // reason.
    ASSERT_EQ(skipped.size(), std::size(bad));
    for (qsizetype i = 0; i < skipped.size(); ++i) {
        EXPECT_TRUE(skipped[i].startsWith(QStringLiteral("\u201c%1\u201d").arg(QFileInfo(bad[i].path).fileName())))
            << skipped[i].toStdString();
        EXPECT_TRUE(skipped[i].contains(QLatin1String(bad[i].reason))) << skipped[i].toStdString();
    }
    const QStringList problems = ProjectInvariants::violations(*model, {});
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// The import runs on its own thread and posts there; the editor meanwhile refreshes page images on the
// main thread. Each rendering has its own image, so neither disturbs the other.
TEST_F(ProjectImport, RunsOnAWorkerWhileTheMainThreadRefreshes)
{
    const auto model = ProjectTestSupport::projectWithPages(3);
    ASSERT_NE(model, nullptr);
    paintLays(*model, 1);
    QList<Qt::HANDLE> postedOn;
    Qt::HANDLE importThread = nullptr;
    std::thread worker([&] {
        // Kept to compare with the thread each progress notification is handled on.
        importThread = QThread::currentThreadId();
        QObject observer;  // lives on this thread: the notification is handled where it is posted
        NotificationCenter::defaultCenter().addObserver(kLoadFrameNotification, &observer,
                                                        [&](const Notification&) { postedOn.append(QThread::currentThreadId()); });
        // Imports six JPEGs after page 3 into the foreground.
        model->createImageBeginPage(3, QStringList(6, m_jpeg), 2);
    });
    for (int i = 0; i < 12; ++i) {
        // Shows positions 1 then 2 when i % 4 is 0 or 1, and hides them when it is 2 or 3, so each
        // call changes a lay's visibility and forces a redraw.
        model->setPage(1, 1 + i % 2, i % 4 < 2);
        // imageCount grows as the import adds pages, so this asks for whichever page is last at
        // that moment.
        model->layFullPathAtPage(model->imageCount(), false, 2);
    }
    worker.join();
    EXPECT_EQ(model->imageCount(), 9);
    // Six notifications arrive, each handled on the import's thread.
    EXPECT_EQ(postedOn, QList<Qt::HANDLE>(6, importThread));
    const QStringList problems = ProjectInvariants::violations(*model, {});
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

}  // namespace
