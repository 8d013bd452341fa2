/*
 * Tests CustomPhotoGalleryDataModel on a folder inside a temporary directory. The folder is made
 * on construction, and the index property list is written by saveData, by adding and by deleting;
 * pictures are addressed by their position in the index's name array. Each added picture is stored
 * as <name>.png, with a <name>Thum.png beside it, and posterWithImage makes a 100 x 100 square
 * cover of a picture. Older, damaged and unusable indexes are tested by writing the file before
 * constructing a new model over the folder.
 */
#include "model/CustomPhotoGalleryDataModel.h"

#include "model/PlistFile.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Vertical stripes of equal width, one per colour, left to right (or horizontal ones, top to bottom).
QImage stripes(QSize size, const QList<QColor>& colors, Qt::Orientation orientation)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    for (int i = 0; i < colors.size(); ++i) {
        if (orientation == Qt::Horizontal) {
            // Horizontal lays the stripes side by side along x, each width / count wide, so 400 /
            // 4 gives 100-pixel stripes; Vertical stacks them along y in the same way.
            const int w = size.width() / int(colors.size());
            painter.fillRect(i * w, 0, w, size.height(), colors[i]);
        } else {
            const int h = size.height() / int(colors.size());
            painter.fillRect(0, i * h, size.width(), h, colors[i]);
        }
    }
    return image;
}

class CustomPhotoGalleryDataModelTest : public ::testing::Test {
protected:
    QString folder() const { return m_dir.filePath("CustomPhotoGallery"); }
    QString indexPath() const { return QDir(folder()).filePath("CustomePhotoCalleryFileName.plist"); }
    // A missing or unreadable index reads as an empty map.
    QVariantMap index() const { return PropertyList::read(indexPath()).value_or(QVariant()).toMap(); }

    QTemporaryDir m_dir;
};

}  // namespace

// Construction alone creates the folder but writes no index; the version starts at 200, and
// saveData writes the empty name array with it.
TEST_F(CustomPhotoGalleryDataModelTest, FirstStartMakesTheFolderAndWritesNoIndex)
{
    CustomPhotoGalleryDataModel gallery(folder());
    EXPECT_TRUE(QFileInfo(folder()).isDir());
    EXPECT_EQ(gallery.photosCount(), 0);
    EXPECT_EQ(gallery.dataVersion(), 200);
    EXPECT_FALSE(QFileInfo::exists(indexPath()));
    ASSERT_TRUE(gallery.saveData());
    EXPECT_EQ(index(), (QVariantMap{{"CustomPhotoGalleryNamesArray", QVariantList{}}, {"CustomDataVersion", 200}}));
}

// The poster covers the square: scaled by max(100 / w, 100 / h), centred, the overflow cropped.
TEST_F(CustomPhotoGalleryDataModelTest, PosterCoversTheSquareCentredAndCropped)
{
    struct Case {
        const char* what;
        QImage picture;
        QColor first, middle, last;  // at the poster's left (top), centre and right (bottom) edges
        Qt::Orientation along;
    };
    // First case: scale max(100 / 400, 100 / 200) = 0.5 gives 200 x 100, centred at x = (100 -
    // 200) / 2 = -50, so the 50-wide stripes fall at red -50..0, green 0..50 and blue 50..100; x =
    // 1 is green, and 55 and 98 are blue. Second: scale max(1, 1/3) = 1 keeps 100 x 300 at y =
    // -100, so only the green middle third shows. Third: scale 2 makes 100 x 100, red on the left
    // half and blue on the right.
    const Case cases[] = {
        {"400 x 200: drawn 200 x 100 from x = -50", stripes({400, 200}, {Qt::red, Qt::green, Qt::blue, Qt::yellow},
                                                            Qt::Horizontal),
         Qt::green, Qt::blue, Qt::blue, Qt::Horizontal},
        {"100 x 300: drawn from y = -100", stripes({100, 300}, {Qt::red, Qt::green, Qt::blue}, Qt::Vertical),
         Qt::green, Qt::green, Qt::green, Qt::Vertical},
        {"50 x 50: scaled up", stripes({50, 50}, {Qt::red, Qt::blue}, Qt::Horizontal), Qt::red, Qt::blue, Qt::blue,
         Qt::Horizontal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage poster = CustomPhotoGalleryDataModel::posterWithImage(c.picture);
        ASSERT_EQ(poster.size(), QSize(100, 100));
        // Samples along the stripes' direction on the poster's middle line, row or column 50.
        const auto at = [&](int along) {
            return QColor(c.along == Qt::Horizontal ? poster.pixel(along, 50) : poster.pixel(50, along));
        };
        EXPECT_EQ(at(1), c.first);
        EXPECT_EQ(at(55), c.middle);
        EXPECT_EQ(at(98), c.last);
        EXPECT_EQ(qAlpha(poster.pixel(0, 0)), 255) << "no uncovered corner";
    }
}

TEST_F(CustomPhotoGalleryDataModelTest, AddsDeletesAndLoadsByPosition)
{
    CustomPhotoGalleryDataModel gallery(folder());
    const QImage red = stripes({40, 20}, {Qt::red}, Qt::Horizontal);
    const QImage blue = stripes({20, 40}, {Qt::blue}, Qt::Horizontal);
    // addImage returns the new picture's position, appending at the end.
    EXPECT_EQ(gallery.addImage(red), 0);
    EXPECT_EQ(gallery.addImage(blue), 1);
    const QString first = gallery.imageNameWithIndex(0);
    // Names are 17 characters long, and each add rewrites the index at once, without a call to
    // saveData.
    EXPECT_EQ(first.size(), 17);
    EXPECT_EQ(index().value("CustomPhotoGalleryNamesArray").toList(),
              (QVariantList{first, gallery.imageNameWithIndex(1)}));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder()).filePath(first + ".png")));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder()).filePath(first + "Thum.png")));
    // imageWithIndex gives the picture at its own size, 20 x 40, while the poster is always 100 x
    // 100.
    EXPECT_EQ(gallery.imageWithIndex(1).size(), QSize(20, 40));
    EXPECT_EQ(QColor(gallery.imageWithIndex(1).pixel(5, 5)), QColor(Qt::blue));
    EXPECT_EQ(gallery.posterImageWithIndex(0).size(), QSize(100, 100));

    // Every call refuses positions outside 0 .. count - 1, and the count stays 2.
    for (qint64 bad : {qint64(-1), qint64(2), qint64(1000)}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(gallery.deleteImageWithIndex(bad));
        EXPECT_FALSE(gallery.enableIndex(bad));
        EXPECT_EQ(gallery.imageNameWithIndex(bad), QString());
        EXPECT_TRUE(gallery.imageWithIndex(bad).isNull());
        EXPECT_TRUE(gallery.posterImageWithIndex(bad).isNull());
    }
    EXPECT_EQ(gallery.photosCount(), 2);

    // Deleting removes both files and the name from the index, and later pictures move up one
    // position.
    EXPECT_TRUE(gallery.deleteImageWithIndex(0));
    EXPECT_EQ(gallery.photosCount(), 1);
    EXPECT_FALSE(QFileInfo::exists(QDir(folder()).filePath(first + ".png")));
    EXPECT_FALSE(QFileInfo::exists(QDir(folder()).filePath(first + "Thum.png")));
    EXPECT_EQ(index().value("CustomPhotoGalleryNamesArray").toList().size(), 1);

    // A new model over the same folder reads the index, so the remaining blue picture is now at
    // position 0.
    CustomPhotoGalleryDataModel reopened(folder());
    EXPECT_EQ(reopened.photosCount(), 1);
    EXPECT_EQ(QColor(reopened.imageWithIndex(0).pixel(5, 5)), QColor(Qt::blue));
}

// A picture without pixels has no poster scale; it is refused and nothing is stored.
TEST_F(CustomPhotoGalleryDataModelTest, RefusesAPictureWithoutPixels)
{
    CustomPhotoGalleryDataModel gallery(folder());
    // A null image and images with zero width or zero height give -1 and no poster, and no file at
    // all appears in the folder, not even the index.
    for (const QImage& empty : {QImage(), QImage(0, 10, QImage::Format_ARGB32), QImage(10, 0, QImage::Format_RGB32)}) {
        EXPECT_EQ(gallery.addImage(empty), -1);
        EXPECT_TRUE(CustomPhotoGalleryDataModel::posterWithImage(empty).isNull());
    }
    EXPECT_EQ(gallery.photosCount(), 0);
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files).isEmpty());
}

TEST_F(CustomPhotoGalleryDataModelTest, ReadsOlderAndDamagedIndexes)
{
    QDir().mkpath(folder());
    struct Case {
        const char* what;
        QVariantMap index;
        QStringList names;
    };
    // A missing version reads as 200; names that are not strings, are empty, or would form a path
    // are dropped; a missing name array reads as empty.
    const Case cases[] = {
        {"no version: raised to 200", {{"CustomPhotoGalleryNamesArray", QVariantList{"20240101000000001"}}},
         {"20240101000000001"}},
        {"unusable names are dropped",
         {{"CustomPhotoGalleryNamesArray", QVariantList{"../../x", "", 5, "20240101000000002", ".."}},
          {"CustomDataVersion", 200}},
         {"20240101000000002"}},
        {"no names", {{"CustomDataVersion", 200}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(PropertyList::write(indexPath(), c.index));
        CustomPhotoGalleryDataModel gallery(folder());
        EXPECT_EQ(gallery.dataVersion(), 200);
        ASSERT_EQ(gallery.photosCount(), c.names.size());
        for (int i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(gallery.imageNameWithIndex(i), c.names[i]);
        // Listed names are kept even when their files do not exist, and the picture then comes
        // back null.
        if (!c.names.isEmpty()) {
            EXPECT_TRUE(gallery.imageWithIndex(0).isNull()) << "a listed picture whose file is gone";
        }
    }

    // Truncate replaces the earlier index with bytes that do not parse.
    QFile damaged(indexPath());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not a property list");
    damaged.close();
    CustomPhotoGalleryDataModel gallery(folder());
    EXPECT_EQ(gallery.photosCount(), 0);
    // The model starts empty, and a copy of the unreadable index exists at
    // PlistFile::damagedCopyPath afterwards.
    EXPECT_TRUE(QFileInfo::exists(PlistFile::damagedCopyPath(indexPath())));
}
