// The clip tool in the running window keeps the arrow over its stamp library: the pointer moving over the
// library's rows shows the cursor the canvas hid and holds it for 5 s, as over the rest of the box.

#include "ShellFixture.h"

#include "canvas/DrawToolView.h"
#include "canvas/DrawToolViewController.h"
#include "canvas/PTCursor.h"
#include "editor/DrawToolHost.h"
#include "editor/ModelViewOutlets.h"
#include "panels/DrawToolsViewController.h"
#include "panels/ImageButton.h"
#include "platform/SpecGeometry.h"

#include <QTest>

#include <chrono>

namespace {

class ClipToolCursorTest : public ShellFixture {
protected:
    ~ClipToolCursorTest() override
    {
        PTCursor::sharedCursor().setClock({});
        PTCursor::sharedCursor().resetClear();
        PTCursor::sharedCursor().resetCursor();
    }

    QWidget* window() const { return delegate->mainWindow(); }
    QPoint inWindow(const QWidget* widget, QPointF at) const
    {
        return window()->mapFromGlobal(widget->mapToGlobal(at)).toPoint();
    }
    void advance(double seconds)
    {
        now += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    }

    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
};

TEST_F(ClipToolCursorTest, ThePointerOverTheStampLibraryKeepsTheArrow)
{
    launch();
    ASSERT_TRUE(window()->isVisible());
    PTCursor& cursor = PTCursor::sharedCursor();
    cursor.setClock([this] { return now; });

    // The palette's clip-tool button opens the box; the box's shape button opens the stamp library.
    const ImageButton* open = editor()->outlets().fullToolsVC->graphToolBtn();
    QTest::mouseClick(window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow(open, open->rect().center()));
    DrawToolViewController* tool = editor()->drawToolHost()->drawTool();
    ASSERT_NE(tool, nullptr);
    DrawToolView* box = tool->view();
    ASSERT_TRUE(box->isVisible());
    const QRectF shape = SpecGeometry::toQt(tool->controlFrame(DrawToolViewController::ShapeControl), tool->frame().height());
    QTest::mouseClick(window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      inWindow(box, box->boxToWidget().map(shape.center())));
    ASSERT_EQ(tool->state(), DrawToolStateStamps);
    QWidget* library = tool->stampContentView();
    ASSERT_TRUE(library && library->isVisible());

    cursor.resetClear();
    cursor.clearCursor();
    ASSERT_TRUE(cursor.isEmptyCursor());
    QTest::mouseMove(window()->windowHandle(), inWindow(library, QPointF(library->width() / 2.0, 20)));
    EXPECT_FALSE(cursor.isEmptyCursor()) << "the arrow is back over the library";
    advance(4.9);
    EXPECT_FALSE(cursor.canClear());
    cursor.clearCursor();
    EXPECT_FALSE(cursor.isEmptyCursor()) << "nothing hides it meanwhile";
    advance(0.1);
    EXPECT_TRUE(cursor.canClear());
}

}  // namespace
