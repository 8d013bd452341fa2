// Safe Frame in the running window: a click on its button lays the safe areas over the page, following the
// canvas, and a second click takes them away.

#include "ShellFixture.h"

#include "canvas/Quartz2DDrawView.h"
#include "editor/ModelViewOutlets.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "platform/Resources.h"

#include <QTest>

namespace {

class SafeFrameTest : public ShellFixture {
protected:
    void clickSafeFrame() const
    {
        QWidget* window = delegate->mainWindow();
        const ImageButton* button = editor()->outlets().safeFrameBtn;
        const QPoint at = window->mapFromGlobal(button->mapToGlobal(button->rect().center()));
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    }

    // What the window shows at a point of the page, given as a share of the canvas's width and height.
    QColor shownAt(QPointF share) const
    {
        QWidget* window = delegate->mainWindow();
        const QWidget* canvas = editor()->outlets().drawView;
        const QPoint point(static_cast<int>(canvas->width() * share.x()), static_cast<int>(canvas->height() * share.y()));
        return window->grab().toImage().pixelColor(window->mapFromGlobal(canvas->mapToGlobal(point)));
    }
};

TEST_F(SafeFrameTest, AClickLaysTheSafeAreasOverThePageAndASecondTakesThemAway)
{
    launch();
    ASSERT_TRUE(delegate->mainWindow()->isVisible());
    const ModelViewOutlets& o = editor()->outlets();
    ASSERT_TRUE(o.safeFrameBtn->isVisible());
    ASSERT_FALSE(editor()->needSafeFrame());
    // In the margin that some screens cut off, and well inside the title-safe area (clear of the centre mark).
    const QPointF margin(0.02, 0.5);
    const QPointF inside(0.3, 0.3);
    const QColor pageAtMargin = shownAt(margin);
    const QColor pageInside = shownAt(inside);

    clickSafeFrame();
    EXPECT_TRUE(editor()->needSafeFrame());
    ASSERT_TRUE(o.safeFrameView->isVisible());
    EXPECT_EQ(o.safeFrameView->image(), Resources::image(QStringLiteral("safe_frame.png")));
    EXPECT_EQ(o.safeFrameView->image().size(), QSize(1280, 960)) << "the drawing's size";
    EXPECT_EQ(o.safeFrameView->geometry(), o.drawView->geometry()) << "over the canvas";
    const QWidgetList stack = o.drawRectView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    EXPECT_GT(stack.indexOf(o.safeFrameView), stack.indexOf(o.drawView)) << "above the drawing";
    EXPECT_LT(shownAt(margin).lightness(), pageAtMargin.lightness() - 10) << "the margin is veiled";
    EXPECT_EQ(shownAt(inside), pageInside) << "the safe area shows the page as it is";

    // The frame follows the canvas when it moves or zooms.
    const QRect before = o.drawView->geometry();
    o.drawView->setFrame(QRectF(-40, -30, before.width() * 1.5, before.height() * 1.5));
    ASSERT_NE(o.drawView->geometry(), before);
    EXPECT_EQ(o.safeFrameView->geometry(), o.drawView->geometry());

    clickSafeFrame();
    EXPECT_FALSE(editor()->needSafeFrame());
    EXPECT_FALSE(o.safeFrameView->isVisible());
}

}  // namespace
