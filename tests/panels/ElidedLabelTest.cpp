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
