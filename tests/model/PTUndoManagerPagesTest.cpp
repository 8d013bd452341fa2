#include "ProjectInvariants.h"
#include "ProjectTestSupport.h"
#include "UndoTestSupport.h"

#include "platform/AtomicFile.h"
#include "model/PTUndoManager.h"
#include "model/ProjectDataModel.h"

#include "platform/UniqueName.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

namespace {

// A bound project of `pages` key frames, each lay painted in a colour of its own.
class UndoPages : public ::testing::Test {
protected:
    void bind(int pages)
    {
        model = ProjectTestSupport::projectWithPages(pages, &written);
        ASSERT_NE(model, nullptr);
        UndoTestSupport::paintDistinctLays(*model, &written);
        manager.resetWithJobName(model->curProjectName(), model);
    }

    QStringList contents() const
    {
        return UndoTestSupport::pageContents(*model, false) + QStringList{QStringLiteral("--")}
            + UndoTestSupport::pageContents(*model, true);
    }

    void expectWhole() const
    {
        const QStringList problems = ProjectInvariants::violations(*model, written);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    }

    // Undo gives `before` back, redo `after`, twice over, and the project stays whole throughout.
    void expectUndoRedo(const QStringList& before, const QStringList& after)
    {
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(manager.undo());
            EXPECT_EQ(contents(), before) << "undo " << round;
            expectWhole();
            ASSERT_TRUE(manager.redo());
            EXPECT_EQ(contents(), after) << "redo " << round;
            expectWhole();
        }
    }

    QSet<QString> written;
    std::shared_ptr<ProjectDataModel> model;
    PTUndoManager manager;
};

TEST_F(UndoPages, DeletedKeyFramesComeBackWithTheirRepeatCounts)
{
    bind(5);
    model->setKeyFrameDupCount(3, 4);  // pages 4, 5 and 6 are one group
    ASSERT_TRUE(model->saveData());
    const QStringList before = contents();

    ASSERT_TRUE(manager.addTempWithPagesDelete({4, 2}, {}));
    model->deleteImageAtPages({2, 4}, false);
    const QStringList after = contents();
    ASSERT_EQ(model->imageCount(), 3);

    expectUndoRedo(before, after);
    ASSERT_TRUE(manager.undo());
    // The pages come back with snapshots and icons of their own.
    for (qint64 page : {2, 4}) {
        EXPECT_TRUE(QFile::exists(model->snapshotFullPathAtPage(page, false))) << page;
        EXPECT_TRUE(QFile::exists(model->iconFullPathAtPage(page, false))) << page;
    }
}

TEST_F(UndoPages, ARecoveredSetAsidePageCanBeMovedBackAndHidden)
{
    bind(5);
    model->setKeyFrameDupCount(2, 2);  // pages 2 and 3 are one group
    ASSERT_TRUE(model->moveImagesToTemporaryWithPages({2, 3, 5}));  // set aside: the group, then page 5
    const QString oldIcon = model->pageInfoWithTempPage(1)->iconName;
    const QByteArray oldSnapshot = UndoTestSupport::pngOf(Qt::cyan);
    ASSERT_TRUE(AtomicFile::write(model->snapshotFullPathAtPage(1, true), oldSnapshot));
    const QStringList before = contents();

    ASSERT_TRUE(manager.addTempWithPagesDelete({}, {1}));
    model->deleteImageAtPages({1}, true);
    const QStringList after = contents();
    ASSERT_EQ(model->temporaryCount(), 1);

    expectUndoRedo(before, after);
    ASSERT_TRUE(manager.undo());
    // Back at its mark, with its own snapshot under a new icon name.
    const PageInfo recovered = *model->pageInfoWithTempPage(1);
    EXPECT_NE(recovered.iconName, oldIcon);
    EXPECT_EQ(UndoTestSupport::fileBytes(model->snapshotFullPathAtPage(1, true)), oldSnapshot);
    for (const QString& lay : recovered.laysArray)
        EXPECT_TRUE(model->layInfoWithLayName(lay)) << lay.toStdString();

    // Into the page list at page 2: its lays carry marks and can be hidden and shown.
    model->moveTemporaryAtpages({1, 2}, 2);
    expectWhole();
    ASSERT_TRUE(model->setPage(2, 1, false));
    EXPECT_FALSE(model->isOpenWithPage(2, 1));
    EXPECT_TRUE(model->layInfoWithLayName(recovered.laysArray[0])->refPageArray.contains(2));
    ASSERT_TRUE(model->setPage(2, 1, true));
    EXPECT_TRUE(model->isOpenWithPage(2, 1));
}

TEST_F(UndoPages, DuplicatedPagesGoAndComeBackRightAfterTheirPages)
{
    bind(6);
    const QStringList before = contents();
    // The frame manager duplicates first and records what the model answered.
    ASSERT_TRUE(manager.addTempWithPagesCopy(model->copyImageAtPages({5, 2})));
    const QStringList after = contents();
    ASSERT_EQ(model->imageCount(), 8);
    EXPECT_EQ(after[2].section(u' ', 2), after[1].section(u' ', 2));  // the copy draws what page 2 draws
    EXPECT_EQ(after[6].section(u' ', 2), after[5].section(u' ', 2));

    expectUndoRedo(before, after);
}

// Each step remembers the page shown when it was made and the page shown once it was made: undo goes back to
// the first, redo to the second, however the pages moved between them. The page after a step is the one its
// record moves to, or the one its caller says the desk went to.
TEST_F(UndoPages, UndoAndRedoShowThePageOfTheStepBeforeAndAfterIt)
{
    bind(8);
    const struct {
        const char* step;
        std::function<void()> record;
        qint64 shownBefore, shownAfter;
    } steps[] = {
        {"a move of page 6 to page 2, the desk carried from 4 to 5",
         [&] {
             manager.setCuPage(4);
             ASSERT_TRUE(manager.addTempWithMovePages(model->moveImagesFrom({6}, 2), false, 2, false));
             manager.setCuPageAfterStep(5);
         },
         4, 5},
        {"a copy of the page shown, 3",
         [&] {
             manager.setCuPage(3);
             ASSERT_TRUE(manager.addTempWithPagesCopy(model->copyImageAtPages({3})));
         },
         3, 4},
        {"a stroke on page 7, where the desk went without a step", [&] { ASSERT_TRUE(manager.addTempWithPage(7, 1)); },
         7, 7},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.record();
        if (HasFatalFailure())
            return;
        EXPECT_EQ(manager.cuPage(), s.shownAfter);
    }
    for (auto it = std::rbegin(steps); it != std::rend(steps); ++it) {
        SCOPED_TRACE(it->step);
        ASSERT_TRUE(manager.undo());
        EXPECT_EQ(manager.cuPage(), it->shownBefore);
    }
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        ASSERT_TRUE(manager.redo());
        EXPECT_EQ(manager.cuPage(), s.shownAfter);
    }
}

// A copy takes its page's files under names of its own: the copy's images come and go with undo and redo,
// and a drawing on the copy, and its undo, leave the page it was copied from as it was.
TEST_F(UndoPages, ACopyTakesItsPagesImagesAndSharesNoChangeWithIt)
{
    bind(2);
    const auto filesOf = [this](qint64 page) {
        QList<std::optional<QByteArray>> files;
        for (const QString& path : {model->layFullPathAtPage(page, false, 1), model->layFullPathAtPage(page, false, 2),
                                    model->iconFullPathAtPage(page, false), model->snapshotFullPathAtPage(page, false)})
            files.append(UndoTestSupport::fileBytes(path));
        return files;
    };
    const auto source = filesOf(1);
    ASSERT_TRUE(manager.addTempWithPagesCopy(model->copyImageAtPages({1})));
    EXPECT_EQ(filesOf(2), source);
    ASSERT_TRUE(manager.undo());
    EXPECT_EQ(model->imageCount(), 2);
    EXPECT_EQ(filesOf(1), source);
    ASSERT_TRUE(manager.redo());
    EXPECT_EQ(filesOf(2), source);

    ASSERT_TRUE(manager.addTempWithDrawingTarget(UndoDrawingTarget::onPage(model->curProjectName(), 2, 1)));
    for (const QString& path : {model->layFullPathAtPage(2, false, 1), model->iconFullPathAtPage(2, false),
                                model->snapshotFullPathAtPage(2, false)})
        ASSERT_TRUE(AtomicFile::write(path, UndoTestSupport::pngOf(Qt::red)));
    const auto drawn = filesOf(2);
    EXPECT_NE(drawn, source);
    EXPECT_EQ(filesOf(1), source);
    ASSERT_TRUE(manager.undo());
    EXPECT_EQ(filesOf(2), source);
    ASSERT_TRUE(manager.redo());
    EXPECT_EQ(filesOf(2), drawn);
    EXPECT_EQ(filesOf(1), source);
    expectWhole();
}

TEST_F(UndoPages, ImportedPicturesGoAndComeBackWithTheirPixels)
{
    bind(5);
    QTemporaryDir pictures;
    QStringList paths;
    for (const QColor& color : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        paths.append(pictures.filePath(color.name().mid(1) + QStringLiteral(".png")));
        QFile file(paths.last());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(UndoTestSupport::pngOf(color));
    }
    const QStringList before = contents();

    ASSERT_TRUE(manager.addTempWithLoadBeginPage(2, 3));
    ASSERT_TRUE(model->createImageBeginPage(2, paths, 1));
    ProjectTestSupport::drawMissingFiles(*model, &written);
    const QStringList after = contents();
    ASSERT_EQ(model->imageCount(), 8);
    EXPECT_EQ(after.mid(0, 2), before.mid(0, 2));
    EXPECT_EQ(after.mid(5, 3), before.mid(2, 3));

    expectUndoRedo(before, after);

    // An undone import keeps its pages' files until the entry can no longer be redone.
    ASSERT_TRUE(manager.undo());
    EXPECT_FALSE(UndoTestSupport::undoFiles(QStringLiteral("UndoDirectory")).isEmpty());
    manager.addTempWithPageSet(1, 2);
    EXPECT_TRUE(UndoTestSupport::undoFiles(QStringLiteral("UndoDirectory")).isEmpty());
}

// Kept files get their names from the same issuer as the project's lays and icons, so a page brought back
// under those names never meets a lay of the same name, even when every name is taken within one
// millisecond.
TEST_F(UndoPages, KeptNamesNeverMeetTheProjectsNames)
{
    struct FrozenClock {
        FrozenClock() { UniqueName::shared().setClock([] { return QDateTime(QDate(2030, 1, 1), QTime(12, 0)); }); }
        ~FrozenClock() { UniqueName::shared().setClock({}); }
    } frozen;
    bind(3);
    ASSERT_TRUE(manager.addTempWithPagesDelete({2}, {}));
    model->deleteImageAtPages({2}, false);
    for (int page = 0; page < 5; ++page)
        model->createImageAtPage(2);
    ProjectTestSupport::drawMissingFiles(*model, &written);
    ASSERT_TRUE(manager.undo());

    expectWhole();
    for (const QString& lay : model->laysDictionary().keys())
        EXPECT_FALSE(lay.contains(QStringLiteral("copy"))) << lay.toStdString();
    const PageInfo back = *model->pageInfoWithPage(2);
    for (const PageInfo& page : model->imagesArray()) {
        if (page.iconName != back.iconName) {
            for (const QString& lay : back.laysArray)
                EXPECT_FALSE(page.laysArray.contains(lay));
        }
    }
}

}  // namespace
