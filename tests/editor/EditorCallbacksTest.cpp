// The editor's answers to its panels and tools, each reached through the delegate the panel holds: the clip
// tool's requests, the layer panel's switches while a background is edited, and the clear confirmation made
// anew each time.

#include "EditorFixture.h"

#include "canvas/DrawToolViewController.h"
#include "editor/DrawToolHost.h"
#include "panels/DeleteAlertView.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "panels/LayerItemView.h"
#include "panels/LayerViewController.h"
#include "platform/LocalizedString.h"

#include <QMouseEvent>
#include <QPointer>

namespace {

// Opaque blue in Qt's 0xAARRGGBB layout.
constexpr QRgb kBlue = 0xff0000ff;

class EditorCallbacksTest : public EditorFixture {
protected:
    // Searches only visible top-level windows for a visible button with the given title. A null
    // result means no alert offering that title is showing.
    LXButton* alertButton(const QString& title) const
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            for (LXButton* button : window->findChildren<LXButton*>()) {
                if (window->isVisible() && button->isVisible() && button->title() == title)
                    return button;
            }
        }
        return nullptr;
    }
};

TEST_F(EditorCallbacksTest, TheClipToolsRequestsAndResultsReachTheCanvas)
{
    growTo(1);
    bind();
    editor->drawToolButton()->click();
    DrawToolViewController* tool = editor->drawToolHost()->drawTool();
    ASSERT_NE(tool, nullptr);
    ASSERT_EQ(tool->delegate(), editor->drawToolHost());
    DrawToolHost& host = *editor->drawToolHost();
    // The canvas keeps 17 of the 17.9, so the rubbing size asked for below is 17, not 17.9.
    editor->setSize(17.9f);
    editor->setOpacity(0.4f);
    canvas()->setBrushColor(Qt::blue);
    EXPECT_EQ(host.drawToolViewControllerRequestBrushSizeForRubbing(tool), 17.0f) << "the canvas's whole size";
    // Both alpha requests are dereferenced, so each must return a value while the canvas is bound.
    EXPECT_FLOAT_EQ(*host.drawToolViewControllerRequestBrushAlphaForRubbing(tool), 0.4f);
    EXPECT_FLOAT_EQ(*host.drawToolViewControllerRequestSelectAlpha(tool), 0.4f);
    EXPECT_EQ(host.drawToolViewControllerRequestSelectColor(tool), QColor(Qt::blue));
    // The closing box shrinks towards the middle of the clip tool's button, y-up in the desk.
    const QWidget* button = editor->drawToolButton();
    const QRectF buttonInDesk(button->mapTo(editor->view(), QPoint(0, 0)), QSizeF(button->size()));
    // The y is flipped against the desk's height: in a desk 800 high, a button centred at y 700
    // gives 100.
    EXPECT_EQ(host.drawToolViewControllerShouldClose(tool),
              QPointF(buttonInDesk.center().x(), editor->view()->height() - buttonInDesk.center().y()));

    // A stamp or a cut without a picture leaves the layer as it is; with one, a stamp composites and a cut
    // replaces the whole layer.
    stroke(Qt::blue, {100, 100, 50, 50});
    // Waiting for the stores makes the snapshot hold the finished stroke before the empty stamp
    // and cut are compared against it.
    editor->waitForStores();
    const QImage before = canvas()->image();
    host.drawToolViewControllerStamp(tool, QImage());
    host.drawToolViewControllerCut(tool, QImage());
    EXPECT_EQ(canvas()->image(), before);
    host.drawToolViewControllerStamp(tool, patch(Qt::red, {500, 500, 10, 10}));
    // The stroke covers 100 to 150, so point 120 shows that a stamp keeps what was already there.
    EXPECT_EQ(pixel(canvas()->image(), 120, 120), kBlue);
    EXPECT_EQ(pixel(canvas()->image(), 505, 505), 0xffff0000u);
    host.drawToolViewControllerCut(tool, patch(Qt::green, {700, 700, 10, 10}));
    // After the cut, point 120 is transparent: the old stroke is gone along with the rest of the
    // layer.
    EXPECT_EQ(pixel(canvas()->image(), 120, 120), 0u);
    EXPECT_EQ(pixel(canvas()->image(), 705, 705), 0xff00ff00u);
}

TEST_F(EditorCallbacksTest, TheLayerPanelsSwitchesDoNothingWhileABackgroundIsEdited)
{
    growTo(2);
    // A yellow background is set and switched on before binding, so there is a background to edit.
    ASSERT_TRUE(project->setCurBackgroundColor(QColor(Qt::yellow)));
    project->setBackgroundOpen(true);
    bind();
    beginBackgroundEditing();
    stroke(Qt::blue);
    editor->waitForStores();
    LayerViewController* panel = editor->outlets().fullLayerVC;
    ASSERT_EQ(panel->delegate(), editor.get());
    const int marks = editor->visabledLayerType();
    // The visibility marks and the undo depth are taken now, so each press can be checked against
    // them.
    const qsizetype steps = undo.undoArray().size();
    for (const LayType type : {LayTypeMiddleGround, LayTypeForeground, LayTypeBackground}) {
        SCOPED_TRACE(type);
        ImageButton* toggle = panel->row(type)->visableBtn();
        const QPointF at(toggle->width() / 2.0, toggle->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, toggle->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // A press and a release are sent to the toggle itself, at its centre.
        QApplication::sendEvent(toggle, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, toggle->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(toggle, &release);
        EXPECT_EQ(editor->visabledLayerType(), marks);
        EXPECT_EQ(panel->visableType(), marks) << "the panel shows the marks as they stay";
        EXPECT_EQ(pixel(canvas()->image(), 150, 150), kBlue) << "the canvas still holds the background";
    }
    EXPECT_TRUE(project->isOpenWithPage(editor->cuPage(), LayPositionMiddleGround));
    EXPECT_TRUE(project->isOpenWithPage(editor->cuPage(), LayPositionForeground));
    EXPECT_TRUE(project->isOpenOfBackground());
    EXPECT_EQ(undo.undoArray().size(), steps) << "no visibility step";
    // The background file written to disk also holds the blue stroke, so the switches did not drop
    // the edit.
    EXPECT_EQ(pixel(read(backgroundPath()), 150, 150), kBlue);
}

TEST_F(EditorCallbacksTest, EachClearIsConfirmedByAnAlertOfItsOwn)
{
    growTo(1);
    bind();
    const QString clear = LocalizedString(QStringLiteral("Clear"));
    // No alert object is passed in; the editor must make and show its own confirmation.
    editor->deleteAlertViewDidSelectAction(nullptr, DeleteAlertActionClear);
    LXButton* first = alertButton(clear);
    ASSERT_NE(first, nullptr);
    // The QPointer turns null once the alert's window is deleted.
    const QPointer<QWidget> firstWindow = first->window();
    ASSERT_TRUE(tapAlertButton(LocalizedString(QStringLiteral("Cancel"))));
    // Runs the pending deferred deletions, so a window closed with deleteLater is really gone
    // before it is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(firstWindow.isNull()) << "nobody keeps a closed clear confirmation";
    editor->deleteAlertViewDidSelectAction(nullptr, DeleteAlertActionClear);
    EXPECT_NE(alertButton(clear), nullptr) << "the next clear makes its own";
    ASSERT_TRUE(tapAlertButton(LocalizedString(QStringLiteral("Cancel"))));
}

}  // namespace
