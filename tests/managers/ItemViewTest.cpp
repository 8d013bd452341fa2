/*
 * Tests ItemView tiles: their default child frames in y-up coordinates, a delegate that moves the
 * title, the content image view made only when an image is first set, and deletion, which asks the
 * delegate before showing a confirmation. TitleMover serves as the delegate for both title
 * placement and deletion.
 */
#include "managers/ItemView.h"
#include "managers/ItemViewDataSource.h"
#include "managers/ItemViewDelegate.h"
#include "panels/AlertView.h"
#include "panels/ImageView.h"
#include "platform/SpecGeometry.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

// Gives a child's frame in its parent's y-up coordinates, the form in which the expected
// rectangles are written.
QRectF yUpFrame(const QWidget* view)
{
    return SpecGeometry::fromQt(QRectF(view->geometry()), view->parentWidget()->height());
}

// Always places the title at one fixed frame, lets allowDelete decide whether deletion may go on,
// and counts finished deletions.
class TitleMover : public ItemViewDelegate {
public:
    std::optional<QRectF> itemViewShouldResizeWithTitleFrame(ItemView*, const QRectF&) override
    {
        return QRectF(0, 30, 40, 10);
    }
    bool itemViewShouldDelete(ItemView*) override { return allowDelete; }
    void itemViewDidDelete(ItemView*) override { ++deleted; }

    bool allowDelete = true;
    int deleted = 0;
};

}  // namespace

TEST(ItemViewTest, DefaultFramesAndADelegateThatMovesTheTitle)
{
    ItemView tile(QRect(0, 0, 40, 40));
    QWidget button;
    tile.setDeleteBtn(&button);
    EXPECT_EQ(yUpFrame(tile.bgImageView()), QRectF(0, 10, 40, 30));
    EXPECT_EQ(yUpFrame(tile.contentView()), QRectF(2, 11, 36, 28));
    EXPECT_EQ(yUpFrame(tile.deleteBtn()), QRectF(2, 20, 18, 18));
    EXPECT_EQ(yUpFrame(tile.textField()), QRectF(0, 2, 40, 10));

    TitleMover mover;
    tile.setDelegate(&mover);
    // Only the title moves; the content frame stays as before.
    EXPECT_EQ(yUpFrame(tile.textField()), QRectF(0, 30, 40, 10));
    EXPECT_EQ(yUpFrame(tile.contentView()), QRectF(2, 11, 36, 28));
    // The button is destroyed before the tile, so the tile lets go of it first.
    tile.setDeleteBtn(nullptr);
}

TEST(ItemViewTest, ContentImageViewIsMadeOnFirstUse)
{
    ItemView tile(QRect(0, 0, 40, 40));
    EXPECT_EQ(tile.contentImageView(), nullptr);
    QImage icon(8, 8, QImage::Format_ARGB32);
    icon.fill(Qt::blue);
    tile.setContentImage(icon);
    ASSERT_NE(tile.contentImageView(), nullptr);
    EXPECT_EQ(tile.contentImageView()->image(), icon);
    EXPECT_EQ(tile.contentImageView()->geometry(), tile.contentView()->rect());
    tile.setTitle(QStringLiteral("Walk"));
    EXPECT_EQ(tile.textField()->text(), QStringLiteral("Walk"));
}

TEST(ItemViewTest, DeleteAsksTheDelegateThenConfirms)
{
    ItemView tile(QRect(0, 0, 40, 40));
    TitleMover owner;
    tile.setDelegate(&owner);
    owner.allowDelete = false;
    // A refusal from the delegate means no confirmation is raised.
    tile.deleteItem();
    EXPECT_FALSE(tile.alertView());
    owner.allowDelete = true;
    tile.deleteItem();
    ASSERT_TRUE(tile.alertView());
    tile.alertView()->ok(nullptr);
    EXPECT_EQ(owner.deleted, 1);
}
