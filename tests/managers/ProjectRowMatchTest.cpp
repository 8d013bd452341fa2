#include "managers/ProjectRowMatch.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Projects by letter: 'a'..'z' name one project each, '-' a row that shows none.
std::array<int, 26> projects;

QList<const void*> rows(const std::string& letters)
{
    QList<const void*> list;
    for (const char letter : letters)
        list.append(letter == '-' ? nullptr : &projects[static_cast<size_t>(letter - 'a')]);
    return list;
}

}  // namespace

// Every project keeps its card, wherever the change is; a row whose project had no card, or whose card another
// row of it took, gets none.
TEST(ProjectRowMatchTest, EachProjectKeepsTheCardThatShowedIt)
{
    struct Case {
        const char* name;
        std::string before;
        std::string now;
        QList<qsizetype> kept;
    };
    const Case cases[] = {
        {"unchanged", "abcd", "abcd", {0, 1, 2, 3}},
        {"added at the end", "abc", "abcd", {0, 1, 2, -1}},
        {"added at the start", "abc", "dabc", {-1, 0, 1, 2}},
        {"deleted at the end", "abcd", "abc", {0, 1, 2}},
        {"deleted in the middle", "abcde", "abde", {0, 1, 3, 4}},
        {"moved up", "abcde", "dabce", {3, 0, 1, 2, 4}},
        {"moved down", "abcde", "bcdae", {1, 2, 3, 0, 4}},
        {"two swapped", "ab", "ba", {1, 0}},
        {"one replaced by another", "abc", "adc", {0, -1, 2}},
        {"all new", "ab", "cd", {-1, -1}},
        {"from none", "", "ab", {-1, -1}},
        {"to none", "ab", "", {}},
        {"a row without a project keeps nothing", "a-b", "a-b", {0, -1, 2}},
        {"listed twice in the rows between", "xaby", "xbaay", {0, 2, 1, -1, 3}},
        {"a card that showed a project twice", "xaay", "xay", {0, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProjectRowMatch::keptRows(rows(c.before), rows(c.now)), c.kept);
    }
}
