/*
 * Tests the accessory view of an open panel, which holds a layer pop-up and a begin-page text
 * field. Each control must read back what was set or typed, refuse what it cannot hold, and sit at
 * fixed places in a 600 x 50 view. The view must also ride inside a Qt file dialog, which it
 * switches to the non-native kind.
 */
#include "panels/SelectFramesAccessView.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

TEST(SelectFramesAccessViewTest, LayerChoiceRoundTrips)
{
    SelectFramesAccessView view;
    // A new view starts on layer 1.
    EXPECT_EQ(view.layMark(), 1u);
    const struct {
        quint64 set;
        quint64 layMark;
        const char* item;
    } cases[] = {
        {2, 2, "Forground"},
        {1, 1, "Middle Ground"},
        {2, 2, "Forground"},
        {0, 2, "Forground"},  // no such layer: the choice stays
        {3, 2, "Forground"},
    };
    // The cases run in order on one view. So an out-of-range 0 or 3 is checked against the choice
    // the case before it left, here 2.
    for (const auto& c : cases) {
        view.setLayMark(c.set);
        EXPECT_EQ(view.layMark(), c.layMark) << c.set;
        EXPECT_EQ(view.layMarkSelect()->currentText(), QString::fromLatin1(c.item));
    }
}

TEST(SelectFramesAccessViewTest, BeginPageRoundTripsAndReadsWhatTheUserTyped)
{
    SelectFramesAccessView view;
    view.setBeginPage(7);
    EXPECT_EQ(view.beginPageTF()->text(), QStringLiteral("7"));
    EXPECT_EQ(view.beginPage(), 7u);

    const struct {
        const char* typed;
        const char* shown;
        quint64 page;
    } cases[] = {
        {"12", "12", 12},
        {"", "", 0},
        {"-3", "3", 3},    // a minus sign is refused as it is typed
        {"4x", "4", 4},
        {"0", "0", 0},
    };
    for (const auto& c : cases) {
        view.beginPageTF()->clear();
        // Each character is inserted on its own so the field checks it as it is typed. The "-" and
        // "x" never show, and an empty field reads as page 0.
        for (const char ch : QByteArray(c.typed))
            view.beginPageTF()->insert(QString(QLatin1Char(ch)));
        EXPECT_EQ(view.beginPageTF()->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(view.beginPage(), c.page) << c.typed;
    }
}

TEST(SelectFramesAccessViewTest, ElementsFollowTheLayoutOfTheFactoryFrame)
{
    SelectFramesAccessView view;
    EXPECT_EQ(view.size(), QSize(600, 50));
    // y-up y0 = 15 from the bottom: 15 points below the top for the 20-point elements, 9 for the pop-up.
    const QList<QLabel*> labels = view.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0]->text(), QStringLiteral("Import As:"));
    EXPECT_EQ(labels[0]->geometry(), QRect(0, 15, 100, 20));
    EXPECT_EQ(labels[1]->text(), QStringLiteral("Insert Page:"));
    EXPECT_EQ(labels[1]->geometry(), QRect(350, 15, 100, 20));
    // The pop-up is 26 high, so its y-up 15 becomes 50 - 15 - 26 = 9 from the top.
    EXPECT_EQ(view.layMarkSelect()->geometry(), QRect(100, 9, 200, 26));
    EXPECT_EQ(view.beginPageTF()->geometry(), QRect(450, 15, 40, 20));
}

TEST(SelectFramesAccessViewTest, RidesInANonNativeOpenPanel)
{
    QFileDialog panel;
    SelectFramesAccessView* accessory = SelectFramesAccessView::selectFramesAccessView(panel);
    EXPECT_TRUE(panel.testOption(QFileDialog::DontUseNativeDialog));
    ASSERT_NE(panel.layout(), nullptr);
    // The accessory goes into the dialog's own layout, not merely among its children.
    EXPECT_GE(panel.layout()->indexOf(accessory), 0);
    EXPECT_TRUE(panel.isAncestorOf(accessory));

    accessory->setLayMark(2);
    accessory->setBeginPage(5);
    panel.show();
    EXPECT_TRUE(accessory->isVisible());
    panel.hide();
    // Hiding the panel keeps the values that were set before it opened.
    EXPECT_EQ(accessory->layMark(), 2u);
    EXPECT_EQ(accessory->beginPage(), 5u);
}

}  // namespace
