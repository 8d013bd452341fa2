#include "panels/ElidedLabel.h"

#include <gtest/gtest.h>

TEST(ElidedLabel, ShortensOnlyWhatDoesNotFitAndKeepsBothEnds)
{
    ElidedLabel label;
    label.setText(QStringLiteral("UD20261212200505071"));
    label.resize(2000, 20);
    EXPECT_EQ(label.shownText(), label.text());

    label.resize(label.fontMetrics().horizontalAdvance(label.text()) / 2, 20);
    const QString shown = label.shownText();
    EXPECT_LT(shown.size(), label.text().size());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("UD")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("71")));
    EXPECT_EQ(label.text(), QStringLiteral("UD20261212200505071"));
}

TEST(ElidedLabel, WhatIsShownFollowsEachChangeOfTextSizeAndFontAfterAPaint)
{
    // What a paint measured is kept for the next paints: every input it depends on still counts.
    ElidedLabel label;
    const QString longName = QStringLiteral("Walk cycle 4000, a name longer than its card shows");
    label.setText(longName);
    label.resize(2000, 24);
    label.grab();
    EXPECT_EQ(label.shownText(), longName);
    EXPECT_TRUE(label.toolTip().isEmpty());

    label.resize(120, 24);
    label.grab();
    EXPECT_LT(label.shownText().size(), longName.size());
    EXPECT_EQ(label.toolTip(), longName) << "a shortened text is the tool tip in full";

    label.setText(QStringLiteral("Short"));
    label.grab();
    EXPECT_EQ(label.shownText(), QStringLiteral("Short"));
    EXPECT_TRUE(label.toolTip().isEmpty());

    // A larger font on a label that may shrink its text: drawn smaller, down to the minimum.
    label.setText(longName);
    label.setMinimumPixelSize(8);
    QFont large = label.font();
    large.setPixelSize(30);
    label.setFont(large);
    label.grab();
    EXPECT_EQ(label.shownFont().pixelSize(), 8);
    label.setMinimumPixelSize(0);
    EXPECT_EQ(label.shownFont().pixelSize(), 30);
}
