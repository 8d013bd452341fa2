/*
 * Checks the swatch bar controller: the tables that place its selection mark and two bars, desk
 * and full-screen, sharing one preferences model stored in a temporary directory. Only the desk
 * bar has the `Owner` delegate, which records every brush colour handed over and supplies the host
 * widget for the shared panel and list. Presses are timed by hand through `mouseDownAt`. Two
 * presses far enough apart are two selections, and a quick second press opens the shared colour
 * panel on the swatch. The shared colour panel and palette list outlive each test, so the
 * destructor closes both.
 */
#include "panels/PTColorSelectedViewController.h"

#include "model/ExtenDataModel.h"
#include "panels/ColorSelectedLayout.h"
#include "panels/ColorTicketsItem.h"
#include "panels/ColorTicketsSelectViewController.h"
#include "panels/ImageView.h"
#include "panels/PTColorPanelView.h"
#include "panels/PTColorSelectView.h"
#include "panels/PTColorSelectedViewControllerDelegate.h"
#include "platform/SpecGeometry.h"

#include <QTemporaryDir>
#include "support/WaitUntil.h"
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

class Owner : public PTColorSelectedViewControllerDelegate {
public:
    // Each colour the desk bar hands to the brush, in order; `host` is where the shared panel and
    // palette list are shown.
    void setDrawViewBrushColor(const QColor& color) override { brushColors.push_back(color); }
    QWidget* colorSelectedViewControllerShouldShowColorTicketsViewInView(PTColorSelectedViewController*,
                                                                         QWidget*) override
    {
        return host;
    }

    std::vector<QColor> brushColors;
    QWidget* host = nullptr;
};

class ColorSelectedTest : public testing::Test {
protected:
    ColorSelectedTest()
    {
        host.resize(800, 600);
        owner.host = &host;
        // Both files live in the temporary directory, so the save test can reread them and no
        // other test's files are touched.
        preferences = std::make_unique<ExtenDataModel>(dir.filePath("ExtendUserInfo.plist"),
                                                       dir.filePath("SystemColorTickets.plist"));
        // Set before the bars are built, so both start with tag 2 selected.
        preferences->setCurColorTag(2);
        desk = std::make_unique<PTColorSelectedViewController>(preferences.get());
        desk->setDelegate(&owner);
        full = std::make_unique<PTColorSelectedViewController>(preferences.get());
        full->setIsFullScreen(true);
        // Building the desk bar's view hands the current colour to the brush once; the full-screen
        // bar has no delegate.
        desk->view();
        full->view();
    }
    ~ColorSelectedTest() override
    {
        PTColorPanelView::sharedColorPanel().removeFromSuperview();
        ColorTicketsSelectViewController::sharedColorTicketsViewController().closeSwatches(false);
    }

    // The mark's origin, y-up in its bar.
    static QPointF markOrigin(PTColorSelectedViewController& bar)
    {
        const QWidget* mark = bar.markImageView();
        // Converts the mark's frame to y-up within its bar so it can be compared with the layout
        // tables.
        return SpecGeometry::fromQt(QRectF(mark->geometry()), mark->parentWidget()->height()).topLeft();
    }

    QTemporaryDir dir;
    QWidget host;
    Owner owner;
    std::unique_ptr<ExtenDataModel> preferences;
    std::unique_ptr<PTColorSelectedViewController> desk;
    std::unique_ptr<PTColorSelectedViewController> full;
};

TEST(ColorSelectedLayoutTest, MarksFollowTheTablesOfBothBars)
{
    const QPointF fullScreen[] = {{13, 89}, {54, 89}, {94, 89}, {135, 89}, {14, 51},
                                  {54, 51}, {94, 51}, {135, 51}, {13, 13}, {54, 13}};
    const QPointF deskBar[] = {{107, 244}, {158, 233}, {93, 192}, {144, 183}, {77, 142},
                               {129, 131}, {59, 93},   {111, 81},  {39, 43},   {91, 31}};
    for (int tag = 0; tag < 10; ++tag) {
        EXPECT_EQ(ColorSelectedLayout::markOrigin(tag, true), fullScreen[tag]) << tag;
        EXPECT_EQ(ColorSelectedLayout::markOrigin(tag, false), deskBar[tag]) << tag;
        // In both bar kinds every mark rectangle lies wholly inside the bar.
        for (bool fs : {true, false})
            EXPECT_TRUE(QRectF(QPointF(0, 0), ColorSelectedLayout::barSize(fs))
                            .contains(QRectF(ColorSelectedLayout::markOrigin(tag, fs), ColorSelectedLayout::markSize(fs))))
                << tag;
    }
}

TEST_F(ColorSelectedTest, TheBarShowsTheSavedColoursAndHandsTheCurrentOneToTheBrush)
{
    ASSERT_EQ(owner.brushColors.size(), 1U);
    EXPECT_EQ(owner.brushColors[0], preferences->colorWithColorTag(2));
    for (int tag = 0; tag < 10; ++tag)
        EXPECT_EQ(desk->colorSelectView(tag)->color(), preferences->colorWithColorTag(tag)) << tag;
    EXPECT_EQ(markOrigin(*desk), QPointF(93, 192));
    EXPECT_EQ(markOrigin(*full), QPointF(94, 89));
    // Switching the full-screen bar to the desk layout moves its mark to the desk table's spot for
    // tag 2.
    full->setIsFullScreen(false);
    EXPECT_EQ(markOrigin(*full), QPointF(93, 192));
    QObject stranger;
    // An object that is not one of the bar's swatches maps to tag 0.
    EXPECT_EQ(desk->colorTagWithColorSelectedView(&stranger), 0);
    EXPECT_EQ(desk->colorTagWithColorSelectedView(desk->colorSelectView(7)), 7);
}

TEST_F(ColorSelectedTest, ClicksAtLeastAThirdOfASecondApartAreTwoSelections)
{
    PTColorSelectView* swatch = desk->colorSelectView(4);
    // Presses at 0.0 and 0.3 count as two selections, so the brush gets two more colours on top of
    // the one from setup, making 3, and the panel stays closed.
    swatch->mouseDownAt(0.0);
    swatch->mouseDownAt(0.3);
    EXPECT_EQ(owner.brushColors.size(), 3U);
    EXPECT_FALSE(PTColorPanelView::sharedColorPanel().isOpen());
    EXPECT_EQ(preferences->curColorTag(), 4);
    // A quick pair: the second press opens the panel on the swatch.
    swatch->mouseDownAt(0.5);
    PTColorPanelView& panel = PTColorPanelView::sharedColorPanel();
    EXPECT_TRUE(panel.isOpen());
    EXPECT_EQ(panel.parentWidget(), &host);
    EXPECT_EQ(panel.delegate(), swatch);
    EXPECT_EQ(panel.colorSelectPosition(), swatch->panelColorPosition());
    EXPECT_EQ(owner.brushColors.size(), 3U);
}

TEST_F(ColorSelectedTest, AQuickSecondClickOpensThePanelEvenWhenTheFirstWasVetoed)
{
    // A disabled bar vetoes the selection, so the current tag stays 2.
    desk->setEnabled(false);
    PTColorSelectView* swatch = desk->colorSelectView(6);
    swatch->mouseDownAt(10.0);
    EXPECT_EQ(preferences->curColorTag(), 2);
    // 0.1 after the vetoed press, the panel still opens.
    swatch->mouseDownAt(10.1);
    EXPECT_TRUE(PTColorPanelView::sharedColorPanel().isOpen());
}

TEST_F(ColorSelectedTest, SelectingInOneBarMovesTheOtherBarsMarkOnly)
{
    const QColor before = full->selectColor();
    // A selection in the desk bar moves the full-screen bar's mark and tag to 5, but that bar's
    // selected colour is unchanged.
    desk->colorSelectView(5)->mouseDownAt(1.0);
    EXPECT_EQ(markOrigin(*full), QPointF(54, 51));
    EXPECT_EQ(full->selectColorTag(), 5);
    EXPECT_EQ(full->selectColor(), before);
    EXPECT_EQ(desk->selectColor(), preferences->colorWithColorTag(5));
}

TEST_F(ColorSelectedTest, AnEditReachesTheOtherBarAndIsStoredWholeAtOnce)
{
    PTColorPanelView& panel = PTColorPanelView::sharedColorPanel();
    PTColorSelectView* swatch = desk->colorSelectView(3);
    // With no panel delegate, moving the panel reports to no swatch; the edit is delivered by hand
    // below.
    panel.setDelegate(nullptr);
    panel.setBrightnessValue(0.25F);
    ASSERT_TRUE(panel.setColorSelectPosition(QPointF(100, 120)));
    // The colour the panel shows there, as its report carries it.
    const QColor edited = panel.color();
    PTColorSelectView* twin = full->colorSelectView(3);
    const QPoint middle = twin->image().rect().center();
    // The twin's picture must differ first, so the equality check after the edit shows it was
    // redrawn.
    ASSERT_NE(twin->image().pixelColor(middle).rgb(), edited.rgb());
    swatch->colorPanelViewValueChanged(&panel, edited);

    EXPECT_EQ(twin->color(), edited);
    // Both swatches' pictures are the mask filled with the new colour.
    for (const PTColorSelectView* shown : {swatch, twin})
        EXPECT_EQ(shown->image().pixelColor(middle).rgb(), edited.rgb());
    EXPECT_FLOAT_EQ(twin->panelSlideValue(), 0.25F);
    EXPECT_EQ(twin->panelColorPosition(), QPointF(100, 120));
    EXPECT_EQ(preferences->curColorTag(), 3);
    EXPECT_EQ(full->selectColorTag(), 3);
    EXPECT_EQ(owner.brushColors.back(), edited);
    // The preferences hold the colour with the brightness and wheel point it was picked at.
    EXPECT_EQ(preferences->colorWithColorTag(3).rgb(), edited.rgb());
    EXPECT_FLOAT_EQ(preferences->panelSlideValueWithColorTag(3), 0.25F);
    EXPECT_EQ(preferences->panelColorPositionWithColorTag(3), QPointF(100, 120));

    // The edit schedules a save; waiting for both bars to finish makes the file safe to reread.
    ASSERT_TRUE(desk->savePending());
    ASSERT_TRUE(waitUntil([&] { return !desk->savePending() && !full->savePending(); }));
    // A new model over the same files shows the colour, brightness, wheel point and current tag
    // all reached the disk.
    const ExtenDataModel reread(dir.filePath("ExtendUserInfo.plist"), dir.filePath("SystemColorTickets.plist"));
    EXPECT_EQ(reread.colorWithColorTag(3).rgb(), edited.rgb());
    EXPECT_FLOAT_EQ(reread.panelSlideValueWithColorTag(3), 0.25F);
    EXPECT_EQ(reread.panelColorPositionWithColorTag(3), QPointF(100, 120));
    EXPECT_EQ(reread.curColorTag(), 3);
}

// The bars show the preferences' own colours: building them changes nothing, so nothing is written.
TEST_F(ColorSelectedTest, ShowingTheBarsSchedulesNoSave)
{
    EXPECT_FALSE(desk->savePending());
    EXPECT_FALSE(full->savePending());
    full->updateColors();
    EXPECT_FALSE(full->savePending());
}

TEST_F(ColorSelectedTest, APaletteLoadedFromTheListReachesEveryBarAndTheBrush)
{
    ColorTicketsSelectViewController& list = ColorTicketsSelectViewController::sharedColorTicketsViewController();
    // The palette button opens the shared list in the host with its hide timer running.
    desk->swatchesStateChange();
    ASSERT_TRUE(desk->ticketsViewShow());
    EXPECT_EQ(list.view()->parentWidget(), &host);
    EXPECT_TRUE(list.hideTimerActive());

    // The current colours become palette 0; a changed colour comes back when it is loaded.
    const QColor saved = preferences->colorWithColorTag(2);
    // `addItem` stores the current colours as a new palette; loading it later restores tag 2's
    // colour over the green set on the swatch.
    list.colorTicketsDidSelected(list.addItem());
    desk->colorSelectView(2)->setColor(Qt::green);
    list.colorTicketsDidSelected(list.ticketsArray().at(0));
    EXPECT_EQ(preferences->colorWithColorTag(2), saved);
    EXPECT_EQ(desk->colorSelectView(2)->color(), saved);
    EXPECT_EQ(full->colorSelectView(2)->color(), saved);
    EXPECT_EQ(owner.brushColors.back(), saved);
    EXPECT_EQ(desk->selectColorTag(), 2);

    // The button again closes the list without its report; the list's own timer reports later.
    desk->swatchesStateChange();
    EXPECT_FALSE(desk->ticketsViewShow());
    EXPECT_FALSE(list.isShown());
    list.disapper();
    EXPECT_FALSE(desk->ticketsViewShow());
}

// The list is shared and outlives the bars: one that opened it and then went (with its desk) is not told when
// the list closes.
TEST_F(ColorSelectedTest, TheSharedListForgetsABarThatWent)
{
    ColorTicketsSelectViewController& list = ColorTicketsSelectViewController::sharedColorTicketsViewController();
    desk->swatchesStateChange();
    ASSERT_EQ(list.delegate(), desk.get());
    desk->swatchesStateChange();
    // Destroying the bar that opened the list clears the list's delegate, so closing the list
    // afterwards calls no destroyed bar.
    desk.reset();
    EXPECT_EQ(list.delegate(), nullptr);
    list.closeSwatches(false);
}

}  // namespace
