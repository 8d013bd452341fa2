/*
 * Checks the bundled artwork against what the program expects to find: every built-in background
 * frame and icon at 1280 x 960 and 133 x 93, a transparent 1280 x 960 blank, nine shape masks, and
 * color ticket palettes of ten entries that read back unchanged.
 */
#include "model/BackgroundLibrary.h"
#include "model/ColorTicket.h"
#include "platform/PropertyList.h"
#include "platform/Resources.h"

#include <QImage>

#include <gtest/gtest.h>

// The bundle holds every file the libraries install on a first start, at the sizes the program draws them.
TEST(BuiltInArtwork, EveryBackgroundFrameAndIconIsInTheBundle)
{
    int files = 0;
    for (const BackgroundInfo& info : BackgroundLibrary::builtInBackgrounds()) {
        for (qint64 frame = 0; frame < info.frameCount(); ++frame) {
            const QString number = QString::number(frame);
            // replace edits the string in place, so each format is copied first and every %d
            // becomes the frame number; frame 3 of SDBackground000_%d.jpg is
            // SDBackground000_3.jpg.
            const QString image = QString(info.backgroundFormat).replace("%d", number);
            const QString icon = QString(info.backgroundIconFormat).replace("%d", number);
            SCOPED_TRACE(image.toStdString());
            EXPECT_EQ(Resources::image(image).size(), QSize(1280, 960));
            EXPECT_EQ(Resources::image(icon).size(), QSize(133, 93));
            files += 2;
        }
    }
    // 308 is two files for each of the 154 frames: 30 + 30 + 31 + 31 + 30 + 1 + 1.
    EXPECT_EQ(files, 308);
    const QImage blank = Resources::image("emptyImage.png");
    ASSERT_EQ(blank.size(), QSize(1280, 960));
    EXPECT_EQ(qAlpha(blank.pixel(640, 480)), 0);
}

TEST(BuiltInArtwork, ShapesAreMasksOnTransparency)
{
    for (int i = 1; i <= 9; ++i) {
        // The number is padded to two digits, so 1 gives shape_01.png.
        const QString name = QStringLiteral("shape_%1.png").arg(i, 2, 10, QLatin1Char('0'));
        SCOPED_TRACE(name.toStdString());
        const QImage shape = Resources::image(name);
        ASSERT_FALSE(shape.isNull());
        EXPECT_EQ(qAlpha(shape.pixel(0, 0)), 0);
        int covered = 0;
        for (int y = 0; y < shape.height(); ++y) {
            for (int x = 0; x < shape.width(); ++x)
                covered += qAlpha(shape.pixel(x, y)) == 255;
        }
        // More than a fifth of the pixels must be fully opaque.
        EXPECT_GT(covered, shape.width() * shape.height() / 5) << "a solid shape, not an outline";
    }
    EXPECT_FALSE(Resources::image("icon_shapes.png").isNull());
}

TEST(BuiltInArtwork, ApplicationPalettesHoldTenColoursEach)
{
    const std::optional<QVariant> tickets = PropertyList::read(Resources::path("SystemColorTickets.plist"));
    ASSERT_TRUE(tickets);
    const QVariantList list = tickets->toList();
    ASSERT_FALSE(list.isEmpty());
    for (const QVariant& ticket : list) {
        ASSERT_EQ(ticket.toList().size(), 10);
        // Every record whole: reading repairs nothing.
        EXPECT_EQ(ColorTicket::fromPlist(ticket)->toPlist(), ticket.toList());
    }
}
