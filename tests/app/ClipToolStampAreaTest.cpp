// The clip tool's stamp area in the running window, clicked through as a person clicks it: the empty picture
// library's message belongs to the library and never stays over a stamp set's grid.

#include "DeskFixture.h"

#include "canvas/DrawToolView.h"
#include "canvas/DrawToolViewController.h"
#include "editor/DrawToolHost.h"
#include "model/CustomPhotoGalleryDataModel.h"
#include "model/StampLibrary.h"
#include "panels/CustomPhotoItem.h"
#include "panels/CustomPhotosPickerViewController.h"
#include "panels/DrawToolStampArea.h"
#include "panels/DrawToolsViewController.h"
#include "panels/ImageButton.h"
#include "panels/StampsItemView.h"
#include "platform/SpecGeometry.h"

#include <QLabel>

namespace {

class ClipToolStampAreaTest : public DeskFixture {
protected:
    // The picture library lives in the program's data folder, which the tests of a run share: this one starts
    // from an empty library, as a first launch does.
    void SetUp() override
    {
        CustomPhotoGalleryDataModel* gallery = model.photoGallery();
        ASSERT_NE(gallery, nullptr);
        while (gallery->photosCount() > 0)
            ASSERT_TRUE(gallery->deleteImageWithIndex(gallery->photosCount() - 1));
    }

    // A click on one of the box's painted controls, on the window.
    static void clickControl(DrawToolViewController* tool, DrawToolViewController::Control control)
    {
        DrawToolView* box = tool->view();
        const QRectF frame = SpecGeometry::toQt(tool->controlFrame(control), tool->frame().height());
        click(box, box->boxToWidget().map(frame.center()).toPoint());
    }

    static StampsItemView* row(const DrawToolStampArea* area, const QString& title)
    {
        for (StampsItemView* item : area->stampsItem()) {
            if (item->isVisible() && item->title() == title)
                return item;
        }
        return nullptr;
    }
};

TEST_F(ClipToolStampAreaTest, TheEmptyLibrarysMessageGoesWhenAStampSetOpens)
{
    launchDesk();
    click(outlets().fullToolsVC->graphToolBtn());
    DrawToolViewController* tool = editor()->drawToolHost()->drawTool();
    ASSERT_NE(tool, nullptr);
    auto* area = tool->findChild<DrawToolStampArea*>();
    ASSERT_NE(area, nullptr);

    clickControl(tool, DrawToolViewController::ShapeControl);
    ASSERT_EQ(tool->state(), DrawToolStateStamps);
    StampsItemView* library = row(area, QStringLiteral("My Pictures"));
    ASSERT_NE(library, nullptr);
    click(library);
    const QLabel* message = area->photoPicker()->shapeEmptyAlert();
    ASSERT_NE(message, nullptr);
    ASSERT_TRUE(message->isVisible());

    // The shape button closes the library; a copy of the drawing, cleared away, and the shape button opens the
    // list again, where a set is chosen.
    clickControl(tool, DrawToolViewController::ShapeControl);
    ASSERT_EQ(tool->state(), DrawToolStateEmpty);
    clickControl(tool, DrawToolViewController::DupControl);
    ASSERT_EQ(tool->state(), DrawToolStateHolding);
    clickControl(tool, DrawToolViewController::ClearControl);
    ASSERT_EQ(tool->state(), DrawToolStateEmpty);
    clickControl(tool, DrawToolViewController::ShapeControl);
    ASSERT_EQ(tool->state(), DrawToolStateStamps);
    StampsItemView* shapes = row(area, StampLibrary::kShapesName);
    ASSERT_NE(shapes, nullptr);
    click(shapes);

    const QList<CustomPhotoItem*>& tiles = area->photoPicker()->itemsArray();
    ASSERT_FALSE(tiles.isEmpty());
    EXPECT_TRUE(tiles.first()->isVisible());
    EXPECT_FALSE(message->isVisible()) << "the library's message stands over the set's grid";

    // Back to the library: empty still, it says so again.
    clickControl(tool, DrawToolViewController::ShapeControl);
    clickControl(tool, DrawToolViewController::ShapeControl);
    library = row(area, QStringLiteral("My Pictures"));
    ASSERT_NE(library, nullptr);
    click(library);
    EXPECT_TRUE(message->isVisible());
}

}  // namespace
