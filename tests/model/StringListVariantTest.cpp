#include "model/StringListVariant.h"

#include <gtest/gtest.h>

namespace {

QVariant variantsOf(const QStringList& list)
{
    QVariantList entries;
    for (const QString& entry : list)
        entries.append(entry);
    return entries;
}

}  // namespace

// In turn, as a library's saves ask: each answer is the list given, whether it is the list asked for before, an
// equal one built apart, or another.
TEST(StringListVariantTest, EachAnswerIsTheListGiven)
{
    const QStringList walk{QStringLiteral("Walk"), QStringLiteral("Run")};
    const QStringList walkAgain{QStringLiteral("Walk"), QStringLiteral("Run")};
    QStringList renamed = walk;
    renamed[1] = QStringLiteral("Бег");
    const QStringList reordered{QStringLiteral("Run"), QStringLiteral("Walk")};
    struct Case {
        const char* name;
        QStringList list;
    };
    const Case cases[] = {
        {"the list read", walkAgain},
        {"the same list", walk},
        {"an equal list", walkAgain},
        {"one renamed", renamed},
        {"reordered", reordered},
        {"back to the first", walk},
        {"none", {}},
        {"none again", {}},
        {"one", {QStringLiteral("Hop")}},
    };
    StringListVariant value;
    // As read from the defaults: the value held there stands for the list until it changes.
    value.seed(walk, variantsOf(walk));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant answer = value.of(c.list);
        EXPECT_EQ(answer, variantsOf(c.list));
        EXPECT_EQ(answer.toStringList(), c.list);
    }
}
