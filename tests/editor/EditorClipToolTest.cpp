#include "EditorFixture.h"

#include "canvas/DrawToolView.h"
#include "canvas/DrawToolViewController.h"
#include "canvas/RotateView.h"
#include "editor/DrawToolHost.h"
#include "model/CustomPhotoGalleryDataModel.h"
#include "panels/CustomPhotosPickerViewController.h"
#include "panels/DrawToolStampArea.h"
#include "panels/ImageButton.h"
#include "panels/StampsItemView.h"
#include "platform/SpecGeometry.h"

#include <QLabel>

namespace {

constexpr QRgb kRed = 0xffff0000;

class EditorClipToolTest : public EditorFixture {
protected:
    // The picture library lives in the program's data folder, which the tests of a run share: each test
    // starts from an empty library, as a first launch does.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(EditorFixture::SetUp());
        CustomPhotoGalleryDataModel* gallery = model.photoGallery();
        while (gallery->photosCount() > 0)
            ASSERT_TRUE(gallery->deleteImageWithIndex(gallery->photosCount() - 1));
    }

    DrawToolViewController* openTool()
    {
        editor->drawToolButton()->click();
        return editor->drawToolHost()->drawTool();
    }

    // Waits until the store has taken as many changes as the history holds entries.
    bool waitForEntries(qsizetype count)
    {
        return waitUntil([&] {
            editor->waitForStores();
            return undo.undoArray().size() == count;
        });
    }
};

TEST_F(EditorClipToolTest, TheButtonOpensOneCentredToolAndIsDisabledUntilItCloses)
{
    bind();
    DrawToolViewController* tool = openTool();
    ASSERT_NE(tool, nullptr);
    EXPECT_FALSE(editor->drawToolButton()->isEnabled());
    EXPECT_EQ(tool->frame(), QRectF(490, 225, 300, 300));
    EXPECT_EQ(tool->centerPoint(), QPointF(640, 375));
    EXPECT_EQ(tool->view()->parentWidget(), editor->view());
    // The canvas lies on the sheet (100, 100, 800, 600) of the 750-high desk: y-up from its bottom.
    EXPECT_EQ(editor->drawToolHost()->drawToolViewControllerRequestDrawViewFrame(tool), QRectF(100, 50, 800, 600));
    // The tool's canvas follows the desk's brush size, whole.
    editor->setSize(17.9f);
    EXPECT_EQ(tool->drawView().brushSize(), 17);

    editor->drawToolHost()->closeTool();
    ASSERT_TRUE(waitUntil([&] { return editor->drawToolHost()->drawTool() == nullptr; }));
    EXPECT_TRUE(editor->drawToolButton()->isEnabled());
    ASSERT_NE(openTool(), nullptr);
}

// The stamp area over a drawing: its backdrop hides the drawing under the box, and the empty picture
// library's message shows whole, every word of it, inside what the box shows.
TEST_F(EditorClipToolTest, TheEmptyLibrarysMessageShowsWholeOverAnOpaqueBackdrop)
{
    bind();
    editor->view()->show();
    // Red over the whole page, under the box.
    stroke(Qt::red, QRect(QPoint(0, 0), gDrawingSize));
    DrawToolViewController* tool = openTool();
    ASSERT_NE(tool, nullptr);
    tool->selectShape();
    ASSERT_EQ(tool->state(), DrawToolStateStamps);
    auto* area = tool->findChild<DrawToolStampArea*>();
    ASSERT_NE(area, nullptr);
    ASSERT_FALSE(area->stampsItem().isEmpty());
    area->stampsItem().first()->selected();  // the picture library, empty
    QLabel* message = area->photoPicker()->shapeEmptyAlert();
    ASSERT_NE(message, nullptr);
    ASSERT_TRUE(message->isVisible());
    EXPECT_EQ(message->visibleRegion().boundingRect(), message->rect()) << "cut by the box";
    const QRect needed =
        message->fontMetrics().boundingRect(message->rect(), Qt::TextWordWrap | Qt::AlignCenter, message->text());
    EXPECT_TRUE(message->rect().contains(needed)) << "the text needs more room than its label";

    // A corner of the backdrop, under no row and no text, over the red page.
    const QWidget* backdrop = area->stampContentView();
    const QPoint corner = backdrop->mapTo(editor->view(), QPoint(3, backdrop->height() - 4));
    ASSERT_TRUE(editor->outlets().drawContentView->geometry().contains(corner));
    EXPECT_EQ(editor->view()->grab(QRect(corner, QSize(1, 1))).toImage().pixelColor(0, 0), QColor(40, 44, 52));
}

TEST_F(EditorClipToolTest, TheToolOpensOnThePaperWhereverTheDeskPutsIt)
{
    bind();
    const struct {
        QSize desk;
        QRect sheet;
        bool fullScreen;
    } rows[] = {
        {{1280, 750}, {100, 100, 800, 600}, false},  // the paper round the desk's centre: the centre it is
        {{1480, 870}, {110, 100, 677, 508}, false},  // a wide window: the paper lies left of the centre
        {{1366, 700}, {40, 360, 600, 320}, false},   // low on the left
        {{1440, 900}, {}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.desk.width() << "x" << row.desk.height());
        editor->view()->resize(row.desk);
        editor->layOutDesk(row.sheet);
        if (row.fullScreen)
            editor->changeToFullScreen(true, false);
        DrawToolViewController* tool = openTool();
        ASSERT_NE(tool, nullptr);
        const QWidget* paper = editor->outlets().drawContentView;
        const QRectF onPaper = SpecGeometry::fromQt(QRectF(paper->geometry()), row.desk.height());
        EXPECT_TRUE(onPaper.contains(tool->frame())) << tool->frame().x() << ", " << tool->frame().y();
        if (row.desk == QSize(1280, 750)) {
            EXPECT_EQ(tool->frame(), QRectF(490, 225, 300, 300));
        }
        editor->drawToolHost()->closeTool();
        ASSERT_TRUE(waitUntil([&] { return editor->drawToolHost()->drawTool() == nullptr; }));
    }
}

TEST_F(EditorClipToolTest, StampAndCutAreEachOneUndoStepStoredLikeAStroke)
{
    bind();
    // Red under the box's content area: the box (490, 225)-(790, 525) y-up covers canvas points
    // (525 - 100, 260 - 50) to (755 - 100, 490 - 50), layer pixels x 1.6.
    stroke(Qt::red, {600, 400, 300, 200});
    ASSERT_TRUE(waitForEntries(1));
    DrawToolViewController* tool = openTool();
    tool->dupContext();
    ASSERT_EQ(tool->state(), DrawToolStateHolding);
    EXPECT_EQ(model.photoGallery()->photosCount(), 1);

    // Moved 200 points left and stamped: the red lands 320 layer pixels to the left.
    tool->beginMoveWithPoint({600, 300});
    tool->moveToPoint({400, 300});
    tool->endMoveWithPoint({400, 300});
    tool->stampWithMask();
    ASSERT_TRUE(waitForEntries(2));
    EXPECT_EQ(undo.undoArray()[1].type, UndoTypeDraw);
    EXPECT_EQ(pixel(canvas()->image(), 700 - 320, 500), kRed);
    EXPECT_EQ(pixel(read(layPath(1, 2)), 700 - 320, 500), kRed);

    // Moved back and cut: the red under the box leaves the layer in one more step.
    tool->clear();
    tool->beginMoveWithPoint({400, 300});
    tool->moveToPoint({600, 300});
    tool->endMoveWithPoint({600, 300});
    tool->cutContext();
    ASSERT_TRUE(waitForEntries(3));
    EXPECT_EQ(qAlpha(pixel(canvas()->image(), 700, 500)), 0);

    // Each step undoes on its own.
    editor->undoRedo(true);
    editor->waitForStores();
    ASSERT_TRUE(waitUntil([&] { return pixel(canvas()->image(), 700, 500) == kRed; }));
    EXPECT_EQ(pixel(canvas()->image(), 700 - 320, 500), kRed);
}

TEST_F(EditorClipToolTest, OnACanvasTurnedAQuarterTheBoxTakesAndStampsWhatItShows)
{
    bind();
    // A bar 256 x 96 pixels in the layer; with the canvas (800 x 600 points on the sheet at (100, 100), 1.6
    // pixels a point) turned a quarter anticlockwise about the sheet's centre (500, 400), it shows upright
    // as a column 60 x 160 points at (540, 300) of the desk, in the left part of the box's content area
    // (525, 260)-(755, 490).
    stroke(Qt::red, {544, 544, 256, 96});
    ASSERT_TRUE(waitForEntries(1));
    editor->rotateView()->setRadian(90);
    editor->rotateStatusAction();
    editor->rotateStatusAction();
    ASSERT_EQ(canvas()->turn(), 90);
    const auto shownRed = [&](const QImage& desk, int x, int y) {
        return desk.pixelColor(x, y) == QColor(Qt::red);
    };
    const QImage before = editor->view()->grab().toImage();
    ASSERT_TRUE(shownRed(before, 570, 380));
    ASSERT_FALSE(shownRed(before, 570, 290));

    DrawToolViewController* tool = openTool();
    tool->dupContext();
    // Taken as it shows: a column, 1.6 pixels a point from the content area's top-left corner.
    const QImage taken = tool->picture();
    ASSERT_EQ(taken.size(), QSize(368, 368));
    EXPECT_EQ(taken.pixelColor(70, 190), QColor(Qt::red));
    EXPECT_EQ(taken.pixelColor(200, 100).alpha(), 0);

    // Moved 200 points left and stamped: on screen the column stands 200 points left of where it was...
    tool->beginMoveWithPoint({600, 300});
    tool->moveToPoint({400, 300});
    tool->endMoveWithPoint({400, 300});
    tool->stampWithMask();
    ASSERT_TRUE(waitForEntries(2));
    // The box still shows the picture it holds: out of the way, the canvas alone shows.
    tool->view()->hide();
    const QImage after = editor->view()->grab().toImage();
    for (const QPoint at : {QPoint(345, 305), QPoint(370, 380), QPoint(395, 455)})
        EXPECT_TRUE(shownRed(after, at.x(), at.y())) << at.x() << "," << at.y();
    for (const QPoint at : {QPoint(370, 290), QPoint(330, 380), QPoint(410, 380), QPoint(370, 470)})
        EXPECT_FALSE(shownRed(after, at.x(), at.y())) << at.x() << "," << at.y();
    // ...which in the layer is the bar 320 rows higher, the turn taken back.
    EXPECT_EQ(pixel(canvas()->image(), 560, 240), kRed);
    EXPECT_EQ(pixel(canvas()->image(), 790, 310), kRed);
    EXPECT_EQ(qAlpha(pixel(canvas()->image(), 672, 400)), 0);
    EXPECT_EQ(qAlpha(pixel(canvas()->image(), 530, 272)), 0);
}

}  // namespace
