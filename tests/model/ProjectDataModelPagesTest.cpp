/*
 * Tests ProjectDataModel's page list and set-aside list as a user edits them: creating, deleting,
 * copying and moving pages, repeat counts that insert and remove duplicate pages, lay creation,
 * replacement and visibility, and renaming for a merge. The ProjectPages fixture builds each
 * project through ProjectTestSupport, which records the files it writes in m_written. After most
 * edits, expectWhole checks those files and the model against ProjectInvariants. Each check reads
 * the page list through icon names, lay names and each lay's refPageArray marks. fileExists looks
 * in the project folder on disk.
 */
#include "ProjectInvariants.h"
#include "ProjectTestSupport.h"
#include "UndoTestSupport.h"

#include "model/ProjectDataModel.h"
#include "platform/PropertyList.h"
#include "platform/UniqueName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace {

class ProjectPages : public ::testing::Test {
protected:
    // Passing &m_written lets the support record the files it writes, so expectWhole can later
    // compare them with what the model names.
    std::shared_ptr<ProjectDataModel> project(int pages)
    {
        return ProjectTestSupport::projectWithPages(pages, &m_written);
    }

    // All violation messages are joined into one failure text, so a single check reports every
    // broken invariant at once.
    void expectWhole(const ProjectDataModel& model)
    {
        const QStringList problems = ProjectInvariants::violations(model, m_written);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    }

    // The existence check runs only after ProjectTestSupport::waitForWrites returns. The name is
    // resolved against the model's projectDicPath.
    static bool fileExists(const ProjectDataModel& model, const QString& name)
    {
        ProjectTestSupport::waitForWrites();
        return QFileInfo::exists(QDir(model.projectDicPath()).filePath(name));
    }

    // The fixture object lives for one TEST_F, so in table-driven tests this set keeps growing
    // across the cases of that test.
    QSet<QString> m_written;
};

// A new project is expected to have one page with two lays at positions 1 and 2, each marked with
// page 1. Its folder is expected to hold only Project.plist, with no image written yet.
TEST_F(ProjectPages, NewProjectHasOnePageWhoseTwoLaysCarryMarkOne)
{
    const auto model = ProjectTestSupport::newProject();
    ASSERT_TRUE(model);
    ASSERT_EQ(model->imageCount(), 1);
    const QStringList lays = *model->laysAtPage(1, false);
    ASSERT_EQ(lays.size(), 2);
    EXPECT_EQ(model->layInfoWithLayName(lays[0])->layPosition, 1);
    EXPECT_EQ(model->layInfoWithLayName(lays[1])->layPosition, 2);
    for (const QString& lay : lays)
        EXPECT_EQ(model->layInfoWithLayName(lay)->refPageArray, QList<qint64>{1});
    EXPECT_EQ(ProjectTestSupport::folderFiles(*model), QSet<QString>{QStringLiteral("Project.plist")});
    EXPECT_FALSE(model->backgroundEnabled());
    EXPECT_EQ(model->description(), QString());
    EXPECT_EQ(model->animationSpeed(), 1.0f);
    expectWhole(*model);
}

TEST_F(ProjectPages, CreateImageAtPageRefusesBelowOneAndAppendsBeyondTheEnd)
{
    // With three pages, pages 0 and -3 are refused and the order stays as it was. Page 99 is
    // appended as page 4. For page 2 the order becomes [p1, new, p2, p3], and removing index 1
    // gives back the old order.
    const struct {
        qint64 page;
        bool created;
        qint64 landsAt;
    } cases[] = {{0, false, 0}, {-3, false, 0}, {99, true, 4}, {4, true, 4}, {1, true, 1}, {2, true, 2}};
    for (const auto& c : cases) {
        const auto model = project(3);
        ASSERT_NE(model, nullptr);
        const QStringList before = ProjectTestSupport::iconOrder(*model);
        EXPECT_EQ(model->createImageAtPage(c.page), c.created) << c.page;
        QStringList after = ProjectTestSupport::iconOrder(*model);
        if (c.created) {
            ASSERT_EQ(after.size(), 4);
            // The page at landsAt must be the new one. Removing it must leave exactly the old
            // order, which proves nothing else moved.
            EXPECT_FALSE(before.contains(after[c.landsAt - 1]));
            after.removeAt(c.landsAt - 1);
        }
        EXPECT_EQ(after, before) << c.page;
        expectWhole(*model);
    }
}

// Deleting the last page never leaves an empty list. A fresh page with new icon and lay names
// takes its place, and the old page's lay infos and image files go.
TEST_F(ProjectPages, DeletingTheOnlyPageLeavesAFreshPageAndRemovesTheOldFiles)
{
    const auto model = project(1);
    ASSERT_NE(model, nullptr);
    const PageInfo old = *model->pageInfoWithPage(1);
    EXPECT_TRUE(model->deleteImageAtPage(1, false));
    ASSERT_EQ(model->imageCount(), 1);
    const PageInfo fresh = *model->pageInfoWithPage(1);
    EXPECT_NE(fresh.iconName, old.iconName);
    for (const QString& lay : old.laysArray) {
        EXPECT_FALSE(fresh.laysArray.contains(lay));
        EXPECT_FALSE(model->layInfoWithLayName(lay));
        EXPECT_FALSE(fileExists(*model, lay + QStringLiteral(".png")));
    }
    EXPECT_FALSE(fileExists(*model, old.iconName + QStringLiteral("Icon.png")));
    EXPECT_FALSE(fileExists(*model, old.iconName + QStringLiteral("Snapshot.png")));
    expectWhole(*model);
}

// setKeyFrameDupCount(3, 2) gives page 2 a count of 3, so two duplicates are inserted at pages 3
// and 4 and the list grows from 4 to 6.
TEST_F(ProjectPages, RepeatCountAddsAndRemovesDuplicatesWithTheirMarks)
{
    const auto model = project(4);
    ASSERT_NE(model, nullptr);
    // original[1] is page 2, the key frame whose lays and icon the duplicates share.
    const QList<PageInfo> original = model->imagesArray();
    model->setKeyFrameDupCount(3, 2);
    ASSERT_EQ(model->imageCount(), 6);
    for (qint64 page : {3, 4}) {
        const PageInfo duplicate = *model->pageInfoWithPage(page);
        EXPECT_EQ(duplicate.frameInfo, PageInfo::kDuplicate);
        EXPECT_FALSE(duplicate.repeatNumber);
        EXPECT_EQ(duplicate.laysArray, original[1].laysArray);
        EXPECT_EQ(duplicate.iconName, original[1].iconName);
        EXPECT_EQ(model->keyFramePageWithPage(page), 2);
        EXPECT_EQ(model->keyFrameDupCountWithPage(page), 3);
    }
    // The former pages 3 and 4 are pushed back to 5 and 6, and their lays' marks must follow.
    EXPECT_EQ(model->layInfoWithLayName(original[2].laysArray[0])->refPageArray, QList<qint64>{5});
    EXPECT_EQ(model->layInfoWithLayName(original[3].laysArray[1])->refPageArray, QList<qint64>{6});
    expectWhole(*model);

    // Lowering the count back to 1 removes both duplicates. The four pages must return to their
    // original names in the original order.
    model->setKeyFrameDupCount(1, 2);
    ASSERT_EQ(model->imageCount(), 4);
    for (qint64 page = 1; page <= 4; ++page) {
        EXPECT_EQ(model->pageInfoWithPage(page)->laysArray, original[page - 1].laysArray);
        EXPECT_EQ(model->pageInfoWithPage(page)->iconName, original[page - 1].iconName);
    }
    expectWhole(*model);
}

TEST_F(ProjectPages, RepeatCountChangesNothingOnADuplicateOrForZero)
{
    const auto model = project(3);
    ASSERT_NE(model, nullptr);
    // With count 2 at page 1, the list becomes key frame, duplicate, page 2, page 3, so page 2 is
    // now a duplicate.
    model->setKeyFrameDupCount(2, 1);
    const QList<PageInfo> before = model->imagesArray();
    model->setKeyFrameDupCount(4, 2);  // a duplicate
    // A count of 0, a negative page and page 9 of a four-page list must all leave the list
    // untouched.
    model->setKeyFrameDupCount(0, 1);
    model->setKeyFrameDupCount(-2, 1);
    model->setKeyFrameDupCount(5, 9);  // beyond the list
    EXPECT_EQ(model->imagesArray(), before);
}

TEST_F(ProjectPages, DeletingAKeyFrameTakesItsGroupAndTheMarksBehindFall)
{
    // After count 3 at page 2, the list has 6 pages and page 6 is the original page 4.
    const auto model = project(4);
    ASSERT_NE(model, nullptr);
    model->setKeyFrameDupCount(3, 2);
    const PageInfo last = *model->pageInfoWithPage(6);
    // Deleting key frame 2 also takes its two duplicates, leaving 3 pages. The last page falls
    // from 6 to 3 and its lay's mark must read {3}.
    EXPECT_TRUE(model->deleteImageAtPage(2, false));
    ASSERT_EQ(model->imageCount(), 3);
    EXPECT_EQ(model->layInfoWithLayName(last.laysArray[0])->refPageArray, QList<qint64>{3});
    expectWhole(*model);
}

// A repeat count that promises more duplicates than follow (here: one was dragged away alone) never
// takes the next key frame with it.
TEST_F(ProjectPages, AStaleRepeatCountNeverRemovesTheNextKeyFrame)
{
    // Count 3 at page 1 gives K, D, D, P2, P3. Moving page 3 to 5 gives K, D, P2, P3, D, while
    // page 1 still reports a count of 3.
    const auto model = project(3);
    ASSERT_NE(model, nullptr);
    model->setKeyFrameDupCount(3, 1);
    ASSERT_TRUE(model->moveImageFrom(3, 5));
    const QString second = model->pageInfoWithPage(3)->iconName;
    ASSERT_EQ(model->keyFrameDupCountWithPage(1), 3);

    // Shrinking to 1 removes only the duplicate that directly follows, leaving K, P2, P3, D, so P2
    // is page 2.
    model->setKeyFrameDupCount(1, 1);
    EXPECT_EQ(model->imageCount(), 4);
    EXPECT_EQ(model->pageInfoWithPage(2)->iconName, second);

    // Count 2 gives K, D, P2, P3, D. Moving page 2 to 5 gives K, P2, P3, D, D, with only P2
    // directly after K.
    model->setKeyFrameDupCount(2, 1);
    ASSERT_TRUE(model->moveImageFrom(2, 5));
    ASSERT_EQ(model->keyFrameDupCountWithPage(1), 2);
    // Deleting K with its stale count of 2 must not take P2: four pages remain and P2 becomes page
    // 1.
    EXPECT_TRUE(model->deleteImageAtPage(1, false));
    EXPECT_EQ(model->imageCount(), 4);
    EXPECT_EQ(model->pageInfoWithPage(1)->iconName, second);
}

TEST_F(ProjectPages, TheSetAsideListHoldsTwelvePagesAtMost)
{
    // Setting aside 10 of 14 pages leaves 4 on the page list and 2 places free under the limit of
    // 12.
    const auto model = project(14);
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->moveImagesToTemporaryWithPages({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    ASSERT_EQ(model->temporaryCount(), 10);
    const QList<PageInfo> pages = model->imagesArray();
    // Three more pages would exceed the limit, so the whole request is refused and the page list
    // stays as it was.
    EXPECT_FALSE(model->moveImagesToTemporaryWithPages({1, 2, 3}));
    EXPECT_EQ(model->imagesArray(), pages);
    // The return keeps the order given, {3, 1}. The pages are appended in page order, so place 10
    // holds page 1 and place 11 holds page 3.
    EXPECT_EQ(model->moveImagesToTemporaryWithPages({3, 1}), (QList<qint64>{3, 1}));
    EXPECT_EQ(model->temporaryCount(), 12);
    EXPECT_EQ(model->temporarysArray()[10].iconName, pages[0].iconName);
    EXPECT_EQ(model->temporarysArray()[11].iconName, pages[2].iconName);
    expectWhole(*model);
}

// Set-aside pages handed in beyond the limit are not lost: they go back to the end of the page list, and a group
// the limit cuts through goes whole.
TEST_F(ProjectPages, SetAsidePagesBeyondTheLimitGoBackToThePageList)
{
    // Count 3 at page 11 inserts two duplicates, giving 16 pages with one group at places 11 to
    // 13.
    const auto model = project(14);
    ASSERT_NE(model, nullptr);
    // Pages 11 to 13 one group, across the twelfth place.
    model->setKeyFrameDupCount(3, 11);
    ASSERT_EQ(model->imageCount(), 16);
    const QList<PageInfo> pages = model->imagesArray();
    // The last two pages become the page list, and the first 14 are handed to the set-aside list.
    model->setImagesArray(pages.mid(14));
    model->setTemporarysArray(pages.mid(0, 14));
    // Twelve would fit, but that would split the group at places 11 to 13. Only the first 10 stay,
    // and places 11 to 14 are appended to the page list, giving 2 + 4 = 6 pages.
    ASSERT_EQ(model->temporaryCount(), 10);
    ASSERT_EQ(model->imageCount(), 6);
    EXPECT_EQ(model->temporarysArray(), pages.mid(0, 10));
    EXPECT_EQ(model->imagesArray(), pages.mid(14) + pages.mid(10, 4));
    expectWhole(*model);
}

TEST_F(ProjectPages, SetAsidePagesKeepTheirFilesUntilDeleted)
{
    // Count 2 at page 2 makes page 3 its duplicate. Setting aside pages 2 and 3 moves the whole
    // group.
    const auto model = project(4);
    ASSERT_NE(model, nullptr);
    model->setKeyFrameDupCount(2, 2);
    const PageInfo group = *model->pageInfoWithPage(2);
    ASSERT_TRUE(model->moveImagesToTemporaryWithPages({2, 3}));
    ASSERT_EQ(model->temporaryCount(), 2);
    // Even after saving, the set-aside lays keep their files and still count as used.
    model->saveData();
    for (const QString& lay : group.laysArray) {
        EXPECT_TRUE(fileExists(*model, lay + QStringLiteral(".png")));
        EXPECT_TRUE(model->checkLayUsed(lay));
    }
    expectWhole(*model);

    // Deleting set-aside page 1, the key frame, also takes its duplicate. The list empties and the
    // group's lay, icon and snapshot files go.
    EXPECT_TRUE(model->deleteImageAtPage(1, true));
    EXPECT_EQ(model->temporaryCount(), 0);
    for (const QString& lay : group.laysArray)
        EXPECT_FALSE(fileExists(*model, lay + QStringLiteral(".png")));
    EXPECT_FALSE(fileExists(*model, group.iconName + QStringLiteral("Icon.png")));
    EXPECT_FALSE(fileExists(*model, group.iconName + QStringLiteral("Snapshot.png")));
    expectWhole(*model);
}

// A key frame and its duplicate set aside: deleting the duplicate there alone takes nothing the key frame
// still names, and deleting the key frame then takes the rest.
TEST_F(ProjectPages, ASetAsidePageGoesWithoutTheLaysAnotherOneStillNames)
{
    // Pages are K1, K2, D, P3. Setting page 2 aside twice moves K2 and then D, which has slid up
    // to page 2.
    const auto model = project(3);
    ASSERT_NE(model, nullptr);
    model->setKeyFrameDupCount(2, 2);
    const PageInfo group = *model->pageInfoWithPage(2);
    ASSERT_TRUE(model->moveImageToTemporaryWithPage(2));
    ASSERT_TRUE(model->moveImageToTemporaryWithPage(2));
    ASSERT_EQ(model->temporaryCount(), 2);
    // Page 2 of the set-aside list is the duplicate, and it names the same lays as its key frame.
    ASSERT_EQ(model->pageInfoWithPage(2, true)->laysArray, group.laysArray);

    // Only the duplicate goes. Its lays, lay files and icon stay, because the set-aside key frame
    // still names them.
    EXPECT_TRUE(model->deleteImageAtPage(2, true));
    EXPECT_EQ(model->temporaryCount(), 1);
    for (const QString& lay : group.laysArray) {
        EXPECT_TRUE(model->laysDictionary().contains(lay)) << lay.toStdString();
        EXPECT_TRUE(fileExists(*model, lay + QStringLiteral(".png"))) << lay.toStdString();
    }
    EXPECT_TRUE(fileExists(*model, group.iconName + QStringLiteral("Icon.png"))) << "the key frame shows it";

    // With the duplicate gone, deleting the key frame leaves no one naming the lays, so their
    // files are removed.
    EXPECT_TRUE(model->deleteImageAtPage(1, true));
    for (const QString& lay : group.laysArray)
        EXPECT_FALSE(fileExists(*model, lay + QStringLiteral(".png"))) << lay.toStdString();
    expectWhole(*model);
}

TEST_F(ProjectPages, MovingOnePageCarriesItsMarks)
{
    // Ten pages per case. Moving a page onto itself, or from page 0 or 11, is refused. Targets
    // past the end clamp to page 10, and targets below 1 clamp to page 1.
    const struct {
        qint64 from;
        qint64 to;
        bool moved;
        qint64 landsAt;
    } cases[] = {{2, 5, true, 5}, {5, 2, true, 2}, {3, 3, false, 3}, {3, 50, true, 10},
                 {3, -1, true, 1}, {0, 4, false, 0}, {11, 4, false, 0}};
    for (const auto& c : cases) {
        const auto model = project(10);
        ASSERT_NE(model, nullptr);
        QStringList expected = ProjectTestSupport::iconOrder(*model);
        EXPECT_EQ(model->moveImageFrom(c.from, c.to), c.moved) << c.from << "->" << c.to;
        if (c.moved)
            expected.move(c.from - 1, c.landsAt - 1);
        EXPECT_EQ(ProjectTestSupport::iconOrder(*model), expected) << c.from << "->" << c.to;
        expectWhole(*model);
    }
}

TEST_F(ProjectPages, MovingPagesAsABlock)
{
    // The target is the place the first moved page takes in the result. In the first case, pages 2
    // and 5 end up at places 8 and 9, and the remaining pages keep their order. The call returns
    // the page list it was given.
    const struct {
        QList<qint64> pages;
        qint64 target;
        QList<int> order;
    } cases[] = {{{2, 5}, 8, {1, 3, 4, 6, 7, 8, 9, 2, 5, 10}}, {{5, 7}, 2, {1, 5, 7, 2, 3, 4, 6, 8, 9, 10}}};
    for (const auto& c : cases) {
        const auto model = project(10);
        ASSERT_NE(model, nullptr);
        const QStringList before = ProjectTestSupport::iconOrder(*model);
        EXPECT_EQ(model->moveImagesFrom(c.pages, c.target), c.pages);
        QStringList expected;
        for (int page : c.order)
            expected.append(before[page - 1]);
        EXPECT_EQ(ProjectTestSupport::iconOrder(*model), expected);
        expectWhole(*model);
    }
}

TEST_F(ProjectPages, SetAsidePagesComeBackInOrderAtTheTarget)
{
    // Setting aside pages 4 to 6 leaves P1, P2, P3 on the page list and P4, P5, P6 on the
    // set-aside list.
    const auto model = project(6);
    ASSERT_NE(model, nullptr);
    const QStringList before = ProjectTestSupport::iconOrder(*model);
    ASSERT_TRUE(model->moveImagesToTemporaryWithPages({4, 5, 6}));
    // Set-aside places 3 and 1 come back in set-aside order, P4 then P6, starting at page 2. The
    // returned list is sorted as {1, 3}.
    EXPECT_EQ(model->moveTemporaryAtpages({3, 1}, 2), (QList<qint64>{1, 3}));
    EXPECT_EQ(ProjectTestSupport::iconOrder(*model),
              (QStringList{before[0], before[3], before[5], before[1], before[2]}));
    EXPECT_EQ(model->temporarysArray().at(0).iconName, before[4]);
    // Only P5 is left, so set-aside place 2 does not exist and the call fails.
    EXPECT_FALSE(model->moveTemporaryAtpage(2, 1));
    expectWhole(*model);
}

// Duplicates that leave the page list, by deletion or by being set aside, take their marks along.
TEST_F(ProjectPages, NoLayKeepsMarksOfPagesThatAreGone)
{
    const auto model = project(3);
    ASSERT_NE(model, nullptr);
    // Count 3 at page 1 gives K, D, D, P2, P3. The whole group is then set aside, brought back at
    // page 3 and finally deleted with its group.
    model->setKeyFrameDupCount(3, 1);
    ASSERT_TRUE(model->moveImagesToTemporaryWithPages({1, 2, 3}));
    expectWhole(*model);
    model->moveTemporaryAtpages({1, 2, 3}, 3);
    expectWhole(*model);
    // Deleting key frame 3 takes its two duplicates, leaving the two plain pages.
    model->deleteImageAtPages({3}, false);
    EXPECT_EQ(model->imageCount(), 2);
    expectWhole(*model);
}

// A lay's marks are written in the order they came, each page's number following the page through inserts,
// moves, deletions and the set-aside list.
TEST_F(ProjectPages, TheListWritesALaysMarksInTheOrderTheyCame)
{
    const auto model = project(3);
    ASSERT_NE(model, nullptr);
    const PageInfo first = *model->pageInfoWithPage(1);
    const QString lay = first.laysArray[0];
    // Saves the project and reads the lay's RefPageArray back from the plist. This checks that the
    // written marks match the ones held in memory.
    const auto written = [&] {
        model->saveData();
        const QVariantMap plist = PropertyList::read(model->plistFilePath())->toMap();
        QList<qint64> marks;
        for (const QVariant& mark : plist[QStringLiteral("LaysDictionary")].toMap()[lay].toMap()[QStringLiteral("RefPageArray")].toList())
            marks.append(mark.toLongLong());
        return marks;
    };
    const struct {
        const char* step;
        std::function<void()> run;
        QList<qint64> marks;
    } steps[] = {
        {"two duplicates", [&] { model->setKeyFrameDupCount(3, 1); }, {1, 2, 3}},
        {"the key frame moves behind them", [&] { model->moveImageFrom(1, 3); }, {3, 1, 2}},
        {"a page naming the lay comes in", [&] { model->insertImageWithLays(first.laysArray, first.iconName, 2); }, {4, 1, 3, 2}},
        {"a page behind goes", [&] { model->deleteImageAtPage(6, false); }, {4, 1, 3, 2}},
        {"the first page is set aside", [&] { model->moveImageToTemporaryWithPage(1); }, {3, 2, 1}},
        {"and comes back fourth", [&] { model->moveTemporaryAtpage(1, 4); }, {3, 2, 1, 4}},
        {"a page goes with the duplicate behind it", [&] { model->deleteImageAtPage(1, false); }, {1, 2}},
    };
    for (const auto& step : steps) {
        step.run();
        EXPECT_EQ(written(), step.marks) << step.step;
        EXPECT_EQ(model->layInfoWithLayName(lay)->refPageArray, step.marks) << step.step;
    }
}

TEST_F(ProjectPages, KeyFrameLookupsWriteTheirDefaultsOnThePageList)
{
    const auto model = project(3);
    ASSERT_NE(model, nullptr);
    // repeatNumber starts unset. The first count lookup returns 1 and also stores 1 on the page.
    EXPECT_FALSE(model->pageInfoWithPage(2)->repeatNumber);
    EXPECT_EQ(model->keyFrameDupCountWithPage(2), 1);
    EXPECT_EQ(model->pageInfoWithPage(2)->repeatNumber, 1);
    // In the same way, asking whether page 3 is a key frame stores kKeyFrame on it.
    EXPECT_FALSE(model->pageInfoWithPage(3)->frameInfo);
    EXPECT_TRUE(model->keyFrameWithPage(3));
    EXPECT_EQ(model->pageInfoWithPage(3)->frameInfo, PageInfo::kKeyFrame);

    ASSERT_TRUE(model->moveImageToTemporaryWithPage(1));
    // On the set-aside list the same lookup answers true but writes nothing onto the page.
    EXPECT_TRUE(model->keyFrameWithPage(1, true));
    EXPECT_FALSE(model->pageInfoWithTempPage(1)->frameInfo);

    // After page 1 stops being a key frame, its count reads 0 and it still reports page 1 as its
    // key frame page.
    model->setKeyFrame(false, 1);
    EXPECT_EQ(model->keyFrameDupCountWithPage(1), 0);
    EXPECT_EQ(model->keyFramePageWithPage(1), 1);
}

TEST_F(ProjectPages, LookupsOutsideTheListsAnswerNothing)
{
    // After page 2 is set aside, each list holds one page. Page 2 is then out of range in both
    // lists, as are 0, -1 and 2^40.
    const auto model = project(2);
    ASSERT_NE(model, nullptr);
    model->moveImageToTemporaryWithPage(2);
    for (qint64 page : {qint64(0), qint64(-1), qint64(2), qint64(1) << 40}) {
        for (bool mark : {false, true}) {
            EXPECT_FALSE(model->pageInfoWithPage(page, mark)) << page;
            EXPECT_FALSE(model->laysAtPage(page, mark)) << page;
            EXPECT_TRUE(model->iconFullPathAtPage(page, mark).isEmpty());
            EXPECT_TRUE(model->snapshotFullPathAtPage(page, mark).isEmpty());
            EXPECT_TRUE(model->layFullPathAtPage(page, mark, 1).isEmpty());
            EXPECT_FALSE(model->keyFrameWithPage(page, mark));
            EXPECT_EQ(model->keyFrameDupCountWithPage(page, mark), 0);
        }
        EXPECT_FALSE(model->isOpenWithPage(page, 1));
        EXPECT_FALSE(model->setPage(page, 1, false));
        EXPECT_FALSE(model->copyImageAtPage(page));
        EXPECT_FALSE(model->moveImageToTemporaryWithPage(page));
    }
    // With two lays on the page, positions 0, 3 and -1 give no path. Hiding position 3 also fails.
    for (qint64 position : {0, 3, -1})
        EXPECT_TRUE(model->layFullPathAtPage(1, false, position).isEmpty());
    EXPECT_FALSE(model->setPage(1, 3, false));
    // For page 0 and page 40 of a one-page list, the key frame page still reads 1.
    EXPECT_EQ(model->keyFramePageWithPage(0), 1);
    EXPECT_EQ(model->keyFramePageWithPage(40), 1);
}

TEST_F(ProjectPages, VisibilityOfLays)
{
    const auto model = project(2);
    ASSERT_NE(model, nullptr);
    const QString lay = model->laysAtPage(1, false)->at(1);
    EXPECT_TRUE(model->isOpenWithPage(1, 2));
    // An unknown lay name counts as open, but an empty name does not. Hiding an unknown lay fails.
    EXPECT_TRUE(model->isOpenWithLayName(QStringLiteral("no such lay")));
    EXPECT_FALSE(model->isOpenWithLayName(QString()));
    EXPECT_FALSE(model->setLay(QStringLiteral("no such lay"), false));
    EXPECT_TRUE(model->setLay(lay, false));
    EXPECT_FALSE(model->isOpenWithPage(1, 2));
    EXPECT_EQ(model->layInfoWithLayName(lay)->isLayOpen, false);
}

TEST_F(ProjectPages, CreateLayAnswersTheNameItStored)
{
    const auto model = ProjectTestSupport::newProject();
    ASSERT_NE(model, nullptr);
    // A taken name gets "copy" plus the next number: the second A becomes Acopy1 and the third
    // Acopy2.
    EXPECT_EQ(model->createLay(QStringLiteral("A"), 1), QStringLiteral("A"));
    EXPECT_EQ(model->createLay(QStringLiteral("A"), 2), QStringLiteral("Acopy1"));
    EXPECT_EQ(model->createLay(QStringLiteral("A"), 2), QStringLiteral("Acopy2"));
    EXPECT_EQ(model->layInfoWithLayName(QStringLiteral("Acopy1"))->layPosition, 2);
    // Positions 0 and 3, a name starting with "../" and an empty name are each refused with an
    // empty answer.
    for (const auto& [name, position] : {std::pair{QStringLiteral("B"), qint64(0)}, {QStringLiteral("B"), qint64(3)},
                                         {QStringLiteral("../B"), qint64(1)}, {QString(), qint64(1)}})
        EXPECT_TRUE(model->createLay(name, position).isEmpty()) << name.toStdString() << position;

    // A name already ending in "copy" is stored as given. Asking for it again yields Xcopy1, while
    // a free name comes back unchanged.
    EXPECT_EQ(model->createLay(QStringLiteral("Xcopy"), 1), QStringLiteral("Xcopy"));
    EXPECT_EQ(model->rightNameWithName(QStringLiteral("Xcopy")), QStringLiteral("Xcopy1"));
    EXPECT_EQ(model->rightNameWithName(QStringLiteral("free")), QStringLiteral("free"));
}

// Every name comes from the one issuer of the process, so no two parts of the program can hand out the
// same file name.
TEST_F(ProjectPages, FreshNamesComeFromTheProcessWideIssuer)
{
    const auto model = project(1);
    ASSERT_NE(model, nullptr);
    // Names from the shared issuer are compared as strings. The issuer calls before and after,
    // plus dateString in between, bracket the names each operation used.
    const QString before = UniqueName::next();
    ASSERT_TRUE(model->createImageAtPage(2));
    const QString between = ProjectDataModel::dateString();
    ASSERT_TRUE(model->copyImageAtPage(2));
    const QString after = UniqueName::next();
    const PageInfo created = *model->pageInfoWithPage(2);
    const PageInfo copied = *model->pageInfoWithPage(3);
    for (const QString& name : created.laysArray + QStringList{created.iconName}) {
        EXPECT_GT(name, before);
        EXPECT_LT(name, between);
    }
    for (const QString& name : copied.laysArray + QStringList{copied.iconName}) {
        EXPECT_GT(name, between);
        EXPECT_LT(name, after);
    }
}

TEST_F(ProjectPages, CopyingAPageMakesANewKeyFrameWithCopiedFiles)
{
    const auto model = project(2);
    ASSERT_NE(model, nullptr);
    // Count 2 at page 2 makes page 3 its duplicate, and lay 1 of page 2 is then hidden.
    model->setKeyFrameDupCount(2, 2);
    model->setPage(2, 1, false);
    // The editor copies the last page of a group, so the copy follows the whole group.
    ASSERT_TRUE(model->copyImageAtPage(3));
    ASSERT_EQ(model->imageCount(), 4);
    const PageInfo source = *model->pageInfoWithPage(3);
    const PageInfo copy = *model->pageInfoWithPage(4);
    // The copy is a plain page: no frame mark, repeat count or open-lay mark. Its lays get new
    // names but the same bytes, and all are shown.
    EXPECT_FALSE(copy.frameInfo || copy.repeatNumber || copy.layOpenMark);
    const QDir folder(model->projectDicPath());
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(copy.laysArray[i], source.laysArray[i]);
        QFile from(folder.filePath(source.laysArray[i] + QStringLiteral(".png")));
        QFile to(folder.filePath(copy.laysArray[i] + QStringLiteral(".png")));
        ASSERT_TRUE(from.open(QIODevice::ReadOnly) && to.open(QIODevice::ReadOnly));
        EXPECT_EQ(from.readAll(), to.readAll());
        EXPECT_TRUE(model->isOpenWithLayName(copy.laysArray[i]));
    }
    EXPECT_EQ(QImage(folder.filePath(copy.iconName + QStringLiteral("Snapshot.png"))).size(), kPageSnapshotSize);
    EXPECT_EQ(QImage(folder.filePath(copy.iconName + QStringLiteral("Icon.png"))).size(), kPageIconSize);
    // The copy list comes back sorted as {1, 4}. Each copied page adds one page, so 4 + 2 = 6.
    EXPECT_EQ(model->copyImageAtPages({4, 1}), (QList<qint64>{1, 4}));
    EXPECT_EQ(model->imageCount(), 6);
    expectWhole(*model);
}

// The copy shows every lay: it takes its page's snapshot and icon only when they show every lay as well,
// and draws its own otherwise.
TEST_F(ProjectPages, ACopyTakesItsPagesImagesOnlyWhenTheyShowEveryLay)
{
    const struct {
        const char* what;
        std::function<void(ProjectDataModel&)> prepare;
        bool taken;
    } cases[] = {
        {"every lay shown", [](ProjectDataModel&) {}, true},
        {"a lay hidden", [](ProjectDataModel& m) { m.setPage(3, 2, false); }, false},
        {"the key frame's refresh left a lay out, shown again since",
         [](ProjectDataModel& m) {
             m.setPage(2, 1, false);
             m.setLay(m.laysAtPage(2, false)->at(0), true);
         },
         false},
        {"no snapshot", [](ProjectDataModel& m) { QFile::remove(m.snapshotFullPathAtPage(3, false)); }, false},
    };
    for (const auto& c : cases) {
        // Page 3 is page 2's duplicate and shares its images.
        const auto model = project(2);
        ASSERT_NE(model, nullptr);
        model->setKeyFrameDupCount(2, 2);
        c.prepare(*model);
        // Read before copying, so the comparison uses page 3's images as they were when the copy
        // started.
        const auto sourceSnapshot = UndoTestSupport::fileBytes(model->snapshotFullPathAtPage(3, false));
        const auto sourceIcon = UndoTestSupport::fileBytes(model->iconFullPathAtPage(3, false));

        ASSERT_TRUE(model->copyImageAtPage(3)) << c.what;
        EXPECT_NE(model->iconAtPage(4, false), model->iconAtPage(3, false)) << c.what;
        const auto snapshot = UndoTestSupport::fileBytes(model->snapshotFullPathAtPage(4, false));
        const auto icon = UndoTestSupport::fileBytes(model->iconFullPathAtPage(4, false));
        ASSERT_TRUE(snapshot && icon) << c.what;
        if (c.taken) {
            EXPECT_EQ(snapshot, sourceSnapshot) << c.what;
            EXPECT_EQ(icon, sourceIcon) << c.what;
        } else {
            EXPECT_EQ(QImage::fromData(*snapshot).size(), kPageSnapshotSize) << c.what;
            EXPECT_EQ(QImage::fromData(*icon).size(), kPageIconSize) << c.what;
        }
        // Files this case removed or left undrawn are drawn and recorded first, so the invariant
        // check sees a complete folder.
        ProjectTestSupport::drawMissingFiles(*model, &m_written);
        expectWhole(*model);
    }
}

TEST_F(ProjectPages, ReplacingALayMovesTheMark)
{
    const auto model = project(2);
    ASSERT_NE(model, nullptr);
    const QString old = model->laysAtPage(1, false)->at(0);
    // The replacement takes over the old lay's place on page 1 and its mark {1}. The old lay info
    // goes, and its file is gone after saving.
    EXPECT_TRUE(model->replaceLay(old, QStringLiteral("replacement"), 1));
    EXPECT_EQ(model->laysAtPage(1, false)->at(0), QStringLiteral("replacement"));
    EXPECT_EQ(model->layInfoWithLayName(QStringLiteral("replacement"))->refPageArray, QList<qint64>{1});
    EXPECT_FALSE(model->layInfoWithLayName(old));
    model->saveData();
    EXPECT_FALSE(fileExists(*model, old + QStringLiteral(".png")));
    // Replacing a lay with itself succeeds and keeps the lay. An unknown lay, or a new name
    // starting with "../", is refused.
    EXPECT_TRUE(model->replaceLay(QStringLiteral("replacement"), QStringLiteral("replacement"), 1));
    EXPECT_TRUE(model->layInfoWithLayName(QStringLiteral("replacement")));
    EXPECT_FALSE(model->replaceLay(QStringLiteral("absent"), QStringLiteral("x"), 1));
    EXPECT_FALSE(model->replaceLay(QStringLiteral("replacement"), QStringLiteral("../x"), 1));
    // With no new name, the lay is simply removed from the page, leaving one lay.
    EXPECT_TRUE(model->replaceLay(QStringLiteral("replacement"), std::nullopt, 1));
    EXPECT_EQ(model->laysAtPage(1, false)->size(), 1);
}

TEST_F(ProjectPages, RenamingForAMergeGivesFreshNamesAndRaisesMarks)
{
    const auto model = project(2);
    ASSERT_NE(model, nullptr);
    const QList<PageInfo> before = model->imagesArray();
    // Every icon and lay gets a fresh name with its files copied over. Marks rise by the start
    // value, so page index 0 becomes mark 6 and index 1 becomes mark 7.
    model->renameAllWithPageStart(5);
    const QList<PageInfo> after = model->imagesArray();
    ASSERT_EQ(after.size(), 2);
    for (int page = 0; page < 2; ++page) {
        EXPECT_NE(after[page].iconName, before[page].iconName);
        for (const char* suffix : {"Icon.png", "Snapshot.png"})
            EXPECT_TRUE(fileExists(*model, after[page].iconName + QLatin1String(suffix)));
        for (int position = 0; position < 2; ++position) {
            const QString lay = after[page].laysArray[position];
            EXPECT_NE(lay, before[page].laysArray[position]);
            EXPECT_EQ(model->layInfoWithLayName(lay)->refPageArray, QList<qint64>{page + 6});
            EXPECT_TRUE(fileExists(*model, lay + QStringLiteral(".png")));
            EXPECT_FALSE(model->layInfoWithLayName(before[page].laysArray[position]));
        }
    }
    // Only after saving are the old names' icon and lay files gone from the folder.
    model->saveData();
    for (const PageInfo& page : before) {
        EXPECT_FALSE(fileExists(*model, page.iconName + QStringLiteral("Icon.png")));
        EXPECT_FALSE(fileExists(*model, page.laysArray[0] + QStringLiteral(".png")));
    }
}

}  // namespace
