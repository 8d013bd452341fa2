/*
 * Checks the gallery's pure helpers without any widgets: GalleryLayout's grid, strip and stack
 * geometry and its window placement, and GalleryFilter's community filter, local search and sort
 * order. video builds entries that have only a title and optional keywords and description, and
 * titles reduces results to their titles, so expectations read as lists of names.
 */
#include "sharing/GalleryFilter.h"
#include "sharing/GalleryLayout.h"

#include <gtest/gtest.h>

namespace {

AtomFeed::Entry video(const QString& title, std::optional<QStringList> keywords = std::nullopt,
                      std::optional<QString> description = std::nullopt)
{
    AtomFeed::Entry entry;
    entry.title = title;
    entry.keywords = std::move(keywords);
    entry.description = std::move(description);
    return entry;
}

QStringList titles(const QList<AtomFeed::Entry>& entries)
{
    QStringList result;
    for (const AtomFeed::Entry& entry : entries)
        result.append(entry.title);
    return result;
}

TEST(GalleryLayoutTest, AnEmptyGridIsAsHighAsItsScrollViewLessTen)
{
    const GalleryLayout::Rows grid =
        GalleryLayout::rows(0, GalleryLayout::kVideoGrid, 400, GalleryLayout::kVideoGridWidth);
    // With no tiles the content area is the view's height less ten and sits ten down: a 400-high
    // view gives y 10 and height 390.
    EXPECT_EQ(grid.document, QRectF(0, 10, 900, 390));
    EXPECT_TRUE(grid.origins.isEmpty());
}

TEST(GalleryLayoutTest, NineTilesFillRowsOfFourFromTheTopLeft)
{
    const GalleryLayout::Rows grid =
        GalleryLayout::rows(9, GalleryLayout::kVideoGrid, 100.5, GalleryLayout::kVideoGridWidth);
    // Three rows of 82 make 246, taller than the 100.5-high view, so the document starts 145.5
    // above it; the first row sits at the top, 246 − 82 = 164, with columns 225 apart.
    EXPECT_EQ(grid.document, QRectF(0, 100.5 - 246, 900, 246));
    const QList<QPointF> expected{{0, 164},   {225, 164}, {450, 164}, {675, 164}, {0, 82},
                                  {225, 82},  {450, 82},  {675, 82},  {0, 0}};
    EXPECT_EQ(grid.origins, expected);

    const GalleryLayout::Rows others = GalleryLayout::rows(4, GalleryLayout::kOtherAnimationsGrid, 200, 420);
    // Four 87-high tiles fit the 200-high view, so the height is again the view less ten, 190, and
    // the one row sits at 190 − 87 = 103, with columns 101 apart.
    EXPECT_EQ(others.document, QRectF(0, 10, 420, 190));
    EXPECT_EQ(others.origins, (QList<QPointF>{{0, 103}, {101, 103}, {202, 103}, {303, 103}}));
}

TEST(GalleryLayoutTest, StripAndCommentStack)
{
    const GalleryLayout::Rows strip = GalleryLayout::strip(3);
    // A strip is a single row of tiles 106 apart, one tile high and with no margin.
    EXPECT_EQ(strip.document, QRectF(0, 0, 318, 87));
    EXPECT_EQ(strip.origins, (QList<QPointF>{{0, 0}, {106, 0}, {212, 0}}));

    const GalleryLayout::Rows none = GalleryLayout::stack({}, 300, 480);
    EXPECT_EQ(none.document, QRectF(0, 10, 480, 290));
    const GalleryLayout::Rows comments = GalleryLayout::stack({100.7, 200.6, 65}, 300, 480);
    // Item heights lose their fractions, giving 100 + 200 + 65 = 365, more than the 300-high view,
    // so y is −65; items stack from the top, the first at 365 − 100 = 265.
    EXPECT_EQ(comments.document, QRectF(0, -65, 480, 365));
    EXPECT_EQ(comments.origins, (QList<QPointF>{{0, 265}, {0, 65}, {0, 0}}));
}

TEST(GalleryLayoutTest, ADraggedWindowKeepsItsTopBelowTheScreensTop)
{
    const QRect screen(0, 0, 1600, 1000);
    const QRect window(300, 100, 960, 720);
    // Moves follow the drag, but the top stops 20 below the screen's top: 5 becomes 20, and on a
    // screen starting at 30 the top stops at 50. Downward moves are not held back.
    EXPECT_EQ(GalleryLayout::draggedWindowOrigin(window, {15, -30}, screen), QPoint(315, 70));
    EXPECT_EQ(GalleryLayout::draggedWindowOrigin(window, {-5, -95}, screen), QPoint(295, 20));
    EXPECT_EQ(GalleryLayout::draggedWindowOrigin(window, {0, -500}, QRect(0, 30, 1600, 970)), QPoint(300, 50));
    EXPECT_EQ(GalleryLayout::draggedWindowOrigin(window, {0, 400}, screen), QPoint(300, 500));
    // (1600 − 960) / 2 = 320 and (1000 − 720) / 2 = 140.
    EXPECT_EQ(GalleryLayout::centredWindowOrigin({960, 720}, screen), QPoint(320, 140));
}

// The gallery opens centred on the screen, but never over the editor window's title and menu bar: under it
// where it fits, else over it, else as low as the screen lets it.
TEST(GalleryLayoutTest, TheGalleryOpensClearOfTheEditorsTitleAndMenuBar)
{
    const QSize gallery(960, 720);
    const struct {
        const char* what;
        QRect screen;
        QRect band;
        QPoint origin;
    } cases[] = {
        {"no band", {0, 0, 1600, 1000}, {}, {320, 140}},
        {"a band clear of the centred place", {0, 0, 1920, 1080}, {279, 100, 1364, 40}, {480, 180}},
        {"a band in the way: under it", {0, 0, 1600, 1000}, {119, 110, 1364, 40}, {320, 150}},
        {"a full-screen menu bar", {0, 0, 1366, 768}, {0, 0, 1366, 24}, {203, 24}},
        {"no room under it: over it", {0, 0, 1600, 1000}, {119, 800, 1364, 40}, {320, 80}},
        {"room on neither side: as low as it goes", {0, 0, 1024, 740}, {0, 300, 1024, 40}, {32, 20}},
    };
    // In the last case neither 340 + 720 nor 300 − 720 fits the 740-high screen, so the gallery
    // goes as low as it can, 740 − 720 = 20.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint origin = GalleryLayout::centredWindowOrigin(gallery, c.screen, c.band);
        EXPECT_EQ(origin, c.origin);
        // Staying clear of the band is only required where the screen is tall enough for both the
        // gallery and the band.
        if (c.band.isValid() && c.screen.height() >= gallery.height() + c.band.height()) {
            EXPECT_FALSE(QRect(origin, gallery).intersects(c.band));
        }
    }
}

TEST(GalleryFilterTest, TheCommunityIsWhatCarriesTheKeywordsOrAnAnimationDescription)
{
    struct Case {
        AtomFeed::Entry entry;
        bool kept;
    };
    // A keyword must equal "peltra" or "animation" exactly, case included, and a description must
    // contain "Animation" with its capital.
    const Case cases[] = {
        {video("keyword peltra", QStringList{"ball", "peltra"}), true},
        {video("keyword animation", QStringList{"animation"}), true},
        {video("described", QStringList{"ball"}, QStringLiteral("An Animation of a ball")), true},
        {video("lower-case description", std::nullopt, QStringLiteral("an animation")), false},
        {video("plural keyword", QStringList{"Animations", "Peltra"}), false},
        {video("nothing"), false},
    };
    QList<AtomFeed::Entry> all;
    QStringList expected;
    for (const Case& c : cases) {
        all.append(c.entry);
        if (c.kept)
            expected.append(c.entry.title);
    }
    EXPECT_EQ(titles(GalleryFilter::videoFromPeltra(all)), expected);
}

TEST(GalleryFilterTest, TheLocalSearchLooksInTitlesKeywordsAndDescriptions)
{
    const QList<AtomFeed::Entry> own{video("Mine", QStringList{"walk"}), video("Shared")};
    const QList<AtomFeed::Entry> community{video("Shared"), video("Described", std::nullopt, "An Animation"),
                                           video("Tagged", QStringList{"animation"})};
    struct Case {
        const char* key;
        QStringList found;
    };
    // Matching is a case-sensitive substring test: "Anim" finds only the description and "anim"
    // only the keyword. An empty key returns own videos, then community ones, with duplicates
    // kept.
    const Case cases[] = {
        {"", {"Mine", "Shared", "Shared", "Described", "Tagged"}},
        {"Anim", {"Described"}},
        {"anim", {"Tagged"}},
        {"walk", {"Mine"}},
        {"Shar", {"Shared", "Shared"}},
        {"SHARED", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(titles(GalleryFilter::arrayWithKey(own, community, QString::fromLatin1(c.key))), c.found) << c.key;
}

TEST(GalleryFilterTest, GridsPlaceTheLargestKeyFirst)
{
    QList<AtomFeed::Entry> entries;
    for (int i = 0; i < 4; ++i) {
        AtomFeed::Entry entry = video(QString::number(i));
        entry.viewCount = QList<qint64>{50, 900, 10, 300}.at(i);
        entry.likes = QList<qint64>{5, 1, 9, 4}.at(i);
        entry.dislikes = QList<qint64>{0, 0, 8, 0}.at(i);
        entry.updated = QDateTime(QDate(2020, 1, 1 + QList<int>{3, 1, 4, 2}.at(i)), QTime(0, 0), Qt::UTC);
        entries.append(entry);
    }
    // Views of 900, 300, 50 and 10 give the order 1, 3, 0, 2, and update days 5, 4, 3, 2 give 2,
    // 0, 3, 1; with no sort type the list is reversed.
    EXPECT_EQ(GalleryFilter::placementOrder(entries, VideoSortTypeViewed), (QList<int>{1, 3, 0, 2}));
    EXPECT_EQ(GalleryFilter::placementOrder(entries, VideoSortTypeRated), (QList<int>{0, 3, 2, 1}));
    EXPECT_EQ(GalleryFilter::placementOrder(entries, VideoSortTypeUpdated), (QList<int>{2, 0, 3, 1}));
    EXPECT_EQ(GalleryFilter::placementOrder(entries, VideoSortTypeNone), (QList<int>{3, 2, 1, 0}));
}

}  // namespace
