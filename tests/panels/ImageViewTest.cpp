#include "panels/ImageView.h"

#include "support/ScaledPictures.h"

#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using ScaledPictures::largestDifference;
using ScaledPictures::picture;
using ScaledPictures::smoothlyScaled;

// The view as it shows in a window, drawn from its copy: the whole of it, and parts repainted alone (as
// under a clip box that moves), are the pixels it showed when it scaled the image for each repaint, and
// below alpha 1 as the opacity effect it replaces showed it: the scaled image drawn at that alpha.
TEST(ImageViewTest, PaintsWhatItsScaledImageShowedWholeOrInPartsAtAnyAlpha)
{
    const QImage image = picture({320, 240}, 0x2468);
    const QRect place(20, 20, 200, 150);
    const QColor wood(90, 140, 60);
    const QRegion whole(0, 0, 240, 190);
    const QRegion parts = QRegion(33, 41, 57, 29) + QRegion(120, 90, 101, 71) + QRegion(0, 0, 25, 190);
    for (const qreal alpha : {1.0, 0.4}) {
        QWidget desk;
        desk.resize(whole.boundingRect().size());
        desk.setAutoFillBackground(true);
        QPalette palette = desk.palette();
        palette.setColor(QPalette::Window, wood);
        desk.setPalette(palette);
        auto* view = new ImageView(&desk);
        view->setGeometry(place);
        view->setImage(image);
        view->setOpacity(alpha);
        for (const QRegion& region : {whole, parts, parts.translated(3, 1)}) {
            SCOPED_TRACE(testing::Message() << "alpha " << alpha << ", " << region.rectCount() << " rectangles at " << region.boundingRect().x());
            QImage shown(desk.size(), QImage::Format_ARGB32_Premultiplied);
            shown.fill(Qt::black);
            // The part is drawn at its place: render puts the region's corner at the offset given.
            desk.render(&shown, region.boundingRect().topLeft(), region);
            QImage expected(desk.size(), QImage::Format_ARGB32_Premultiplied);
            expected.fill(Qt::black);
            QPainter painter(&expected);
            painter.setClipRegion(region);
            painter.fillRect(expected.rect(), wood);
            painter.setOpacity(alpha);
            painter.drawImage(place.topLeft(), smoothlyScaled(image, place.size(), 1.0));
            painter.end();
            EXPECT_EQ(largestDifference(shown, expected), 0);
        }
    }
}

}  // namespace
