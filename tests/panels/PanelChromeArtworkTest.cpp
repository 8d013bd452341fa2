#include "platform/Resources.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// The widgets stretch, slice and overlay this artwork by its size in points (drawn at twice that), so each
// picture must be there at the size its widget was laid out for, with clear corners where it is rounded.
TEST(PanelChromeArtworkTest, EveryPictureIsThereAtItsSize)
{
    const struct {
        const char* name;
        QSize points;
        bool clearCorners;
    } cases[] = {
        {"alert_bg.png", {380, 212}, true},
        {"alert_button.png", {120, 36}, true},
        {"alert_button_down.png", {120, 36}, true},
        {"option_bg@2x.png", {313, 165}, true},
        {"option_delete_frame@2x.png", {137, 83}, true},
        {"option_clear_frame.png", {137, 83}, true},
        {"repeat_bg.png", {220, 108}, true},
        {"repeat_dec.png", {36, 36}, true},
        {"repeat_dec_down.png", {36, 36}, true},
        {"repeat_add.png", {36, 36}, true},
        {"repeat_add_down.png", {36, 36}, true},
        {"scroll_h_bg.png", {20, 20}, false},
        {"scroll_h_left.png", {6, 20}, false},
        {"scroll_h_right.png", {6, 20}, false},
        {"scroll_h_knob.png", {32, 12}, true},
        {"scroll_v_bg.png", {20, 20}, false},
        {"scroll_v_up.png", {20, 6}, false},
        {"scroll_v_down.png", {20, 6}, false},
        {"scroll_v_knob.png", {12, 32}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = Resources::image(QString::fromLatin1(c.name));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), c.points * 2);
        if (c.clearCorners) {
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
            EXPECT_EQ(qAlpha(image.pixel(image.width() - 1, image.height() - 1)), 0);
        }
    }
    // The ends of the bars are mirror images: the groove closes towards the outside on both.
    const QImage left = Resources::image(QStringLiteral("scroll_h_left.png"));
    const QImage right = Resources::image(QStringLiteral("scroll_h_right.png"));
    EXPECT_EQ(left.mirrored(true, false), right);
}

}  // namespace
