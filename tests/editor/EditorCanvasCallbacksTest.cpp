// The editor's answers to the canvas, the navigator and the player: the mode's views survive a change of the
// canvas's frame, answers that arrive before (or after) their objects change nothing, and playback is
// announced.

#include "EditorFixture.h"

#include "editor/EditorModeTable.h"
#include "media/PTPlayView.h"
#include "panels/ImageView.h"
#include "panels/NavigatorViewController.h"

#include <QLabel>

namespace {

class EditorCanvasCallbacksTest : public EditorFixture {
protected:
    QString toast() const
    {
        const auto* line = editor->view()->findChild<QLabel*>(QStringLiteral("alertTF"));
        return line ? line->text() : QString();
    }
};

TEST_F(EditorCanvasCallbacksTest, AFrameChangeKeepsWhatTheModeShows)
{
    bind();
    const ModelViewOutlets& o = editor->outlets();
    for (const int mode : {EditorStateEditing, EditorStatePlaying, EditorStateEditing}) {
        SCOPED_TRACE(mode);
        editor->setState(mode);
        // Zoomed in and panned, as the zoom tool and the navigator do it.
        o.drawView->setFrame(QRectF(-100, -50, 1200, 900));
        // A stand-in restored later would show the canvas over the player: nothing may change in the
        // half second the original waited, so every timer due by then has fired before the views are read.
        ASSERT_TRUE(waitPastTimers(500));
        const EditorModeSettings s = EditorModeTable::settingsForState(mode, false);
        EXPECT_EQ(o.drawView->isHidden(), s.drawViewHidden);
        EXPECT_EQ(o.otherLay->isHidden(), s.otherLayHidden);
        EXPECT_EQ(o.playView->isHidden(), s.playViewHidden);
        EXPECT_EQ(o.backFrame->isHidden(), s.onionViewsHidden);
        // Every view of the stack stands where the canvas does.
        for (QWidget* view : {static_cast<QWidget*>(o.otherLay), static_cast<QWidget*>(o.playView),
                              static_cast<QWidget*>(o.backgroundImageView)})
            EXPECT_EQ(view->geometry(), o.drawView->geometry()) << view->objectName().toStdString();
    }
}

TEST_F(EditorCanvasCallbacksTest, NavigatorAnswersWithoutANavigatorChangeNothing)
{
    bind();
    const ModelViewOutlets& o = editor->outlets();
    delete editor->navigatorVC();
    ASSERT_EQ(editor->navigatorVC(), nullptr);
    editor->navigatorViewControllerDidFinishLaunching(nullptr);
    editor->setIsNavigatorExpression(true);
    editor->navigatorViewControllerDidReceiveCloseAction(nullptr);
    o.drawView->setFrame(QRectF(-100, -50, 1200, 900));
    editor->needUpdateDrawView();
    editor->gotoPage(1);
    EXPECT_EQ(o.otherLay->geometry(), o.drawView->geometry());
    // The clip tool's size and opacity have no tool to reach.
    editor->setSize(20);
    editor->setOpacity(0.5f);
    EXPECT_EQ(o.drawView->brushSize(), 20);
}

TEST_F(EditorCanvasCallbacksTest, PlaybackIsAnnouncedWhenItStartsAndWhenItStops)
{
    growTo(2);
    bind();
    PTPlayView* player = editor->outlets().playView;
    editor->playViewDidPlay(player);
    EXPECT_EQ(toast(), QStringLiteral("Play"));
    editor->playViewDidStop(player);
    EXPECT_EQ(toast(), QStringLiteral("Stop"));
    EXPECT_EQ(editor->state(), EditorStateEditing);
}

}  // namespace
