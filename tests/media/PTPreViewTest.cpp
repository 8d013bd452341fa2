/*
 * Tests that PTPreView keeps and labels whatever page number it is given, while the page picture
 * and the background follow the project's pages and its current background colour.
 */
#include "MediaTestProject.h"

#include "media/PTPreView.h"

#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// Reads the top-left pixel of the label's pixmap; an invalid QColor stands for no picture, which
// is how the cases below write "none".
QColor shown(const QLabel* label)
{
    const QPixmap pixmap = label->pixmap();
    return pixmap.isNull() ? QColor() : pixmap.toImage().pixelColor(0, 0);
}

TEST(PTPreViewTest, ClampsThePicturesButLabelsThePageGiven)
{
    MediaTestProject fixture;
    ASSERT_NE(fixture.shared(), nullptr);
    const QList<QColor> pages = {QColor(200, 0, 0), QColor(0, 200, 0), QColor(0, 0, 200)};
    fixture.setPages(pages);
    ASSERT_TRUE(fixture.project().setCurBackgroundColor(QColor(90, 90, 20)));
    // The preview shows the background whatever the project's switch says.
    fixture.project().setBackgroundEnabled(false);
    PTPreView preview;

    struct Case {
        qint64 page;
        QColor pageIcon;  // invalid: none
        const char* label;
    };
    // Pages count from 1 and three exist: 2 shows the second page's icon, 7 lies past the end and
    // shows the last one, and 0 and -4 show no icon, while the label and page() repeat the number
    // unchanged.
    const Case cases[] = {
        {0, QColor(), "0"},
        {2, MediaTestProject::iconColor(pages[1]), "2"},
        {7, MediaTestProject::iconColor(pages[2]), "7"},
        {-4, QColor(), "-4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        preview.setPage(c.page);
        EXPECT_EQ(preview.page(), c.page);
        EXPECT_EQ(preview.pageLbl()->text(), c.label);
        EXPECT_EQ(shown(preview.pageImageView()), c.pageIcon);
        EXPECT_EQ(shown(preview.bgImageView()), QColor(90, 90, 20));
    }
}

} // namespace
