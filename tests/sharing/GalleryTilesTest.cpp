/*
 * Checks the gallery's pure layout and text helpers against fixed numbers, then the tile widgets
 * that show a feed entry. The widget tests use the fixture's loopback server, which answers
 * thumbnail requests with the replies each test sets. They wait until a tile's spinner stops
 * before looking at its picture. RecordingDelegate collects picture presses. GalleryTileTest
 * builds entries and can flush pending thumbnail replies, so that late answers are seen to be
 * dropped.
 */
#include "GalleryPictures.h"
#include "YoutubeFixture.h"

#include "panels/ElidedLabel.h"
#include "panels/ImageButton.h"
#include "panels/Spinner.h"
#include "sharing/GalleryText.h"
#include "sharing/GalleryTileLayout.h"
#include "sharing/OurVideoView.h"
#include "sharing/PictureDecoder.h"
#include "sharing/SearchVideoView.h"
#include "sharing/VideoCommentView.h"
#include "sharing/VideoViewDelegate.h"

#include <QFontMetricsF>
#include <QLabel>

#include <memory>

namespace {

using GalleryTileLayout::TileKind;

// Own tiles are 106 by 87 and Search tiles 225 by 82. The spinner sits centred on the 96 by 72
// picture: x = 5 + (96 - 32) / 2 = 37, and y = 15 + (72 - 32) / 2 = 35 for Own and 5 + 20 = 25 for
// Search.
TEST(GalleryTileLayoutTest, TilesPlaceTheirPartsAsDrawn)
{
    const QSizeF own = GalleryTileLayout::tileSize(TileKind::Own);
    EXPECT_EQ(own, QSizeF(106, 87));
    // Frame y counts upward from the tile's bottom edge. Own's picture starts at y 15, above the
    // 15 units below it, and the views row at y 0 is 17 high.
    const GalleryTileLayout::TileFrames small = GalleryTileLayout::tileFrames(TileKind::Own, own);
    EXPECT_EQ(small.picture, QRectF(5, 15, 96, 72));
    EXPECT_EQ(small.spinner, QRectF(37, 35, 32, 32));
    // The times box ends at 61 + 40 = 101, the picture's right edge (5 + 96). The views box ends
    // at 56 + 50 = 106, the tile's width.
    EXPECT_EQ(small.times, QRectF(61, 15, 40, 17));
    EXPECT_EQ(small.views, QRectF(56, 0, 50, 17));

    const QSizeF wide = GalleryTileLayout::tileSize(TileKind::Search);
    EXPECT_EQ(wide, QSizeF(225, 82));
    const GalleryTileLayout::TileFrames search = GalleryTileLayout::tileFrames(TileKind::Search, wide);
    // The text column starts at 106, which is the picture's 101 plus a gap of 5. Counted upward,
    // views fill 5 to 25, author 25 to 50 and title 52 to 77. The widget test flips the title to y
    // 82 - 52 - 25 = 5.
    EXPECT_EQ(search.picture, QRectF(5, 5, 96, 72));
    EXPECT_EQ(search.title, QRectF(106, 52, 109, 25));
    EXPECT_EQ(search.author, QRectF(106, 25, 109, 25));
    EXPECT_EQ(search.views, QRectF(106, 5, 109, 20));
    EXPECT_EQ(search.spinner, QRectF(37, 25, 32, 32));
}

TEST(GalleryTileLayoutTest, ACommentTakesTheLinesItsWidthNeeds)
{
    struct Case {
        double textWidth;
        int lines;
    };
    // A width that exactly fills its lines needs no extra line, and anything past a multiple of
    // 470 adds one. So 470 gives 1, 472 gives 2, 940 gives 2 and 942 gives 3.
    for (const Case& c : {Case{50, 1}, Case{470, 1}, Case{472, 2}, Case{940, 2}, Case{942, 3}})
        EXPECT_EQ(GalleryTileLayout::commentLines(c.textWidth, 470), c.lines) << c.textWidth;
    // The row is line height times lines plus 35, so 30 * 1 + 35 = 65. The text frame is 480 - 2 *
    // 5 = 470 wide and 65 - 35 = 30 high. Its upward y of 30 flips to 65 - 30 - 30 = 5.
    EXPECT_EQ(GalleryTileLayout::commentRowHeight(30, 1), 65);
    EXPECT_EQ(GalleryTileLayout::commentTextFrame(QSizeF(480, 65)), QRectF(5, 30, 470, 30));
}

TEST(GalleryTextTest, NumbersBecomeTheTilesTexts)
{
    // Minutes are not rolled into hours, so 3725 s is 62 min 5 s. Both fields are padded to two
    // digits, and 6000 minutes still print in full.
    EXPECT_EQ(GalleryText::durationText(3725), QStringLiteral("62:05"));
    EXPECT_EQ(GalleryText::durationText(42), QStringLiteral("00:42"));
    EXPECT_EQ(GalleryText::durationText(6000 * 60 + 1), QStringLiteral("6000:01"));
    // The count is printed without grouping, with the same word for zero.
    EXPECT_EQ(GalleryText::viewsText(0), QStringLiteral("0 views"));
    EXPECT_EQ(GalleryText::viewsText(1234), QStringLiteral("1234 views"));
}

TEST(GalleryTextTest, AgesCountInTheLargestWholeUnit)
{
    struct Case {
        qint64 seconds;
        const char* text;
    };
    // Each age uses the largest unit that fits whole, and negatives read as 0 seconds. For
    // example, 90 s gives 1 minute and 3599 s gives 59 minutes. 21 days gives 3 weeks, 30 days
    // (2592000 s) gives 1 month, and 400 days gives 1 year.
    const Case cases[] = {
        {-30, "0 sencond(s) ago"},       {0, "0 sencond(s) ago"},       {59, "59 sencond(s) ago"},
        {90, "1 minute(s) ago"},         {3599, "59 minute(s) ago"},    {3600, "1 hour(s) ago"},
        {86400 * 2 + 5, "2 day(s) ago"}, {604800 * 3, "3 week(s) ago"}, {2592000, "1 month(s) ago"},
        {400LL * 86400, "1 year(s) ago"}, {31536000LL * 12, "12 year(s) ago"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GalleryText::ageText(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(PictureDecoderTest, BrokenAndHugePicturesDecodeToNothing)
{
    // Only the intact 8 by 6 picture decodes. Text, the first 40 bytes of a valid picture, an
    // oversized picture and empty input all give a null image.
    EXPECT_EQ(PictureDecoder::decode(GalleryPictures::png(Qt::green)).size(), QSize(8, 6));
    EXPECT_TRUE(PictureDecoder::decode(QByteArray("not a picture")).isNull());
    EXPECT_TRUE(PictureDecoder::decode(GalleryPictures::png(Qt::green).left(40)).isNull());
    EXPECT_TRUE(PictureDecoder::decode(GalleryPictures::hugePng()).isNull());
    EXPECT_TRUE(PictureDecoder::decode(QByteArray()).isNull());
}

// Keeps every tile handed to videoDidSelected, in call order, so tests can count the presses.
class RecordingDelegate : public VideoViewDelegate {
public:
    void videoDidSelected(VideoView* tile) override { selected.append(tile); }
    QList<VideoView*> selected;
};

class GalleryTileTest : public YoutubeFixture {
protected:
    // The entry has one author, zero views and a 3725 s duration. An empty thumbnailPath leaves
    // the thumbnail unset, so the tile has nothing to fetch.
    AtomFeed::Entry entry(const QString& thumbnailPath, const QString& title = QStringLiteral("Walk cycle")) const
    {
        AtomFeed::Entry e;
        e.identifier = QStringLiteral("tag:youtube.com,2008:video:abc");
        e.title = title;
        e.authors = {QStringLiteral("ann")};
        e.viewCount = 0;
        e.durationSeconds = 3725;
        if (!thumbnailPath.isEmpty())
            e.thumbnail = server.url(thumbnailPath).toString();
        return e;
    }

    // A tile counts as finished once its spinner stops, whether the picture arrived, failed or was
    // never asked for.
    static bool settled(const VideoView& tile) { return !tile.progressIndicator()->isAnimating(); }

    // Answers once every thumbnail request made before it was sent has been answered (the server replies in
    // order of arrival for one path).
    void drain(const QString& path)
    {
        bool done = false;
        // This sentinel request goes to the same path, so its callback runs after the earlier
        // replies. processEvents then lets the tiles handle what those replies queued.
        wrapper.getThumbnailImage(server.url(path).toString(), &wrapper,
                                  [&](const QByteArray&, const YoutubeServerInterface::Error&) { done = true; });
        ASSERT_TRUE(waitUntil([&] { return done; }));
        QCoreApplication::processEvents();
    }

    // The client shared by every tile in a test and by drain; tiles keep its address.
    YoutubeServerInterface wrapper;
};

TEST_F(GalleryTileTest, ATileShowsItsEntryAndItsThumbnail)
{
    server.setReply(QStringLiteral("/green.png"), answer(200, GalleryPictures::png(Qt::green)));
    SearchVideoView tile(entry(QStringLiteral("/green.png")), &wrapper);
    // Before the thumbnail arrives, the spinner runs and the picture background is fully
    // transparent.
    EXPECT_TRUE(tile.progressIndicator()->isAnimating());
    EXPECT_EQ(tile.pictureBackground().alpha(), 0);
    EXPECT_EQ(tile.titleLbl()->text(), QStringLiteral("Walk cycle"));
    EXPECT_EQ(tile.viewsLbl()->text(), QStringLiteral("0 views"));
    EXPECT_EQ(tile.timesLbl()->text(), QStringLiteral("62:05"));
    // The author line puts "By " before the first author.
    EXPECT_EQ(tile.byAuthorTF()->text(), QStringLiteral("By ann"));
    EXPECT_EQ(tile.titleLbl()->geometry(), QRect(106, 5, 109, 25));  // y-down inside the 82-high tile

    ASSERT_TRUE(waitUntil([&] { return settled(tile); }));
    // The green pixel shows that the downloaded bytes were decoded onto the picture button; the
    // spinner is then hidden.
    EXPECT_EQ(tile.imageBtn()->image().pixelColor(0, 0), QColor(Qt::green));
    EXPECT_TRUE(tile.progressIndicator()->isHidden());
}

TEST_F(GalleryTileTest, AFailedDownloadPaintsBlackAndABadPictureLeavesThePlaceholder)
{
    server.setReply(QStringLiteral("/huge.png"), answer(200, GalleryPictures::hugePng()));
    server.setReply(QStringLiteral("/broken.png"), answer(200, "GIF89a garbage"));
    // /missing.png has no reply set, and its failed download turns the background black. The huge
    // and broken pictures download but do not decode, so their image stays null and their
    // background transparent.
    OurVideoView missing(entry(QStringLiteral("/missing.png")), &wrapper);
    OurVideoView huge(entry(QStringLiteral("/huge.png")), &wrapper);
    OurVideoView broken(entry(QStringLiteral("/broken.png")), &wrapper);
    ASSERT_TRUE(waitUntil([&] { return settled(missing) && settled(huge) && settled(broken); }));
    EXPECT_EQ(missing.pictureBackground(), QColor(Qt::black));
    for (const OurVideoView* tile : {&huge, &broken}) {
        EXPECT_TRUE(tile->imageBtn()->image().isNull());
        EXPECT_EQ(tile->pictureBackground().alpha(), 0);
    }
}

TEST_F(GalleryTileTest, ALateThumbnailOfAnEarlierEntryOrAGoneTileIsDropped)
{
    const QString slow = QStringLiteral("/slow.png");
    LoopbackHttpServer::Reply red = answer(200, GalleryPictures::png(Qt::red));
    // A held reply keeps the request open until release.
    red.held = true;
    server.setReply(slow, red);
    server.setReply(QStringLiteral("/green.png"), answer(200, GalleryPictures::png(Qt::green)));

    OurVideoView tile(entry(slow), &wrapper);
    // The tile switches to the green entry while its slow request is still open. A second tile is
    // destroyed with its own slow request pending. The wait needs both slow requests held.
    tile.setVideoEntry(entry(QStringLiteral("/green.png")));
    auto gone = std::make_unique<OurVideoView>(entry(slow), &wrapper);
    gone.reset();
    ASSERT_TRUE(waitUntil([&] { return settled(tile) && server.heldCount(slow) == 2; }));
    // The red pictures come after the green one, and after the tile that asked went.
    server.setReply(slow, answer(200, GalleryPictures::png(Qt::red)));
    server.release(slow);
    // Release lets both red replies go out, and drain makes sure they were delivered before the
    // check. The tile still showing green proves that the stale reply was ignored.
    drain(slow);
    EXPECT_EQ(tile.imageBtn()->image().pixelColor(0, 0), QColor(Qt::green));
}

TEST_F(GalleryTileTest, ATileWithoutAClientShowsNoPictureAndALongTitleIsShortened)
{
    const QString title = QStringLiteral("A walk cycle far too long for a small tile");
    // With no client, no request is made and the spinner never runs. The ElidedLabel keeps the
    // whole title as its text but shows a shortened form.
    OurVideoView tile(entry(QStringLiteral("/green.png"), title), nullptr);
    const auto* shown = qobject_cast<const ElidedLabel*>(tile.titleLbl());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), title);
    EXPECT_NE(shown->shownText(), title);
    EXPECT_TRUE(settled(tile));
    EXPECT_TRUE(tile.imageBtn()->image().isNull());
    EXPECT_EQ(server.requestCount(QStringLiteral("/green.png")), 0);
}

TEST_F(GalleryTileTest, PressingThePictureTellsTheDelegateAndMarkupStaysText)
{
    RecordingDelegate delegate;
    const QString markup = QStringLiteral("<b>bold</b> <img src='x'>");
    // The empty thumbnail path leaves nothing to fetch, and the title carries markup.
    SearchVideoView tile(entry(QString(), markup), &wrapper);
    tile.setDelegate(&delegate);
    tile.imageBtn()->click();
    ASSERT_EQ(delegate.selected.size(), 1);
    EXPECT_EQ(delegate.selected.constFirst(), &tile);
    // Plain-text format makes the markup show literally instead of being rendered.
    EXPECT_EQ(tile.titleLbl()->textFormat(), Qt::PlainText);
    EXPECT_EQ(tile.titleLbl()->text(), markup);
    // Without a thumbnail the picture stays white and the spinner stands still.
    EXPECT_EQ(tile.pictureBackground(), QColor(Qt::white));
    EXPECT_FALSE(tile.progressIndicator()->isAnimating());
}

TEST(VideoCommentViewTest, ARowIsAsHighAsItsTextAndTellsItsAge)
{
    // A fixed UTC "now" makes every age text deterministic.
    const QDateTime now(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
    AtomFeed::Entry empty;
    empty.published = now.addSecs(-90);
    // An entry with no content and no authors still gets a one-line row: 65 high and 480 wide. It
    // is 90 s old, which reads as 1 minute, and the authors label keeps its 55 width.
    const VideoCommentView quiet(empty, now);
    EXPECT_EQ(quiet.height(), 65);
    EXPECT_EQ(quiet.width(), 480);
    EXPECT_EQ(quiet.commitTimesTF()->text(), QStringLiteral("1 minute(s) ago"));
    EXPECT_EQ(quiet.authorsTF()->width(), 55);

    AtomFeed::Entry said;
    said.content = QStringLiteral("<i>lovely</i> ") + QString(400, u'w');
    said.authors = {QStringLiteral("bob"), QStringLiteral("cy")};
    said.published = now.addDays(-400);
    const VideoCommentView row(said, now);
    const QFontMetricsF text(row.contextTF()->font());
    // The expected line count is worked out with the row's own font. The 400 wide letters force at
    // least two lines.
    const int lines = GalleryTileLayout::commentLines(text.horizontalAdvance(said.content), 470);
    EXPECT_GE(lines, 2);
    // Height is ceil(line height * lines + 35), the same rule as commentRowHeight. The text frame
    // takes all of it except 35, starting 5 from the top.
    EXPECT_EQ(row.height(), int(std::ceil(text.height() * lines + 35)));
    EXPECT_EQ(row.contextTF()->geometry(), QRect(5, 5, 470, row.height() - 35));
    EXPECT_EQ(row.contextTF()->text(), said.content);
    EXPECT_EQ(row.contextTF()->textFormat(), Qt::PlainText);
    // Only the first of the two authors is shown.
    EXPECT_EQ(row.authorsTF()->text(), QStringLiteral("bob"));
    EXPECT_EQ(row.commitTimesTF()->text(), QStringLiteral("1 year(s) ago"));
    // The age label starts right where the authors label ends.
    EXPECT_EQ(row.commitTimesTF()->x(), row.authorsTF()->width());
}

}  // namespace
