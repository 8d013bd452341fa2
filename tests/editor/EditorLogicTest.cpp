/*
 * Checks the editor's pure helpers with plain inputs and no editor built: the mode table that maps
 * an editor state to what is enabled, hidden or on, the choice of the edited layer and its
 * buttons, the page slider's track and knob geometry, the pan and zoom limits that keep the canvas
 * over the viewport, and page clamping with its printed mark. Each test is a table of cases run in
 * a loop, with SCOPED_TRACE or a streamed name saying which row failed.
 */
#include "editor/EditorModeTable.h"
#include "editor/EditorState.h"
#include "editor/LayerChoice.h"
#include "editor/PageMath.h"
#include "editor/PageSlider.h"
#include "editor/ZoomLimits.h"
#include "panels/LayType.h"

#include <gtest/gtest.h>

namespace {

TEST(EditorModeTableTest, EachModeEnablesWhatItOffers)
{
    // All three states are read with the second argument true; the editing state with it false is
    // checked at the end, where it hides the background view.
    const EditorModeSettings editing = EditorModeTable::settingsForState(EditorStateEditing, true);
    const EditorModeSettings playing = EditorModeTable::settingsForState(EditorStatePlaying, true);
    const EditorModeSettings background = EditorModeTable::settingsForState(EditorStateBackground, true);
    const struct {
        const char* element;
        // A pointer to member lets one row name any bool field of EditorModeSettings, read below
        // as editing.*row.field.
        bool EditorModeSettings::*field;
        bool editing, playing, background;
    } rows[] = {
        {"page texts cleared", &EditorModeSettings::clearsPageTexts, false, false, true},
        {"undo and redo", &EditorModeSettings::undoRedoEnabled, true, false, true},
        {"onion buttons", &EditorModeSettings::onionButtonsEnabled, true, false, false},
        {"transport", &EditorModeSettings::transportEnabled, true, true, false},
        {"player hidden", &EditorModeSettings::playViewHidden, true, false, true},
        {"onion views hidden", &EditorModeSettings::onionViewsHidden, false, true, true},
        {"canvas hidden", &EditorModeSettings::drawViewHidden, false, true, false},
        {"other layer hidden", &EditorModeSettings::otherLayHidden, false, true, true},
        {"copy, new, delete", &EditorModeSettings::copyNewDeleteEnabled, true, false, false},
        {"clear", &EditorModeSettings::clearEnabled, true, false, true},
        {"add frames", &EditorModeSettings::addFramesEnabled, true, false, false},
        {"tools", &EditorModeSettings::toolsEnabled, true, false, true},
        {"visibility toggles", &EditorModeSettings::visibilityTogglesEnabled, true, false, false},
        {"speed slider", &EditorModeSettings::speedSliderEnabled, true, false, false},
        {"project menu", &EditorModeSettings::projectMenuEnabled, true, false, true},
        {"undo menu", &EditorModeSettings::undoRedoMenuEnabled, true, false, true},
        {"page menu", &EditorModeSettings::pageMenuEnabled, true, false, false},
        {"play menu", &EditorModeSettings::playMenuEnabled, true, true, false},
        {"frame manager menu", &EditorModeSettings::frameManagerMenuEnabled, true, true, false},
        {"layer buttons hidden", &EditorModeSettings::layerButtonsHidden, false, true, false},
        {"background button", &EditorModeSettings::backgroundButtonEnabled, true, false, false},
        {"tags by mode", &EditorModeSettings::tagsByMode, true, false, true},
        {"background button on", &EditorModeSettings::backgroundButtonOn, false, false, true},
    };
    // Each row is checked in all three states, so a row fails with its element's name.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.element);
        EXPECT_EQ(editing.*row.field, row.editing);
        EXPECT_EQ(playing.*row.field, row.playing);
        EXPECT_EQ(background.*row.field, row.background);
    }
    // Kept elements stay untouched outside background editing, where the lay buttons are enabled and off.
    EXPECT_FALSE(editing.layButtonsEnabled || editing.layButtonsOn || editing.layVisibilityTogglesOn);
    EXPECT_FALSE(playing.layButtonsEnabled || playing.layButtonsOn || playing.layVisibilityTogglesOn);
    EXPECT_EQ(background.layButtonsEnabled, true);
    EXPECT_EQ(background.layButtonsOn, false);
    EXPECT_EQ(background.layVisibilityTogglesOn, false);
    // The background view follows the project's switch only while editing.
    EXPECT_TRUE(EditorModeTable::settingsForState(EditorStateEditing, false).backgroundImageHidden);
    EXPECT_FALSE(editing.backgroundImageHidden);
    EXPECT_TRUE(playing.backgroundImageHidden);
    EXPECT_TRUE(background.backgroundImageHidden);
}

TEST(LayerChoiceTest, ButtonsFollowTheEditedLayer)
{
    // The first true argument, in this order, decides: background before middle ground before
    // foreground. With none true the result is 0, which is not one of the three types.
    EXPECT_EQ(LayerChoice::selectLayerType(true, true, true), LayTypeBackground);
    EXPECT_EQ(LayerChoice::selectLayerType(false, true, true), LayTypeMiddleGround);
    EXPECT_EQ(LayerChoice::selectLayerType(false, false, true), LayTypeForeground);
    EXPECT_EQ(LayerChoice::selectLayerType(false, false, false), 0);

    // Both cases with background true expect the same states whatever the middle flag is, so an
    // edited background overrides the middle ground.
    const struct {
        bool middle, background;
        LayerButtonStates expected;
    } cases[] = {
        {false, false, {false, true, true, false, false}},  // foreground edited: its button off-limits
        {true, false, {true, false, false, true, false}},
        {true, true, {true, true, false, false, true}},
        {false, true, {true, true, false, false, true}},
    };
    for (const auto& c : cases) {
        const LayerButtonStates s = LayerChoice::statesFor(c.middle, c.background);
        SCOPED_TRACE(testing::Message() << "middle " << c.middle << " background " << c.background);
        EXPECT_EQ(s.foregroundEnabled, c.expected.foregroundEnabled);
        EXPECT_EQ(s.middleGroundEnabled, c.expected.middleGroundEnabled);
        EXPECT_EQ(s.foregroundOn, c.expected.foregroundOn);
        EXPECT_EQ(s.middleGroundOn, c.expected.middleGroundOn);
        EXPECT_EQ(s.backgroundOn, c.expected.backgroundOn);
    }
}

// Halving the window halves x0, y and length (200, 680, 884 against 100, 340, 442), so the
// windowed track scales with the view. In full screen the page rectangle places it and the 9999
// size is ignored.
TEST(PageSliderTest, TheKnobPreviewsPagesAcrossTheTrack)
{
    // Windowed at 1280 wide: the track runs from 200 to 1084 on y 680.
    const PageSliderTrack window = PageSlider::track(false, {}, QSizeF(1280, 750));
    EXPECT_DOUBLE_EQ(window.x0, 200);
    EXPECT_DOUBLE_EQ(window.y, 680);
    EXPECT_DOUBLE_EQ(window.length, 884);
    const PageSliderTrack half = PageSlider::track(false, {}, QSizeF(640, 375));
    EXPECT_DOUBLE_EQ(half.x0, 100);
    EXPECT_DOUBLE_EQ(half.y, 340);
    EXPECT_DOUBLE_EQ(half.length, 442);
    // In full screen over the page: the page as designed on a panel at (10, 20).
    const PageSliderTrack full = PageSlider::track(true, QRectF(170, 85, 800, 600), QSizeF(9999, 9999));
    EXPECT_DOUBLE_EQ(full.x0, 128);
    EXPECT_DOUBLE_EQ(full.y, 688);

    const struct {
        const char* name;
        qreal x;
        qint64 pageCount;
        qint64 page;
        qreal center;
    } cases[] = {
        {"left of the track", 0, 12, 1, 210},
        {"right of the track", 5000, 12, 12, 1074},
        {"middle", 642, 11, 6, 642},
        {"just short of the end truncates", 1073, 12, 11, 1073},
        {"a one-page project", 900, 1, 1, 900},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With a 20-wide knob the centre stays between 210 and 1074 (x0 plus half the knob, end
        // minus half the knob). The pages fit spreading that 864-wide span over count minus one
        // steps and truncating: 1073 on 12 pages gives 863/864 × 11 ≈ 10.99, so 10 steps and page
        // 11. 642 on 11 pages gives exactly half of 10 steps, so page 6.
        const PageSliderPosition p = PageSlider::positionFor(c.x, 20, window, c.pageCount);
        EXPECT_EQ(p.page, c.page);
        EXPECT_DOUBLE_EQ(p.knobCenter, c.center);
    }
    // The 900-wide knob leaves no span to divide, and the page falls back to 1.
    EXPECT_EQ(PageSlider::positionFor(500, 900, window, 12).page, 1) << "a knob as wide as the track";

    // knobX gives the knob's left edge: page 1 sits at x0 (200), and page 12 at x0 + 884 − 20 =
    // 1064.
    EXPECT_DOUBLE_EQ(PageSlider::knobX(1, 12, 20, window), 200);
    EXPECT_DOUBLE_EQ(PageSlider::knobX(12, 12, 20, window), 1064);
    EXPECT_DOUBLE_EQ(PageSlider::knobX(1, 1, 20, window), 200) << "one page: no division by zero";
}

TEST(ZoomLimitsTest, TheCanvasAlwaysCoversTheViewport)
{
    // Each move is cut so that the frame still covers the 800 × 600 viewport. At x −50 a move of
    // 80 stops at 50, where the left edge reaches 0. A frame spanning −150 to 850 may move only
    // −50 before its right edge would fall below 800.
    const QSizeF viewport(800, 600);
    const struct {
        const char* name;
        QRectF frame;
        QSizeF delta;
        QSizeF allowed;
    } moves[] = {
        {"no pan at 1x", {0, 0, 800, 600}, {30, -30}, {0, 0}},
        {"stopped at the left edge", {-50, -50, 1000, 750}, {80, 0}, {50, 0}},
        {"stopped at the right edge", {-150, -50, 1000, 750}, {-80, 0}, {-50, 0}},
        {"free inside", {-100, -100, 1000, 750}, {20, 20}, {20, 20}},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.name);
        EXPECT_EQ(ZoomLimits::allowedMove(m.delta, m.frame, viewport), m.allowed);
    }
    // A 1520-wide frame is 1.9 × 800, so a zoom step of 0.6 is cut to 0.1 to stop at 2×. A step of
    // −0.1 at 1× becomes 0, and an empty frame or viewport allows no zoom.
    EXPECT_DOUBLE_EQ(ZoomLimits::allowedZoom(0.1, {0, 0, 800, 600}, viewport), 0.1);
    EXPECT_NEAR(ZoomLimits::allowedZoom(0.6, {0, 0, 1520, 1140}, viewport), 0.1, 1e-9) << "cut to 2x";
    EXPECT_DOUBLE_EQ(ZoomLimits::allowedZoom(-0.1, {0, 0, 800, 600}, viewport), 0) << "cut to 1x";
    EXPECT_DOUBLE_EQ(ZoomLimits::allowedZoom(0.1, {}, QSizeF()), 0);
    // The frame is shifted without resizing: its left edge moves from 30 to 0, and its top from
    // −400 to −75, where the 675-high frame ends at the viewport's bottom of 600.
    EXPECT_EQ(ZoomLimits::coveringFrame({30, -400, 900, 675}, viewport), QRectF(0, -75, 900, 675));
}

TEST(PageMathTest, PagesAreClampedAndPrinted)
{
    // Pages below 1 become 1 and pages above the count become the count; a count of 0 still gives
    // page 1. The mark pads both numbers to three digits and does not cut longer ones.
    EXPECT_EQ(PageMath::clampedPage(0, 5), 1);
    EXPECT_EQ(PageMath::clampedPage(9, 5), 5);
    EXPECT_EQ(PageMath::clampedPage(3, 5), 3);
    EXPECT_EQ(PageMath::clampedPage(3, 0), 1);
    EXPECT_EQ(PageMath::pageMarkText(10, 12), QStringLiteral("010/012"));
    EXPECT_EQ(PageMath::pageMarkText(1234, 5), QStringLiteral("1234/005"));
}

}  // namespace
