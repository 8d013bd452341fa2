/*
 * Tests the page-list arithmetic. blockMovePlan turns a block move into single moves, which
 * applyPlan replays on a numbered list for comparison with the expected order, first on worked
 * examples and then on every set of pages of lists up to seven long. Further cases check the
 * sorting helpers, raiseFrom, and how reconcileGroups and duplicatesAfter read key frames,
 * duplicates and repeat counts from PageInfo lists built by page().
 */
#include "model/PageListMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// The order of pages 1 .. count after the single moves of a plan, each clamped the way moveImageFrom
// clamps its target.
std::vector<int> applyPlan(int count, const QList<QPair<qint64, qint64>>& plan)
{
    // pages starts as 1 .. count; each pair removes the page at position `from` and inserts it at
    // the clamped target, both 1-based positions in the list as earlier pairs left it.
    std::vector<int> pages(count);
    std::iota(pages.begin(), pages.end(), 1);
    for (const auto& [from, to] : plan) {
        const qint64 target = std::clamp<qint64>(to, 1, count);
        // A source outside the list or a move onto its own position leaves the list as it is.
        if (from < 1 || from > count || from == target)
            continue;
        const int page = pages[from - 1];
        pages.erase(pages.begin() + from - 1);
        pages.insert(pages.begin() + target - 1, page);
    }
    return pages;
}

TEST(PageListMath, BlockMovesOfTheExamples)
{
    struct Case {
        int count;
        QList<qint64> pages;
        qint64 target;
        std::vector<int> expected;
    };
    // In the first case the list without pages 2 and 5 is 1 3 4 6 7 8 9 10, where position 8 holds
    // 10, so 2 and 5 land just before 10. The third shows a repeated page counted once and a
    // target of 0 taken as 1; target 9 in the fifth is one past the eight pages left.
    const Case cases[] = {
        {10, {2, 5}, 8, {1, 3, 4, 6, 7, 8, 9, 2, 5, 10}},
        {10, {5, 7}, 2, {1, 5, 7, 2, 3, 4, 6, 8, 9, 10}},
        {10, {5, 2, 5}, 0, {2, 5, 1, 3, 4, 6, 7, 8, 9, 10}},
        {10, {2, 5}, -4, {2, 5, 1, 3, 4, 6, 7, 8, 9, 10}},
        {10, {2, 5}, 9, {1, 3, 4, 6, 7, 8, 9, 10, 2, 5}},
        {6, {2, 3}, 4, {1, 4, 5, 2, 3, 6}},
        {6, {}, 3, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(applyPlan(c.count, PageListMath::blockMovePlan(c.pages, c.count, c.target)), c.expected)
            << "pages " << c.pages.size() << " to " << c.target;
}

// Every set of pages of short lists and every target the frame manager can pass: the pages land in
// ascending order in front of the page that stood at the target in the list without them.
TEST(PageListMath, BlockMovesLandAtTheTargetForEverySmallCase)
{
    for (int count = 1; count <= 7; ++count) {
        // Each bit pattern from 1 to 2^count - 1 picks one non-empty set; page p is in it when bit
        // p - 1 is on, and since pages are visited in order the set is ascending.
        for (int bits = 1; bits < (1 << count); ++bits) {
            QList<qint64> moved;
            std::vector<int> rest;
            for (int page = 1; page <= count; ++page) {
                if (bits & (1 << (page - 1)))
                    moved.append(page);
                else
                    rest.push_back(page);
            }
            // Targets run from 1 to one past the last remaining page: a count of 5 with 2 pages
            // moved gives targets 1 to 4.
            for (qint64 target = 1; target <= count - moved.size() + 1; ++target) {
                std::vector<int> expected = rest;
                expected.insert(expected.begin() + target - 1, moved.cbegin(), moved.cend());
                ASSERT_EQ(applyPlan(count, PageListMath::blockMovePlan(moved, count, target)), expected)
                    << "count " << count << " set " << bits << " target " << target;
            }
        }
    }
}

TEST(PageListMath, SortedDistinctAndRaised)
{
    EXPECT_EQ(PageListMath::distinctAscending({5, 2, 5, 9, 1}), (QList<qint64>{1, 2, 5, 9}));
    EXPECT_EQ(PageListMath::distinctDescending({5, 2, 5, 9, 1}), (QList<qint64>{9, 5, 2, 1}));
    QList<qint64> numbers{1, 4, 7, 3};
    PageListMath::raiseFrom(numbers, 4);
    // raiseFrom adds one to each number of 4 or more, so 4 and 7 become 5 and 8 while 1 and 3
    // stay.
    EXPECT_EQ(numbers, (QList<qint64>{1, 5, 8, 3}));
}

// The two lay names and the icon all derive from `lay`, so pages built from the same string draw
// the same lays, and pages compare equal when their frame kind and count match as well.
PageInfo page(std::optional<qint64> frameInfo, std::optional<qint64> repeat, const QString& lay)
{
    PageInfo info;
    info.laysArray = {lay, lay + QStringLiteral("-front")};
    info.iconName = lay;
    info.frameInfo = frameInfo;
    info.repeatNumber = repeat;
    return info;
}

TEST(PageListMath, ReconcilesGroupsWithWhatFollows)
{
    constexpr std::optional<qint64> none;
    struct Case {
        const char* what;
        QList<PageInfo> pages;
        QList<PageInfo> expected;
    };
    // In these cases frameInfo 1 marks a key frame and 2 a duplicate of the page before it; a key
    // frame's count covers itself and its duplicates, so in the first case one duplicate after "a"
    // makes the count 2, not 3.
    const Case cases[] = {
        {"a stale count shrinks to the duplicates present",
         {page(1, 3, "a"), page(2, none, "a"), page(none, none, "b")},
         {page(1, 2, "a"), page(2, none, "a"), page(none, none, "b")}},
        {"a missing count grows to the duplicates present",
         {page(none, none, "a"), page(2, none, "a"), page(2, none, "a")},
         {page(none, 3, "a"), page(2, none, "a"), page(2, none, "a")}},
        {"a duplicate with no key frame before it leads its own group",
         {page(2, none, "a"), page(2, none, "a")},
         {page(1, 2, "a"), page(2, none, "a")}},
        {"a duplicate of other lays is a key frame",
         {page(1, 2, "a"), page(2, none, "b")},
         {page(1, 1, "a"), page(1, none, "b")}},
        {"an unknown frame kind is a key frame; duplicates carry no count",
         {page(7, none, "a"), page(2, 4, "a")},
         {page(1, 2, "a"), page(2, none, "a")}},
        {"key frames without counts stay as they are",
         {page(none, none, "a"), page(1, 1, "b")},
         {page(none, none, "a"), page(1, 1, "b")}},
    };
    for (const Case& c : cases) {
        QList<PageInfo> pages = c.pages;
        PageListMath::reconcileGroups(pages);
        EXPECT_EQ(pages, c.expected) << c.what;
    }
}

TEST(PageListMath, DuplicatesAfterStopsAtTheFirstOtherPage)
{
    const QList<PageInfo> pages = {page(1, 4, "a"), page(2, std::nullopt, "a"), page(1, 1, "b"),
                                   page(2, std::nullopt, "b")};
    // From index 0 the answer is 1 although that page claims 4, since index 2 draws "b" and ends
    // the run; the last index has nothing after it.
    EXPECT_EQ(PageListMath::duplicatesAfter(pages, 0), 1);
    EXPECT_EQ(PageListMath::duplicatesAfter(pages, 2), 1);
    EXPECT_EQ(PageListMath::duplicatesAfter(pages, 3), 0);
}

}  // namespace
