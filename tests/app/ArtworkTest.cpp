#include "platform/Resources.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

struct Artwork {
    const char* name;
    QSize size;
    bool clearCorners;  // shaped artwork: the icon and the panel backdrops lie on transparent windows
};

const Artwork kArtwork[] = {
    {"peltra.png", {256, 256}, true},
    {"desk_bg.png", {1280, 800}, false},
    {"layer_bg.png", {212, 217}, true},
    {"desktop_layer_bg.png", {212, 217}, true},
};

} // namespace

TEST(Artwork, GeneratedPicturesDecodeAtTheirSizes)
{
    for (const Artwork& a : kArtwork) {
        SCOPED_TRACE(a.name);
        const QImage image = Resources::image(QString::fromLatin1(a.name));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), a.size);
        const QPoint corners[] = {{0, 0}, {a.size.width() - 1, 0}, {0, a.size.height() - 1},
                                  {a.size.width() - 1, a.size.height() - 1}};
        for (const QPoint& corner : corners)
            EXPECT_EQ(qAlpha(image.pixel(corner)), a.clearCorners ? 0 : 255) << corner.x() << "," << corner.y();
    }
}
