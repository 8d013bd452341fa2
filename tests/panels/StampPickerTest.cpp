/*
 * Exercises the stamp and picture pickers: the grid arithmetic of StampGridLayout, the
 * StampsItemView row, CustomPhotosPickerViewController over a StampLibrary and a
 * CustomPhotoGalleryDataModel, and the draw tool's stamp area. The fixture builds both libraries
 * inside a fresh temporary folder, loading the stamps and initialising the gallery, so every test
 * starts with the same sets and no pictures. Spy delegates collect what the views hand out:
 * selected rows and chosen images. Deletion goes through an on-screen question, which
 * answerQuestion finds by its label text and answers by emitting the matching button's tapped
 * signal.
 */
#include "PanelTestEvents.h"

#include "canvas/DrawToolView.h"
#include "canvas/DrawToolViewController.h"
#include "canvas/DrawToolViewControllerDataSource.h"
#include "canvas/LocalCanvasPreferences.h"
#include "model/CustomPhotoGalleryDataModel.h"
#include "model/LibraryOwner.h"
#include "model/StampLibrary.h"
#include "panels/CustomPhotoItem.h"
#include "panels/LXButton.h"
#include "panels/CustomPhotosPickerViewController.h"
#include "panels/CustomPhotosPickerViewControllerDelegate.h"
#include "panels/DrawToolStampArea.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "panels/ScrollVC.h"
#include "panels/StampGridLayout.h"
#include "panels/StampsItemView.h"
#include "panels/StampsItemViewDelegate.h"
#include "platform/LocalizedString.h"

#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using PanelTestEvents::click;

// Satisfies StampLibrary's owner interface with no effect: it reports no background being edited
// and ignores changes.
class NoOwner : public LibraryOwner {
public:
    void libraryDidChange() override {}
    QString editedBackgroundName() const override { return {}; }
    void beginBackgroundEditing(const QString&) override {}
};

// Records every row that reports a selection, duplicates included, so three clicks on one row give
// three entries.
class RowSpy : public StampsItemViewDelegate {
public:
    void stampsItemViewDidSelect(StampsItemView* row) override { selected.append(row); }
    QList<StampsItemView*> selected;
};

// Keeps each image a picker hands over, in order; cancelling is ignored.
class PickerSpy : public CustomPhotosPickerViewControllerDelegate {
public:
    void customPhotosPickerViewControllerDidSelectedImage(CustomPhotosPickerViewController*, const QImage& image) override
    {
        chosen.append(image);
    }
    void customPhotosPickerViewControllerDidCancel(CustomPhotosPickerViewController*) override {}
    QList<QImage> chosen;
};

// Gives the draw tool a fixed 1280 by 960 canvas, a base frame of (100, 100, 300, 300), an empty
// origin image, red and an alpha of 0.5. The tint checks in the stamp-area test rest on the last
// two.
class BrushSource : public DrawToolViewControllerDataSource {
public:
    QRectF drawToolViewControllerRequestDrawViewFrame(DrawToolViewController*) override { return {0, 0, 1280, 960}; }
    QImage drawToolViewControllerRequestOriginImage(DrawToolViewController*) override { return {}; }
    QRectF drawToolViewControllerRequestBaseFrame(DrawToolViewController*) override { return {100, 100, 300, 300}; }
    std::optional<QColor> drawToolViewControllerRequestSelectColor(DrawToolViewController*) override { return color; }
    std::optional<float> drawToolViewControllerRequestSelectAlpha(DrawToolViewController*) override { return 0.5f; }
    std::optional<QColor> color = QColor(255, 0, 0);
};

// A solid image, 40 by 30 unless a size is given, used both as a picture and as a row's poster.
QImage filled(QColor color, QSize size = {40, 30})
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// The stamp library with its built-in "Shapes" set installed from the bundle, and a picture library.
class StampPickerTest : public testing::Test {
protected:
    // Members are built in declaration order, so folder exists before stamps and gallery take
    // paths inside it. Both libraries are loaded only once both are constructed.
    StampPickerTest()
        : stamps(owner, folder.filePath(QStringLiteral("Stamps")))
        , gallery(folder.filePath(QStringLiteral("Gallery")))
    {
        stamps.loadStamps();
        gallery.initData();
        host.resize(800, 600);
    }

    // QTemporaryDir removes the folder and its contents when the fixture is destroyed, so one
    // test's pictures never reach the next.
    QTemporaryDir folder;
    NoOwner owner;
    StampLibrary stamps;
    CustomPhotoGalleryDataModel gallery;
    QWidget host;
};

TEST(StampGridLayoutTest, TilesFillThreeColumnsAndNarrowBeyondThreeRows)
{
    const struct {
        qsizetype count;
        qsizetype index;
        QPointF origin;
    } cases[] = {
        {3, 0, {0, 300 - 76}},   {3, 1, {76, 300 - 76}},   {3, 2, {152, 300 - 76}},
        {9, 8, {152, 300 - 228}},                            // three full rows keep the pitch 76
        {10, 0, {-2, 304 - 76}}, {10, 1, {70, 304 - 76}}, {10, 2, {142, 304 - 76}},
        {10, 9, {-2, 0}},                                     // the fourth row, at the bottom of 304
    };
    // The grid has three columns and a pitch of 76 while it fits in three rows, with origins
    // measured up from the bottom of the content: 3 tiles in 300 put the first row at 300 - 76 =
    // 224. Ten tiles need 4 rows, 4 * 76 = 304, so the content grows to 304 and the columns narrow
    // to a pitch of 72 starting at x -2.
    for (const auto& c : cases) {
        const qreal height = StampGridLayout::contentHeight(c.count, 300);
        EXPECT_EQ(StampGridLayout::tileOrigin(c.index, c.count, height), c.origin) << c.count << " " << c.index;
    }
    EXPECT_EQ(StampGridLayout::rows(0), 0);
    EXPECT_EQ(StampGridLayout::rows(10), 4);
    // contentHeight is the larger of the rows' height and the offered height: 304 beats 200, and
    // 500 beats 304.
    EXPECT_EQ(StampGridLayout::contentHeight(10, 200), 304);
    EXPECT_EQ(StampGridLayout::contentHeight(10, 500), 500);
}

TEST(StampsItemViewTest, TheWholeRowIsOneClickAndTheMarkFollowsTheFlag)
{
    RowSpy spy;
    StampsItemView row(filled(Qt::blue), QStringLiteral("Animals"), true);
    row.setDelegate(&spy);
    EXPECT_EQ(row.size(), QSize(230, 57));
    EXPECT_EQ(row.title(), QStringLiteral("Animals"));
    EXPECT_EQ(row.posterIV()->geometry(), QRect(10, 5, 47, 47));
    EXPECT_EQ(row.isDirectoryIV()->geometry(), QRect(185, 11, 43, 35));
    // The three points hit the 47-square poster at x 10..57, the title, and the mark from x 185.
    // Each one reaches the delegate.
    for (const QPointF point : {QPointF(30, 28), QPointF(120, 28), QPointF(200, 28)})
        click(&row, point);  // the poster, the title and the mark
    EXPECT_EQ(spy.selected.size(), 3);
    EXPECT_TRUE(row.isDirectory());

    StampsItemView plain(QImage(), QStringLiteral("Plain"), false);
    EXPECT_FALSE(plain.isDirectory());
    // The title keeps the same frame whether or not the row carries the directory mark.
    EXPECT_EQ(plain.titleTF()->geometry(), row.titleTF()->geometry());
    click(&plain, {100, 20});  // no delegate: ignored
}

TEST_F(StampPickerTest, AStampSetShowsItsThumbnailsAndAPlainClickHandsOverTheFullStamp)
{
    PickerSpy spy;
    CustomPhotosPickerViewController picker(&stamps, &gallery, &host);
    picker.view()->resize(260, 255);
    picker.setDelegate(&spy);
    // Shapes has nine stamps. At a pitch of 76, three to a row from the top-left, tile 4 is row 1,
    // column 1, at (76, 76).
    picker.setStampName(StampLibrary::kShapesName);
    const QList<CustomPhotoItem*>& tiles = picker.itemsArray();
    ASSERT_EQ(tiles.size(), 9);
    EXPECT_EQ(tiles[0]->pos(), QPoint(0, 0));
    EXPECT_EQ(tiles[4]->pos(), QPoint(76, 76));
    // Tiles of a stamp set offer no delete, and each already holds a thumbnail.
    EXPECT_FALSE(tiles[0]->deleteEnabled());
    EXPECT_FALSE(tiles[0]->image().isNull());

    // Pressed, dragged and released: not chosen; the next plain click is.
    CustomPhotoItem* tile = tiles[2];
    // The move between press and release makes this a drag, which the tile does not count as a
    // choice.
    PanelTestEvents::mouse(tile, QEvent::MouseButtonPress, {30, 30}, Qt::LeftButton);
    PanelTestEvents::mouse(tile, QEvent::MouseMove, {40, 35}, Qt::LeftButton);
    PanelTestEvents::mouse(tile, QEvent::MouseButtonRelease, {40, 35}, Qt::NoButton);
    EXPECT_TRUE(spy.chosen.isEmpty());
    click(tile, {30, 30});
    ASSERT_EQ(spy.chosen.size(), 1);
    // QImageReader reads the stamp file's size from its header. A match shows the picker hands
    // over the full stamp rather than its thumbnail.
    EXPECT_EQ(spy.chosen[0].size(), QImageReader(stamps.imagePathWithStampName(StampLibrary::kShapesName, 2)).size());
    EXPECT_EQ(picker.shapeEmptyAlert(), nullptr);  // the message belongs to the picture library
}

// Answers the question on screen that asks `message` with the button titled `title`; false when none asks it.
bool answerQuestion(const QString& message, const QString& title)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        bool asks = false;
        // A window asks the question when any of its labels reads exactly `message`. Every label
        // is checked before any button is looked at.
        for (const QLabel* label : window->findChildren<QLabel*>())
            asks = asks || label->text() == message;
        for (LXButton* button : window->findChildren<LXButton*>()) {
            if (asks && button->isVisible() && button->title() == title) {
                // The answer is given by emitting the button's tapped signal directly, with the
                // button as its argument. The first matching window ends the search.
                Q_EMIT button->tapped(button);
                return true;
            }
        }
    }
    return false;
}

TEST_F(StampPickerTest, DeletingFromThePictureLibraryClosesTheGap)
{
    // Five distinct colours let the test tell the pictures apart by one pixel after a deletion.
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
    for (const QColor& colour : colours)
        ASSERT_GE(gallery.addImage(filled(colour)), 0);
    PickerSpy spy;
    CustomPhotosPickerViewController picker(&stamps, &gallery, &host);
    picker.view()->resize(260, 255);
    picker.setDelegate(&spy);
    // An empty stamp name opens the picture library instead of a stamp set.
    picker.setStampName(QString());
    ASSERT_EQ(picker.itemsArray().size(), 5);
    EXPECT_TRUE(picker.itemsArray()[1]->deleteEnabled());

    // A picture of the user's own is asked about first, as a palette is.
    const QString question = LocalizedString(QStringLiteral("DeletePictureAlert"));
    picker.itemsArray()[1]->button()->click();
    // Cancel leaves the library at five. The same tile is asked about again next and this time
    // deleted.
    ASSERT_TRUE(answerQuestion(question, LocalizedString(QStringLiteral("Cancel"))));
    EXPECT_EQ(gallery.photosCount(), 5);
    picker.itemsArray()[1]->button()->click();
    ASSERT_TRUE(answerQuestion(question, LocalizedString(QStringLiteral("Delete"))));
    EXPECT_EQ(gallery.photosCount(), 4);
    // Deleting index 1, the green picture, renumbers the four left 0 to 3 and lays them out again
    // three to a row: index 3 moves to (0, 76).
    ASSERT_EQ(picker.itemsArray().size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(picker.itemsArray()[i]->index(), i);
        EXPECT_EQ(picker.itemsArray()[i]->pos(), QPoint(76 * (i % 3), 76 * (i / 3)));
    }
    click(picker.itemsArray()[1], {30, 30});
    ASSERT_EQ(spy.chosen.size(), 1);
    // Tile 1 now holds what was third, blue, so the gap is closed in the model as well as on
    // screen.
    EXPECT_EQ(spy.chosen[0].pixelColor(0, 0), QColor(Qt::blue));

    // Deleting tile 0 four times empties the library, and the picker then shows its empty-library
    // message.
    for (int i = 0; i < 4; ++i) {
        picker.itemsArray()[0]->button()->click();
        ASSERT_TRUE(answerQuestion(question, LocalizedString(QStringLiteral("Delete"))));
    }
    ASSERT_NE(picker.shapeEmptyAlert(), nullptr);
    EXPECT_FALSE(picker.shapeEmptyAlert()->isHidden());
}

TEST_F(StampPickerTest, TheStampAreaListsTheSetsAndTintsShapes)
{
    // The stamp area is built around the tool and both libraries. selectShape then puts the tool
    // in its stamp state, with the area's content inside the tool's view.
    auto preferences = std::make_shared<LocalCanvasPreferences>();
    BrushSource source;
    DrawToolViewController tool(preferences, &gallery, &host);
    tool.setDataSource(&source);
    auto* area = new DrawToolStampArea(&tool, &stamps, &gallery);
    tool.setFrame({300, 200, 320, 300});
    tool.updateMarkPoint();
    tool.selectShape();
    ASSERT_EQ(tool.state(), DrawToolStateStamps);
    EXPECT_FALSE(area->stampContentView()->isHidden());
    EXPECT_EQ(area->stampContentView()->parentWidget(), tool.view());
    // The picture library's row, then one per set.
    ASSERT_EQ(area->stampsItem().size(), 1 + stamps.stamps().size());
    EXPECT_EQ(area->stampsItem()[1]->title(), StampLibrary::kShapesName);
    // Row 1 sits one row height, 57, below the picture library's row.
    EXPECT_EQ(area->stampsItem()[1]->y(), 57);

    // Choosing a set hides the set list and shows the picker with that set's tiles.
    area->stampsItem()[1]->selected();
    EXPECT_TRUE(area->stampsVC()->view()->isHidden());
    EXPECT_FALSE(area->photoPicker()->view()->isHidden());
    ASSERT_FALSE(area->photoPicker()->itemsArray().isEmpty());
    // Choosing a stamp puts the tool into holding it and hides the stamp area.
    click(area->photoPicker()->itemsArray()[0], {30, 30});
    EXPECT_EQ(tool.state(), DrawToolStateHolding);
    EXPECT_TRUE(area->stampContentView()->isHidden());
    // The shape's coverage in half-transparent red.
    const QImage picture = tool.picture();
    int covered = 0;
    // Every pixel that is not fully clear must be pure red at no more than half opacity. The
    // source's alpha of 0.5 caps alpha at 128, and red within 1 of alpha is what full red looks
    // like premultiplied.
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (qAlpha(pixel) == 0)
                continue;
            ++covered;
            ASSERT_EQ(qGreen(pixel), 0);
            ASSERT_LE(qAlpha(pixel), 128);
            ASSERT_NEAR(qRed(pixel), qAlpha(pixel), 1);
        }
    }
    // More than a quarter of the picture must be covered, so a nearly empty image cannot pass the
    // loop above unchecked.
    EXPECT_GT(covered, picture.width() * picture.height() / 4);

    // Reopened, the list is built from the library as it is now; another set keeps its own colours.
    tool.selectShape();
    tool.selectShape();
    EXPECT_FALSE(area->stampsVC()->view()->isHidden());
    area->stampsItem()[0]->selected();  // the picture library: empty, so the message shows
    ASSERT_NE(area->photoPicker()->shapeEmptyAlert(), nullptr);
    gallery.addImage(filled(Qt::green));
    // An empty name loads the picture library again, now holding one green picture, into tiles.
    area->photoPicker()->setStampName(QString());
    click(area->photoPicker()->itemsArray()[0], {30, 30});
    EXPECT_EQ(tool.picture().pixelColor(5, 5), QColor(Qt::green));
}

}  // namespace
