/*
 * Checks that PageInfo and LayInfo read from and write back to the property-list maps the project
 * stores, keeping keys they do not know, and how they treat absent values or values of the wrong
 * kind.
 */
#include "model/LayInfo.h"
#include "model/PageInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(PageInfoRecord, RoundTripsEveryKeyAndKeepsUnknownOnes)
{
    const QVariantMap plist = {
        {QStringLiteral("LaysArray"), QVariantList{QStringLiteral("20240101000000001"), QStringLiteral("20240101000000002")}},
        {QStringLiteral("IconName"), QStringLiteral("20240101000000003")},
        {QStringLiteral("kFrameInfo"), qint64(1)},
        {QStringLiteral("kReapeatNumber"), qint64(3)},
        {QStringLiteral("ImageLayOpenMarkKey"), qint64(1)},
        {QStringLiteral("FutureKey"), QStringLiteral("kept")},
    };
    const PageInfo page = PageInfo::fromPlist(plist);
    EXPECT_EQ(page.laysArray, (QStringList{QStringLiteral("20240101000000001"), QStringLiteral("20240101000000002")}));
    EXPECT_EQ(page.iconName, QStringLiteral("20240101000000003"));
    EXPECT_EQ(page.frameInfo, 1);
    EXPECT_EQ(page.repeatNumber, 3);
    EXPECT_EQ(page.layOpenMark, 1);
    // toPlist must give back the very map that was read, so the unknown FutureKey survives a read
    // and a write.
    EXPECT_EQ(page.toPlist(), plist);
}

TEST(PageInfoRecord, AbsentAndWrongKindsReadAsAbsent)
{
    const PageInfo page = PageInfo::fromPlist({
        {QStringLiteral("LaysArray"), QVariantList{qint64(5), QStringLiteral("b")}},
        {QStringLiteral("IconName"), qint64(9)},
        {QStringLiteral("kFrameInfo"), QStringLiteral("two")},
    });
    // A list item that is not a string becomes an empty name in its place, so "b" keeps index 1.
    EXPECT_EQ(page.laysArray, (QStringList{QString(), QStringLiteral("b")}));
    EXPECT_TRUE(page.iconName.isEmpty());
    // A frame kind given as a string stays absent, and a page with no frame kind counts as a key
    // frame.
    EXPECT_FALSE(page.frameInfo);
    EXPECT_TRUE(page.isKeyFrame());
    // An absent repeat count is left out on writing rather than written as some value.
    EXPECT_FALSE(page.toPlist().contains(QStringLiteral("kReapeatNumber")));
}

TEST(LayInfoRecord, RoundTripsAndWritesVisibilityOnlyOnceSet)
{
    const QVariantMap plist = {
        {QStringLiteral("LayPosition"), qint64(2)},
        {QStringLiteral("RefPageArray"), QVariantList{qint64(1), qint64(4)}},
        {QStringLiteral("Extra"), true},
    };
    LayInfo lay = LayInfo::fromPlist(plist);
    EXPECT_EQ(lay.layPosition, 2);
    EXPECT_EQ(lay.refPageArray, (QList<qint64>{1, 4}));
    // Without an isLayOpen key the visibility stays unset and the map written back has no such
    // key; assigning it, even to false, makes toPlist write it.
    EXPECT_FALSE(lay.isLayOpen);
    EXPECT_EQ(lay.toPlist(), plist);
    lay.isLayOpen = false;
    EXPECT_EQ(lay.toPlist().value(QStringLiteral("isLayOpen")), QVariant(false));
}

}  // namespace
