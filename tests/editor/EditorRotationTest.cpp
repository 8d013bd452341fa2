#include "EditorFixture.h"

#include "canvas/RotateView.h"
#include "editor/ViewAlpha.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"

namespace {

class EditorRotationTest : public EditorFixture {
protected:
    // A drag along the rotation control's upper half, `dx` points to the right.
    void turnUpperRim(qreal dx)
    {
        RotateView* control = editor->rotateView();
        const qreal y = control->height() / 4.0;
        sendMouse(control, QEvent::MouseButtonPress, {100, y});
        sendMouse(control, QEvent::MouseMove, {100 + dx / 2, y});
        sendMouse(control, QEvent::MouseButtonRelease, {100 + dx, y});
    }
    QList<qreal> stackTurns() const
    {
        const ModelViewOutlets& o = editor->outlets();
        QList<qreal> turns;
        for (ImageView* view : {o.backgroundImageView, o.backFrame, o.nextFrame, o.otherLay, o.safeFrameView})
            turns << view->turn();
        turns << o.drawView->turn();
        return turns;
    }
};

TEST_F(EditorRotationTest, RotationModeTurnsAStillPictureThenTheLiveStack)
{
    bind();
    stroke(Qt::blue, QRect(0, 0, 1280, 480));  // the upper half of the page
    const ModelViewOutlets& o = editor->outlets();
    ImageView* still = editor->rotatePreIV();

    editor->rotateStatusAction();
    EXPECT_TRUE(editor->isRotate());
    EXPECT_TRUE(editor->rotateBtn()->isChecked());
    EXPECT_TRUE(o.drawRectView->isHidden());
    EXPECT_FALSE(still->isHidden());
    EXPECT_FALSE(editor->rotateView()->isHidden());
    EXPECT_EQ(editor->rotateView()->geometry(), o.drawRectView->geometry());
    EXPECT_EQ(still->geometry(), o.drawRectView->geometry());
    EXPECT_EQ(still->image().pixel(640, 100), QColor(Qt::blue).rgb());
    EXPECT_EQ(qAlpha(still->image().pixel(640, 800)), 0);

    // Only the still picture turns while the mode is on.
    turnUpperRim(30);
    EXPECT_EQ(still->turn(), -30);
    EXPECT_EQ(stackTurns(), QList<qreal>(6, 0));

    editor->rotateStatusAction();
    EXPECT_FALSE(editor->isRotate());
    EXPECT_FALSE(editor->rotateBtn()->isChecked());
    EXPECT_FALSE(o.drawRectView->isHidden());
    EXPECT_TRUE(still->isHidden());
    EXPECT_TRUE(still->image().isNull());
    EXPECT_TRUE(editor->rotateView()->isHidden());
    EXPECT_EQ(stackTurns(), QList<qreal>(6, -30));

    // The angle carries over: the next use starts from it and adds to it.
    editor->rotateStatusAction();
    EXPECT_EQ(still->turn(), -30);
    turnUpperRim(-50);
    editor->rotateStatusAction();
    EXPECT_EQ(stackTurns(), QList<qreal>(6, 20));
}

TEST_F(EditorRotationTest, RotationModeOnAndOffWithoutTurningLeavesTheCanvasUpright)
{
    bind();
    editor->rotateStatusAction();
    editor->rotateStatusAction();
    EXPECT_EQ(stackTurns(), QList<qreal>(6, 0));
    EXPECT_FALSE(editor->outlets().drawRectView->isHidden());
}

TEST_F(EditorRotationTest, StillPictureLaysTheMiddleGroundUnderTheForeground)
{
    bind();
    const ModelViewOutlets& o = editor->outlets();
    // The canvas all blue, the other layer red on its left half; the middle ground lies underneath.
    struct Case {
        qint64 edited;
        QRgb left;
    };
    const Case cases[] = {{LayPositionMiddleGround, QColor(Qt::red).rgb()}, {LayPositionForeground, QColor(Qt::blue).rgb()}};
    for (const Case& c : cases) {
        editor->setLayPosition(c.edited);
        o.otherLay->show();
        o.otherLay->setImage(patch(Qt::red, QRect(0, 0, 640, 960)));
        canvas()->setImage(patch(Qt::blue, QRect(0, 0, 1280, 960)));
        const QImage still = editor->preImage();
        EXPECT_EQ(still.pixel(100, 100), c.left) << c.edited;
        EXPECT_EQ(still.pixel(1000, 100), QColor(Qt::blue).rgb()) << c.edited;
    }
    // A layer switched off adds nothing.
    editor->setLayPosition(LayPositionMiddleGround);
    canvas()->setImage(patch(Qt::blue, QRect(0, 0, 1280, 960)));
    o.otherLay->setImage(patch(Qt::red, QRect(0, 0, 640, 960)));
    o.otherLay->hide();
    EXPECT_EQ(editor->preImage().pixel(100, 100), QColor(Qt::blue).rgb());
}

// The onion skin shows in the still picture as faint as on the desk, where its views paint their alpha.
TEST_F(EditorRotationTest, StillPictureShowsTheOnionSkinAsFaintAsTheDesk)
{
    bind();
    const ModelViewOutlets& o = editor->outlets();
    const double alpha = ViewAlpha::alpha(o.backFrame);
    ASSERT_GT(alpha, 0.0);
    ASSERT_LT(alpha, 1.0);
    EXPECT_EQ(ViewAlpha::alpha(o.nextFrame), alpha);
    EXPECT_EQ(o.backFrame->graphicsEffect(), nullptr);
    canvas()->hide();
    o.backgroundImageView->hide();
    o.otherLay->hide();
    o.nextFrame->hide();
    o.backFrame->show();
    o.backFrame->setImage(patch(Qt::red, QRect(0, 0, 1280, 960)));
    EXPECT_NEAR(qAlpha(editor->preImage().pixel(100, 100)), 255 * alpha, 2);
}

}  // namespace
