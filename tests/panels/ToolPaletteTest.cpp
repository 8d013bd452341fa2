// The tool palette: where it starts, the brush chooser's paging and choice, the labelled sliders' floors,
// the pressure toggles, the clip-tool button and the swatch bar it holds.

#include "PanelTestEvents.h"

#include "model/ExtenDataModel.h"
#include "panels/BrushSelectView.h"
#include "panels/DrawToolsViewController.h"
#include "panels/DrawToolsViewControllerDelegate.h"
#include "panels/ImageButton.h"
#include "panels/PTColorSelectView.h"
#include "panels/PTColorSelectedViewController.h"
#include "panels/PropertySliderView.h"
#include "panels/PropertySliderViewDelegate.h"
#include "panels/SizeSliderView.h"
#include "panels/VerticalSliderView.h"

#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using PanelTestEvents::mouse;

// Every report of the palette, as text: "brush 3", "change 1 64", "effect 0 on", ...
class Reports : public DrawToolsViewControllerDelegate {
public:
    void drawToolsViewControllerDidSelectBrush(DrawToolsViewController*, quint64 brushType) override
    {
        // brushType is the chosen tile's index, as clicking tile 3 logging "brush 3" shows.
        log.push_back("brush " + std::to_string(brushType));
    }
    void drawToolsViewControllerDidBeginChange(DrawToolsViewController*, float value, DrawToolsSliderType type) override
    {
        log.push_back("begin " + line(value, type));
    }
    void drawToolsViewControllerDidChange(DrawToolsViewController*, float value, DrawToolsSliderType type) override
    {
        log.push_back("change " + line(value, type));
    }
    void drawToolsViewControllerDidFinishChange(DrawToolsViewController*, float value, DrawToolsSliderType type) override
    {
        log.push_back("finish " + line(value, type));
    }
    void drawToolsViewControllerDidUpdateEffect(DrawToolsViewController*, bool enabled, DrawToolsSliderType type) override
    {
        // Slider types print as numbers: the size slider is 1 and the opacity slider 0, as the
        // waking test's "change 1 64" and "change 0 1" show.
        log.push_back("effect " + std::to_string(type) + (enabled ? " on" : " off"));
    }
    void drawToolsViewControllerBrushColorDidChange(DrawToolsViewController*, const QColor& color) override
    {
        log.push_back("colour " + color.name().toStdString());
    }
    // mayOpen is the answer to whether the clip tool may open. The clip-tool test flips it to see
    // the button refuse and then accept.
    bool drawToolsViewControllerGraphToolShouldOpen(DrawToolsViewController*) override { return mayOpen; }
    void drawToolsViewControllerGraphToolDidOpen(DrawToolsViewController*) override { log.push_back("clip tool"); }

    static std::string line(float value, DrawToolsSliderType type)
    {
        // QString::number writes the shortest form with up to six significant digits. So 64.0f
        // prints "64" and 0.1f prints "0.1", where std::to_string would give "64.000000".
        return std::to_string(type) + " " + QString::number(static_cast<double>(value)).toStdString();
    }

    std::vector<std::string> log;
    bool mayOpen = true;
};

// An owner that also places its palette's swatch bar's palette list.
class PlacingReports : public Reports, public PTColorSelectedViewControllerDelegate {
public:
    // Answers the swatch bar's placement questions with a fixed frame and its own host. The test
    // can then tell the owner's answers apart from the palette's defaults.
    std::optional<QRectF> colorSelectedViewControllerShouldShowColorTicketsViewRect(PTColorSelectedViewController*,
                                                                                    const QRectF&) override
    {
        return QRectF(10, 20, 30, 40);
    }
    QWidget* colorSelectedViewControllerShouldShowColorTicketsViewInView(PTColorSelectedViewController*,
                                                                         QWidget*) override
    {
        return &host;
    }
    QWidget host;
};

class ToolPaletteTest : public testing::Test {
protected:
    // The bar is set and the delegate attached before awakeFromNib, so waking reports the bar's
    // colour and those reports reach the log. The log is then cleared, so each test sees only its
    // own reports.
    ToolPaletteTest()
    {
        palette.setColorSelectVC(new PTColorSelectedViewController(&colours));
        palette.setDelegate(&reports);
        palette.awakeFromNib();
        // Shown at a fixed size, the chooser and sliders are laid out before any test computes
        // click points from their geometry.
        palette.view()->resize(120, 520);
        palette.view()->show();
        reports.log.clear();
    }

    // A press and a release on tile `index`, in the chooser's own coordinates.
    void clickTile(quint64 index)
    {
        BrushSelectView* chooser = palette.brushSelectView();
        // Tile geometry is in the content view's coordinates while the events go to the chooser,
        // hence the mapping.
        const QPoint centre = chooser->brushItem(index)->geometry().center();
        const QPointF at = chooser->contentView()->mapTo(chooser, centre);
        mouse(chooser, QEvent::MouseButtonPress, at, Qt::LeftButton);
        mouse(chooser, QEvent::MouseButtonRelease, at, Qt::NoButton);
    }

    // dir is declared before colours, so the temporary folder exists when colours takes its file
    // paths.
    QTemporaryDir dir;
    ExtenDataModel colours{dir.filePath(QStringLiteral("ExtendUserInfo.plist")),
                           dir.filePath(QStringLiteral("SystemColorTickets.plist"))};
    // reports and colours are declared before palette, so palette is destroyed first. It therefore
    // never outlives the delegate and data it points to.
    Reports reports;
    DrawToolsViewController palette;
};

TEST_F(ToolPaletteTest, OnWakingItReportsTheColourThenTheBrushThenTheSizeThenTheOpacity)
{
    // The tag is set before the fresh palette is built, so the colour reported on waking is tag
    // 3's.
    colours.setCurColorTag(3);
    DrawToolsViewController fresh;
    auto* bar = new PTColorSelectedViewController(&colours);
    fresh.setColorSelectVC(bar);
    Reports heard;
    fresh.setDelegate(&heard);
    fresh.awakeFromNib();
    const std::string colour = "colour " + colours.colorWithColorTag(3).name().toStdString();
    // Waking reports the bar's colour, then brush 0, then size 64 and opacity 1, in that order.
    EXPECT_EQ(heard.log, (std::vector<std::string>{colour, "brush 0", "change 1 64", "change 0 1"}));
    EXPECT_EQ(fresh.brushSelectView()->count(), 8u);
    EXPECT_TRUE(fresh.needChangeBrush());
    // Once set and woken, the palette is the bar's delegate and parent, and the bar is the
    // full-screen kind.
    EXPECT_TRUE(bar->isFullScreen()) << "the palette's bar is the full-screen one";
    EXPECT_EQ(bar->delegate(), &fresh);
    EXPECT_EQ(bar->parent(), &fresh) << "held by the palette";

    // Without a bar there is no colour to report.
    DrawToolsViewController bare;
    Reports none;
    bare.setDelegate(&none);
    bare.awakeFromNib();
    EXPECT_EQ(none.log, (std::vector<std::string>{"brush 0", "change 1 64", "change 0 1"}));
    EXPECT_FALSE(bare.selectColor().isValid());
}

TEST_F(ToolPaletteTest, AColourChosenOnItsSwatchBarIsReportedAsTheBrushColour)
{
    PTColorSelectedViewController* bar = palette.colorSelectVC();
    QWidget* barView = bar->view();
    barView->show();
    PTColorSelectView* swatch = bar->colorSelectView(6);
    // The click goes to the bar's view at the swatch's centre, so the bar's own hit testing has to
    // pick swatch 6.
    PanelTestEvents::click(barView, QPointF(swatch->geometry().center()));
    EXPECT_EQ(reports.log, (std::vector<std::string>{"colour " + colours.colorWithColorTag(6).name().toStdString()}));
    EXPECT_EQ(palette.selectColor(), colours.colorWithColorTag(6));

    // The palette list opens where the palette's owner says, when it says; else where the bar proposes.
    EXPECT_FALSE(palette.colorSelectedViewControllerShouldShowColorTicketsViewRect(bar, QRectF()).has_value());
    EXPECT_EQ(palette.colorSelectedViewControllerShouldShowColorTicketsViewInView(bar, nullptr), nullptr);
    PlacingReports placing;
    palette.setDelegate(&placing);
    EXPECT_EQ(palette.colorSelectedViewControllerShouldShowColorTicketsViewRect(bar, QRectF()), QRectF(10, 20, 30, 40));
    EXPECT_EQ(palette.colorSelectedViewControllerShouldShowColorTicketsViewInView(bar, nullptr), &placing.host);
    // Clearing the delegate stops the palette from pointing at placing once the test body ends.
    palette.setDelegate(nullptr);
}

TEST_F(ToolPaletteTest, PagingNeverWrapsAndTheButtonsShowOnlyWhereTilesAreOutOfSight)
{
    // 500 high: nine tiles in sight; 300 high (260 between the paging buttons): five.
    const struct {
        int tiles;
        int height;
        quint64 maxOffset;
    } cases[] = {{0, 500, 0}, {8, 500, 0}, {9, 500, 0}, {12, 500, 3}, {5, 300, 0}, {8, 300, 3}};
    // maxOffset is the number of tiles beyond those in sight, never below 0: 12 - 9 = 3 and 8 - 5
    // = 3. Zero, 8 and 9 tiles in 500, and 5 in 300, all fit.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tiles << " tiles, " << c.height << " high");
        BrushSelectView chooser;
        chooser.resize(71, c.height);
        for (int i = 0; i < c.tiles; ++i)
            chooser.addBrushItemWithImage(QImage(71, 45, QImage::Format_ARGB32));
        // The 40 taken off the height is the two 20-point paging buttons, as in the minimum size
        // checked below.
        EXPECT_EQ(BrushSelectView::maxOffset(static_cast<quint64>(c.tiles), BrushSelectView::tilesInSight(c.height - 40)),
                  c.maxOffset);
        QList<QRect> places;
        for (quint64 i = 0; i < chooser.count(); ++i)
            places.append(chooser.brushItem(i)->geometry());
        // The back button starts hidden, and forward shows only when some tile is out of sight.
        EXPECT_FALSE(chooser.backBtn()->isVisibleTo(&chooser));
        EXPECT_EQ(chooser.forwardBtn()->isVisibleTo(&chooser), c.maxOffset > 0);
        // Six presses are more than any maxOffset here, so forward must stop at its limit instead
        // of wrapping.
        for (int press = 0; press < 6; ++press)
            chooser.forwardAction();
        EXPECT_EQ(chooser.offset(), c.maxOffset) << "forward raises the offset up to its limit";
        EXPECT_FALSE(chooser.forwardBtn()->isVisibleTo(&chooser));
        EXPECT_EQ(chooser.backBtn()->isVisibleTo(&chooser), c.maxOffset > 0);
        if (c.maxOffset == 0) {
            for (quint64 i = 0; i < chooser.count(); ++i)
                EXPECT_EQ(chooser.brushItem(i)->geometry(), places[static_cast<qsizetype>(i)]) << i;
            continue;
        }
        // Each step forward moves every tile one step up, so the tile `offset` places on stands first; back
        // brings them down again.
        EXPECT_EQ(chooser.brushItem(c.maxOffset)->geometry(), places[0]);
        // One step back lowers the offset by exactly one.
        chooser.backAction();
        EXPECT_EQ(chooser.offset(), c.maxOffset - 1);
        for (int press = 0; press < 6; ++press)
            chooser.backAction();
        EXPECT_EQ(chooser.offset(), 0u) << "back stops at the first tile";
        EXPECT_EQ(chooser.brushItem(0)->geometry(), places[0]);
    }
    // Squeezed, the chooser keeps four tiles in sight and pages to the others.
    BrushSelectView chooser;
    for (int i = 0; i < 8; ++i)
        chooser.addBrushItemWithImage(QImage(71, 45, QImage::Format_ARGB32));
    // Four 45-point tiles, five 2-point gaps around them and the two 20-point buttons: 180 + 10 +
    // 40 = 230.
    EXPECT_EQ(chooser.minimumSizeHint().height(), 4 * 45 + 5 * 2 + 2 * 20);
    // Even a height with no room keeps one tile in sight.
    EXPECT_EQ(BrushSelectView::tilesInSight(0), 1u);
}

TEST_F(ToolPaletteTest, TheTilesInSightShareTheHeightWithTheFirstAtTheTop)
{
    // Nine in sight of twelve in 500 points: gaps of (500 - 405) / 10.
    EXPECT_EQ(BrushSelectView::tileFrame(QSize(100, 500), 12, 0, 0), QRect(29, 0, 71, 45));
    EXPECT_EQ(BrushSelectView::tileFrame(QSize(100, 500), 12, 0, 2), QRect(29, 109, 71, 45));
    EXPECT_EQ(BrushSelectView::tileFrame(QSize(100, 500), 12, 3, 3), QRect(29, 0, 71, 45));
    // An offset of 3 moves every tile up three pitches. Tile 0 goes to -3 * 54.5 = -163.5, shown
    // as -164, and tile 3 to 0.
    EXPECT_EQ(BrushSelectView::tileFrame(QSize(100, 500), 12, 3, 0).top(), -164);
}

TEST_F(ToolPaletteTest, SettingTheBrushMarksItsTileAndReportsNothing)
{
    BrushSelectView* chooser = palette.brushSelectView();
    // The chosen tile is drawn opaque and every other one at kFadedAlpha.
    palette.setBrushIndex(7);
    for (quint64 i = 0; i < chooser->count(); ++i)
        EXPECT_DOUBLE_EQ(chooser->tileAlpha(i), i == 7 ? 1.0 : BrushSelectView::kFadedAlpha) << i;
    // Index 8 is past the eight tiles, so the call is ignored and 7 stays.
    palette.setBrushIndex(8);
    EXPECT_EQ(palette.brushIndex(), 7u) << "no ninth tile";
    // Setting the index from code reports nothing; only a user's choice does.
    EXPECT_TRUE(reports.log.empty());
}

TEST_F(ToolPaletteTest, AClickOnATileChoosesItUnlessItWasADragOrTheChoiceIsBarred)
{
    clickTile(3);
    EXPECT_EQ(palette.brushIndex(), 3u);
    EXPECT_EQ(reports.log, (std::vector<std::string>{"brush 3"}));

    // A drag that ends on a tile chooses nothing.
    BrushSelectView* chooser = palette.brushSelectView();
    const QPointF on5 = chooser->contentView()->mapTo(chooser, chooser->brushItem(5)->geometry().center());
    // The press starts 30 points below tile 5's centre. Press and release points differ, so the
    // gesture is a drag.
    mouse(chooser, QEvent::MouseButtonPress, on5 + QPointF(0, 30), Qt::LeftButton);
    mouse(chooser, QEvent::MouseMove, on5, Qt::LeftButton);
    mouse(chooser, QEvent::MouseButtonRelease, on5, Qt::NoButton);
    EXPECT_EQ(palette.brushIndex(), 3u);

    // With brush changes barred, a clean click on tile 6 neither changes the index nor adds a
    // report.
    palette.setNeedChangeBrush(false);
    clickTile(6);
    EXPECT_EQ(palette.brushIndex(), 3u);
    EXPECT_EQ(reports.log.size(), 1u);
}

TEST_F(ToolPaletteTest, TheSlidersHoldTheirFloorsAndTheirLabelsFollow)
{
    // Raising the floor to 8 lifts the size of 5 with it, and the label shows the clamped value.
    palette.setSizeValue(5);
    palette.setMinSizeValue(8);
    EXPECT_FLOAT_EQ(palette.sizeValue(), 8);
    EXPECT_EQ(palette.sizeSlider()->titleLbl()->text(), QStringLiteral("8"));
    // Opacity has a floor of 0.1, so 0.05 is raised. Size has a ceiling, so 500 shows as 128.
    palette.setOpacityValue(0.05f);
    EXPECT_FLOAT_EQ(palette.opacityValue(), 0.1f);
    EXPECT_EQ(palette.opacitySlider()->titleLbl()->text(), QStringLiteral("0.1"));
    palette.setSizeValue(500);
    EXPECT_EQ(palette.sizeSlider()->titleLbl()->text(), QStringLiteral("128"));
    EXPECT_TRUE(reports.log.empty()) << "setting reports nothing";
}

TEST_F(ToolPaletteTest, ADragOnASliderReportsItsBeginChangesAndFinishWithItsType)
{
    VerticalSliderView* slider = palette.opacitySlider()->slider();
    const QPointF bottom(slider->width() / 2.0, slider->height() - 1.0);
    // A press near the bottom of the vertical slider asks for its minimum. The begin carries the
    // starting opacity 1, and the finish carries the 0.1 floor, not 0.
    mouse(slider, QEvent::MouseButtonPress, bottom, Qt::LeftButton);
    mouse(slider, QEvent::MouseButtonRelease, bottom, Qt::NoButton);
    ASSERT_GE(reports.log.size(), 2u);
    EXPECT_EQ(reports.log.front(), "begin 0 1");
    EXPECT_EQ(reports.log.back(), "finish 0 0.1");
    EXPECT_EQ(palette.opacitySlider()->titleLbl()->text(), QStringLiteral("0.1"));
}

// Vetoes every effect toggle and counts any report of a new state.
class Refusing : public PropertySliderViewDelegate {
public:
    void sliderViewDidBeginSlider(PropertySliderView*, float) override {}
    void sliderViewValueDidChanged(PropertySliderView*, float) override {}
    void sliderViewDidFinishSlider(PropertySliderView*, float) override {}
    bool sliderViewShouldUpdateEffectStatus(PropertySliderView*, bool) override { return false; }
    void sliderViewDidUpdateEffectStatus(PropertySliderView*, bool) override { ++reported; }
    int reported = 0;
};

TEST_F(ToolPaletteTest, APressureToggleReportsItsNewStateOnceWithItsSlidersType)
{
    // One click on size and two on opacity give one report each. Size is turned on, then opacity
    // on and off again, so only size pressure stays enabled.
    palette.sizeSlider()->effectEnabledBtn()->click();
    palette.opacitySlider()->effectEnabledBtn()->click();
    palette.opacitySlider()->effectEnabledBtn()->click();
    EXPECT_EQ(reports.log, (std::vector<std::string>{"effect 1 on", "effect 0 on", "effect 0 off"}));
    EXPECT_TRUE(palette.enableSizePresses());
    EXPECT_FALSE(palette.enableOpacityPresses());

    // A refused toggle turns back and reports nothing.
    SizeSliderView alone;
    Refusing refusing;
    alone.setDelegate(&refusing);
    // The refused click leaves the effect off and sends no report.
    alone.effectEnabledBtn()->click();
    EXPECT_FALSE(alone.effectEnable());
    EXPECT_EQ(refusing.reported, 0);
}

TEST_F(ToolPaletteTest, TheClipToolButtonFlipsOnlyWhenTheOwnerAllowsIt)
{
    // With the owner refusing, the click neither flips the clip tool's state nor reports. Once
    // allowed, the state flips and the opening is reported.
    reports.mayOpen = false;
    palette.graphToolBtn()->click();
    EXPECT_FALSE(palette.graphToolEnable());
    EXPECT_TRUE(reports.log.empty());
    reports.mayOpen = true;
    palette.graphToolBtn()->click();
    EXPECT_TRUE(palette.graphToolEnable());
    EXPECT_EQ(reports.log, (std::vector<std::string>{"clip tool"}));
}

}  // namespace
