/*
 * Checks that AppStyle hands out the desktop style's standard icons unchanged, and that an icon
 * built on a DeferredIconEngine runs its factory only once, when it is first used.
 */
#include "app/AppStyle.h"
#include "app/DeferredIconEngine.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// The menu bar's overflow icons are the desktop style's own, and the others come from it unchanged.
TEST(AppStyleTest, IconsAreTheDesktopStyles)
{
    AppStyle style;
    QStyle* desktop = style.baseStyle();
    for (const QStyle::StandardPixmap icon :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
          QStyle::SP_MessageBoxWarning, QStyle::SP_DialogOkButton}) {
        SCOPED_TRACE(icon);
        const QIcon made = style.standardIcon(icon);
        ASSERT_FALSE(made.isNull());
        // The icons are compared by their 16-pixel images.
        EXPECT_EQ(made.pixmap(16).toImage(), desktop->standardIcon(icon).pixmap(16).toImage());
    }
}

TEST(AppStyleTest, ADeferredIconIsMadeOnceWhenFirstUsed)
{
    int made = 0;
    QPixmap red(8, 8);
    red.fill(Qt::red);
    const QIcon icon(new DeferredIconEngine([&made, red] {
        ++made;
        return QIcon(red);
    }));
    // Building the QIcon runs nothing. The pixmap, size and null queries that follow all go
    // through the engine, so a count of 1 after them shows that the first query made the icon and
    // the others reused it.
    EXPECT_EQ(made, 0);
    EXPECT_EQ(icon.pixmap(8).toImage().pixelColor(4, 4), QColor(Qt::red));
    EXPECT_EQ(icon.actualSize(QSize(8, 8)), QSize(8, 8));
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(made, 1);
}

}  // namespace
