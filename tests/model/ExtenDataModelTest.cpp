/*
 * Tests the preferences model that reads a user file and an application palette file. They cover
 * defaults and repairs of damaged records, a one-time migration of older colours into a palette,
 * moving colour points onto the wheel, rewrites only when the bytes change, keeping unreadable
 * files aside, round trips, range checks, palette index arithmetic and readers on other threads.
 * Each test gets a fresh temporary directory. load() builds a new model from its two paths, and
 * writtenFile() reads back what that model wrote. Cases inside one test remove the user file
 * first, because every load writes it.
 */
#include "model/ExtenDataModel.h"

#include "model/ColorWheel.h"
#include "model/PlistFile.h"
#include "platform/PropertyList.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLineF>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

// The neutral colour the model gives for a colour tag or palette index that does not exist.
const QColor kOpaqueBlack = QColor::fromRgbF(0, 0, 0, 1);

// One colour record under the stored keys: opaque, with a fixed brightness slide of 0.5 and a
// fixed panel point (10, 20) whatever the colour is.
QVariantMap colorRecord(double red, double green, double blue)
{
    // Keys absent from a record are what the damaged-record cases leave out to get each tag's
    // defaults filled in.
    return {{"PTColorAlphaValueKey", 1.0},         {"PTColorRedValueKey", red},
            {"PTColorGreenValueKey", green},       {"PTColorBlueValueKey", blue},
            {"PTColorPanelSlideValueKey", 0.5},    {"PTColorPanelColorPositionXKey", 10.0},
            {"PTColorPanelColorPositionYKey", 20.0}};
}

// Ten records, one per colour tag, sharing a red value, with green stepping by tenths; tag 3 has
// green 0.3 and blue 0.
QVariantList palette(double red)
{
    QVariantList colors;
    for (int tag = 0; tag < 10; ++tag)
        colors.append(colorRecord(red, tag / 10.0, 0));
    return colors;
}

// count brush slot dictionaries, with size 10 plus the slot and opacity 0.5; brushes(5) gives slot
// 4 a size of 14, which the padding case checks.
QVariantList brushes(int count)
{
    QVariantList list;
    for (int slot = 0; slot < count; ++slot)
        list.append(QVariantMap{{"BrushSizeKey", 10 + slot}, {"BrushOpacityKey", 0.5}});
    return list;
}

class ExtenDataModelTest : public ::testing::Test {
protected:
    // The user preferences file lives in the test's own temporary directory.
    QString filePath() const { return m_dir.filePath("ExtendUserInfo.plist"); }
    // The application palettes file; it is a top-level array of palettes, not a dictionary.
    QString systemPath() const { return m_dir.filePath("SystemColorTickets.plist"); }

    // An ASSERT inside a void helper only returns from the helper, so a failed write is reported
    // but the calling test goes on.
    void writeFile(const QVariantMap& file) const { ASSERT_TRUE(PropertyList::write(filePath(), file)); }
    // Writes count palettes, the i-th with red 0.1 × (i + 1), so each application palette can be
    // told apart.
    void writeSystemTickets(int count) const
    {
        QVariantList tickets;
        for (int i = 0; i < count; ++i)
            tickets.append(QVariant(palette(0.1 * (i + 1))));
        ASSERT_TRUE(PropertyList::write(systemPath(), tickets));
    }
    // Every call constructs a new model, and the construction itself reads and then writes the
    // user file.
    std::unique_ptr<ExtenDataModel> load() const { return std::make_unique<ExtenDataModel>(filePath(), systemPath()); }
    // A missing or unreadable file reads as an empty map, so a lookup such as AppVersion then
    // gives 0 rather than failing.
    QVariantMap writtenFile() const { return PropertyList::read(filePath()).value_or(QVariant()).toMap(); }

    // Removed with its contents when the fixture is destroyed, so no test sees another's files.
    QTemporaryDir m_dir;
};

}  // namespace

// What a file (or its absence) reads as, including the repairs of damaged records.
TEST_F(ExtenDataModelTest, ReadsAndRepairsTheStoredPreferences)
{
    using Check = std::function<void(const ExtenDataModel&)>;
    struct Case {
        const char* what;
        // std::nullopt means no file at all, which is distinct from an empty dictionary.
        std::optional<QVariantMap> file;
        Check check;
    };
    const std::vector<Case> cases = {
        {"missing file: the documented defaults", std::nullopt,
         [](const ExtenDataModel& m) {
             // A missing file gives eight brush slots, each of size 32 and full opacity.
             for (int slot = 0; slot < 8; ++slot) {
                 EXPECT_EQ(m.brushSize(slot), 32);
                 EXPECT_FLOAT_EQ(m.brushOpacity(slot), 1.0f);
             }
             EXPECT_EQ(m.colorsArray(), ColorTicket::defaultColors());
             const QColor first = m.colorWithColorTag(0);
             // The first default colour is compared with its 8-bit channels within 1e-4, so float
             // rounding does not fail the check.
             EXPECT_NEAR(first.redF(), 233 / 255.0, 1e-4);
             EXPECT_NEAR(first.blueF(), 22 / 255.0, 1e-4);
             EXPECT_FLOAT_EQ(m.panelSlideValueWithColorTag(0), 0.91f);
             EXPECT_EQ(m.panelColorPositionWithColorTag(0), QPointF(258, 49));
             EXPECT_FLOAT_EQ(m.fps(), 12);
             EXPECT_EQ(m.curBrushType(), 1);
             EXPECT_EQ(m.curColorTag(), 0);
             EXPECT_FALSE(m.isCircle());
         }},
        {"five brush slots: three default slots appended",
         QVariantMap{{"ExtenDataBrushsArrayKey", brushes(5)}},
         [](const ExtenDataModel& m) {
             // Five stored slots are padded to eight; slot 4 keeps 10 + 4 = 14 and opacity 0.5,
             // and slots 5 to 7 are default BrushInfo.
             ASSERT_EQ(m.brushsArray().size(), 8);
             EXPECT_EQ(m.brushSize(4), 14);
             EXPECT_FLOAT_EQ(m.brushOpacity(4), 0.5f);
             for (int slot = 5; slot < 8; ++slot)
                 EXPECT_EQ(m.brushsArray().at(slot), BrushInfo());
         }},
        {"twelve slots and damaged ones: eight, damaged ones default",
         QVariantMap{{"ExtenDataBrushsArrayKey",
                      QVariantList{QString("junk"), QVariantMap{{"BrushSizeKey", "big"}, {"BrushOpacityKey", 0.3}},
                                   QVariantMap{{"BrushSizeKey", -4}}}
                          + brushes(9)}},
         [](const ExtenDataModel& m) {
             // Twelve entries (three damaged and nine valid) are cut to eight. The string becomes
             // a default slot, a non-numeric size falls back to 32 while its opacity 0.3 stays,
             // and a size of -4 also reads as 32.
             EXPECT_EQ(m.brushsArray().size(), 8);
             EXPECT_EQ(m.brushsArray().at(0), BrushInfo());
             EXPECT_EQ(m.brushSize(1), 32);
             EXPECT_FLOAT_EQ(m.brushOpacity(1), 0.3f);
             EXPECT_EQ(m.brushSize(2), 32);
         }},
        {"fps 0 reads as 12", QVariantMap{{"ExtenDataFpsKey", 0.0}},
         [](const ExtenDataModel& m) { EXPECT_FLOAT_EQ(m.fps(), 12); }},
        {"a negative fps reads as 12", QVariantMap{{"ExtenDataFpsKey", -3.0}},
         [](const ExtenDataModel& m) { EXPECT_FLOAT_EQ(m.fps(), 12); }},
        {"fps and loop kept", QVariantMap{{"ExtenDataFpsKey", 24.0}, {"ExtenDataIsCircleKey", true}},
         [](const ExtenDataModel& m) {
             EXPECT_FLOAT_EQ(m.fps(), 24);
             EXPECT_TRUE(m.isCircle());
         }},
        {"a stored eraser stays the eraser", QVariantMap{{"CurrentBrushTypeKey", 0}},
         [](const ExtenDataModel& m) { EXPECT_EQ(m.curBrushType(), 0); }},
        {"a tool out of range is the pen", QVariantMap{{"CurrentBrushTypeKey", 9}},
         [](const ExtenDataModel& m) { EXPECT_EQ(m.curBrushType(), 1); }},
        {"a negative tool is the pen", QVariantMap{{"CurrentBrushTypeKey", -1}},
         [](const ExtenDataModel& m) { EXPECT_EQ(m.curBrushType(), 1); }},
        {"a colour tag out of range is 0", QVariantMap{{"CurrentColorTagKey", 12}, {"CurrentBrushTypeKey", 5}},
         [](const ExtenDataModel& m) {
             // Tag 12 lies beyond the ten tags, so it reads as 0; the brush type 5 from the same
             // file is kept, which shows each field is checked on its own.
             EXPECT_EQ(m.curColorTag(), 0);
             EXPECT_EQ(m.curBrushType(), 5);
         }},
        {"three colours: seven defaults appended",
         QVariantMap{{"ExtenDataColorsArrayKey", QVariantList{colorRecord(1, 0, 0), colorRecord(0, 1, 0),
                                                              colorRecord(0, 0, 1)}}},
         [](const ExtenDataModel& m) {
             // Three stored colours are read as they are, and tags 3 to 9 take their per-tag
             // defaults to make ten.
             EXPECT_EQ(m.colorWithColorTag(1), QColor::fromRgbF(0, 1, 0, 1));
             EXPECT_EQ(m.colorsArray().colors.size(), 10);
             for (int tag = 3; tag < 10; ++tag)
                 EXPECT_EQ(m.colorsArray().colors.at(tag), ColorInfo::defaultForTag(tag));
         }},
        {"damaged colour records: the tag's default fills in",
         QVariantMap{{"ExtenDataColorsArrayKey",
                      QVariantList{QString("junk"), QVariantMap{{"PTColorGreenValueKey", 1.0}}}}},
         [](const ExtenDataModel& m) {
             // A non-dictionary record is replaced by its tag's default. A record holding only
             // green keeps that green and takes every other field from tag 1's default.
             EXPECT_EQ(m.colorsArray().colors.at(0), ColorInfo::defaultForTag(0));
             const ColorInfo repaired = m.colorsArray().colors.at(1);
             EXPECT_DOUBLE_EQ(repaired.green, 1.0);
             EXPECT_DOUBLE_EQ(repaired.red, ColorInfo::defaultForTag(1).red);
             // Its point is where the wheel shows the colour it now has.
             EXPECT_TRUE(ColorWheel::givesBack(repaired.panelColorPosition, repaired.panelSlideValue, repaired.color()));
         }},
        {"palettes: a non-array one is dropped, a short one padded",
         QVariantMap{{"AppVersion", 140},
                     {"ExtenDataColorTickets", QVariantList{QString("junk"), QVariantList{colorRecord(1, 1, 1)}}}},
         [](const ExtenDataModel& m) {
             // The string entry in the palette list is dropped and the one-colour palette is
             // padded with defaults to ten; version 140 means no migrated palette is added.
             ASSERT_EQ(m.ticketsCount(), 1);
             const ColorTicket ticket = *m.ticketWithIndex(0);
             EXPECT_EQ(ticket.colors.size(), 10);
             EXPECT_EQ(ticket.colors.at(0).color(), QColor(Qt::white));
             EXPECT_EQ(ticket.colors.at(9), ColorInfo::defaultForTag(9));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case's load wrote a file, so it must be removed, or a case meant to have no
        // file would read the last one.
        QFile::remove(filePath());
        if (c.file)
            writeFile(*c.file);
        c.check(*load());
        // Every case, including a missing or damaged file, must leave a file carrying version 140.
        EXPECT_EQ(writtenFile().value("AppVersion").toLongLong(), 140) << "the file is written at every start";
    }
}

// A fresh install has no user palette (no file to carry colours over from); only a file that an older
// version wrote turns its colours into the first palette, and only once.
TEST_F(ExtenDataModelTest, MigratesColoursOfOlderFilesOnly)
{
    struct Case {
        const char* what;
        std::optional<QVariantMap> file;
        // The number of user palettes expected right after loading.
        qint64 palettes;
    };
    const QVariantList colors = palette(0.7);
    // A version of 120 or a missing version counts as older and is migrated; 140 does not; a fresh
    // install has nothing to migrate.
    const std::vector<Case> cases = {
        {"fresh install", std::nullopt, 0},
        {"version 120", QVariantMap{{"AppVersion", 120}, {"ExtenDataColorsArrayKey", colors}}, 1},
        {"no version key", QVariantMap{{"ExtenDataColorsArrayKey", colors}}, 1},
        {"version 140", QVariantMap{{"AppVersion", 140}, {"ExtenDataColorsArrayKey", colors}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(filePath());
        if (c.file)
            writeFile(*c.file);
        const auto model = load();
        EXPECT_EQ(model->ticketsCount(), c.palettes);
        // Whatever the file said, the model reports version 140 after loading.
        EXPECT_EQ(model->version(), 140);
        if (c.palettes == 1) {
            // The migrated palette holds exactly the colours that were current.
            EXPECT_EQ(*model->ticketWithIndex(0), model->colorsArray());
        }
        // The first load wrote version 140, so a second load of that file must not add another
        // palette.
        EXPECT_EQ(load()->ticketsCount(), c.palettes) << "a second start migrates nothing";
    }
}

// A colour keeps its red, green and blue whoever wrote it; its point is where the colour panel shows it, so a
// point that does not show the colour (picked on an earlier picture of the wheel, or beyond the panel's pick
// radius) moves to where the wheel shows that colour, in the current colours and in the user's palettes alike.
TEST_F(ExtenDataModelTest, PointsThatDoNotShowTheirColourMoveToWhereTheWheelShowsIt)
{
    // Expected outcomes for a stored point. It stays, it moves to a point the wheel maps back to
    // the colour, or, when the colour is more saturated than the wheel can give, it moves to the
    // rim at the colour's hue.
    enum class After { Stays, GivesItBack, SameHueAtTheRim };
    // Channels are given in 8-bit units and stored as fractions, so record(233, 0, 22, …) stores a
    // red of 233/255.
    const auto record = [](int red, int green, int blue, double slide, QPointF point) {
        return QVariantMap{{"PTColorAlphaValueKey", 1.0},          {"PTColorRedValueKey", red / 255.0},
                           {"PTColorGreenValueKey", green / 255.0}, {"PTColorBlueValueKey", blue / 255.0},
                           {"PTColorPanelSlideValueKey", slide},   {"PTColorPanelColorPositionXKey", point.x()},
                           {"PTColorPanelColorPositionYKey", point.y()}};
    };
    const struct {
        const char* what;
        QVariantMap stored;
        After after;
    } rows[] = {
        {"the built-in red at its built-in point", record(233, 0, 22, 0.91, {258, 49}), After::Stays},
        {"green picked on the earlier wheel", record(66, 160, 70, 0.627451, {103.051, 223.467}), After::GivesItBack},
        {"pink at 150 from the centre, beyond the pick radius", record(247, 186, 207, 0.968627, {0.973, 132.945}),
         After::GivesItBack},
        {"grey away from the centre", record(128, 128, 128, 0.5, {10, 20}), After::GivesItBack},
        {"black at half brightness", record(0, 0, 0, 0.5, {200, 200}), After::GivesItBack},
        {"black off the centre, where the knob would lift it into a tint", record(0, 0, 0, 0.0, {149, 120}),
         After::GivesItBack},
        {"an orange more saturated than the rim", record(251, 140, 0, 0.984314, {275.132, 232.717}),
         After::SameHueAtTheRim},
        {"a teal more saturated than the rim, beyond the pick radius", record(0, 172, 193, 0.756863, {0.973, 132.945}),
         After::SameHueAtTheRim},
    };
    QVariantList colors;
    for (const auto& row : rows)
        colors.append(row.stored);
    // The same rows are written as the current colours and as one user palette, so both read paths
    // are checked; version 140 prevents a migrated palette, which leaves exactly one.
    writeFile({{"AppVersion", 140}, {"ExtenDataColorsArrayKey", colors}, {"ExtenDataColorTickets", QVariantList{colors}}});
    const auto model = load();
    ASSERT_EQ(model->ticketsCount(), 1);
    // The eight rows sit at tags 0 to 7 in order, so the row index is the tag in both the current
    // colours and palette 0.
    for (const ColorTicket& read : {model->colorsArray(), *model->ticketWithIndex(0)}) {
        for (int tag = 0; tag < int(std::size(rows)); ++tag) {
            SCOPED_TRACE(rows[tag].what);
            // The expectation is parsed by the same record reader, with an empty ColorInfo as the
            // fallback.
            const ColorInfo stored = ColorInfo::fromPlist(rows[tag].stored, ColorInfo());
            const ColorInfo info = read.colors.at(tag);
            EXPECT_EQ(info.color(), stored.color()) << "the colour itself never changes";
            // After reading, every point lies within the pick radius of the wheel's centre,
            // whatever the outcome.
            EXPECT_LE(QLineF(info.panelColorPosition, ColorWheel::kCentre).length(), ColorWheel::kPickRadius);
            switch (rows[tag].after) {
            case After::Stays:
                EXPECT_EQ(info.panelColorPosition, stored.panelColorPosition);
                EXPECT_DOUBLE_EQ(info.panelSlideValue, stored.panelSlideValue);
                break;
            case After::GivesItBack:
                EXPECT_NE(info.panelColorPosition, stored.panelColorPosition);
                EXPECT_TRUE(ColorWheel::givesBack(info.panelColorPosition, info.panelSlideValue, info.color()));
                break;
            case After::SameHueAtTheRim:
                // More than 148 from the centre places the point at the rim. Its hue must match
                // within one degree, and the wheel's brightness there times the slide must match
                // the colour's within 0.005.
                EXPECT_GT(QLineF(info.panelColorPosition, ColorWheel::kCentre).length(), 148);
                EXPECT_NEAR(ColorWheel::colorAt(info.panelColorPosition).hsvHueF(), info.color().hsvHueF(), 1.0 / 360);
                // As bright as the colour.
                EXPECT_NEAR(ColorWheel::colorAt(info.panelColorPosition).valueF() * info.panelSlideValue,
                            info.color().valueF(), 0.005);
                break;
            }
        }
    }
    // Written back as moved: the next start reads the same points.
    EXPECT_EQ(load()->colorsArray(), model->colorsArray());
}

// Every start writes the file; a start that would write the very same bytes leaves it as it is, since the
// write waits for the disk before the window shows.
TEST_F(ExtenDataModelTest, AStartRewritesTheFileOnlyWhenItsBytesWouldChange)
{
    // The first load creates the file, and values is exactly what that start wrote.
    load();
    const QVariant values = PropertyList::read(filePath()).value_or(QVariant());
    // A modification time far in the past, so any rewrite shows up as a changed time.
    const QDateTime longAgo(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    const struct {
        const char* what;
        PropertyList::Format format;
        bool rewritten;
    } cases[] = {
        {"the file as the last start wrote it", PropertyList::Format::Xml, false},
        {"the same values in the binary form", PropertyList::Format::Binary, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(PropertyList::write(filePath(), values, c.format));
        {
            // The scoped QFile is opened only to set the time and is closed before load() reads
            // the file.
            QFile aged(filePath());
            ASSERT_TRUE(aged.open(QIODevice::ReadWrite) && aged.setFileTime(longAgo, QFileDevice::FileModificationTime));
        }
        load();
        EXPECT_EQ(QFileInfo(filePath()).lastModified() != longAgo, c.rewritten);
        QFile written(filePath());
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // After either case the file holds the bytes toData gives for the values, which the XML
        // case shows are those of an XML write.
        EXPECT_EQ(written.readAll(), PropertyList::toData(values)) << "in the form every start writes";
    }
}

// The palette made by migration must not share storage with the current colours.
TEST_F(ExtenDataModelTest, MigratedPaletteIsACopyOfTheColours)
{
    writeFile({{"AppVersion", 120}, {"ExtenDataColorsArrayKey", palette(0.7)}});
    const auto model = load();
    const ColorTicket before = *model->ticketWithIndex(0);
    // Changing tag 3 of the current colours leaves palette 0 as it was.
    model->setColorTagColor(3, Qt::red);
    EXPECT_EQ(*model->ticketWithIndex(0), before);
    EXPECT_EQ(model->colorWithColorTag(3), QColor(Qt::red));
}

// An unreadable file gives the defaults, but the user's bytes are kept aside before the file is rewritten.
TEST_F(ExtenDataModelTest, KeepsAnUnreadableFileAside)
{
    // A property list cut off mid-dictionary, so the reader cannot parse it.
    const QByteArray damaged = "<?xml version=\"1.0\"?><plist><dict><key>ExtenDataFpsKey</key>";
    {
        QFile file(filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    const auto model = load();
    EXPECT_FLOAT_EQ(model->fps(), 12);
    // An unreadable file is treated like a missing one, so nothing is migrated even though no
    // version could be read.
    EXPECT_EQ(model->ticketsCount(), 0);
    // The damaged bytes must be found unchanged at the damaged-copy path, and the main file must
    // be rewritten with version 140.
    QFile aside(PlistFile::damagedCopyPath(filePath()));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), damaged);
    EXPECT_EQ(writtenFile().value("AppVersion").toLongLong(), 140);
}

TEST_F(ExtenDataModelTest, SaveAndLoadRoundTripKeepsEveryValueAndUnknownKeys)
{
    // A colour as the panel gives it at its point and brightness, a little transparent.
    const QColor wheel = ColorWheel::colorAt(QPointF(12.5, 99));
    const QColor shown = QColor::fromRgbF(wheel.redF() * 0.6f, wheel.greenF() * 0.6f, wheel.blueF() * 0.6f, 0.75f);
    // An unknown top-level key and an unknown key inside a colour record must both survive the
    // save.
    writeFile({{"AppVersion", 140},
               {"FutureKey", "kept"},
               {"ExtenDataColorsArrayKey",
                QVariantList{QVariantMap{{"PTColorRedValueKey", 0.25}, {"FutureColorKey", 7}}}}});
    // Two application palettes, which must stay out of the user file.
    writeSystemTickets(2);
    {
        const auto model = load();
        model->setBrushSize(3, 77);
        model->setBrushOpacity(3, 0.25f);
        model->setColorTagColor(9, shown);
        model->setColorTagPanelSlideValue(9, 0.6f);
        model->setColorTagPanelColorPosition(9, QPointF(12.5, 99));
        model->setCurBrushType(6);
        model->setCurColorTag(9);
        model->setFps(8);
        model->setIsCircle(true);
        // Saves the current colours as a user palette; after the two application palettes it is
        // index 2.
        model->addToTicket();
        ASSERT_TRUE(model->saveData());
    }
    const QVariantMap file = writtenFile();
    EXPECT_EQ(file.value("FutureKey").toString(), "kept");
    // Only the one user palette is written, not the two application palettes.
    EXPECT_EQ(file.value("ExtenDataColorTickets").toList().size(), 1) << "the application's palettes stay out";
    EXPECT_EQ(file.value("ExtenDataColorsArrayKey").toList().at(0).toMap().value("FutureColorKey").toInt(), 7);

    const auto again = load();
    EXPECT_EQ(again->brushSize(3), 77);
    EXPECT_FLOAT_EQ(again->brushOpacity(3), 0.25f);
    EXPECT_EQ(again->colorWithColorTag(9), shown);
    EXPECT_FLOAT_EQ(again->panelSlideValueWithColorTag(9), 0.6f);
    EXPECT_EQ(again->panelColorPositionWithColorTag(9), QPointF(12.5, 99));
    EXPECT_EQ(again->curBrushType(), 6);
    EXPECT_EQ(again->curColorTag(), 9);
    EXPECT_FLOAT_EQ(again->fps(), 8);
    EXPECT_TRUE(again->isCircle());
    // Two application palettes plus the one user palette gives 3.
    EXPECT_EQ(again->ticketsCount(), 3);
    EXPECT_EQ(*again->ticketWithIndex(2), again->colorsArray());
}

// Slots, tags and palette indices out of range change nothing and read as neutral values.
TEST_F(ExtenDataModelTest, ChecksEverySlotTagAndPaletteIndex)
{
    // One application palette, so palette index 0 is valid and 5 and -1 are not.
    writeSystemTickets(1);
    const auto model = load();
    const auto brushes = model->brushsArray();
    const auto colors = model->colorsArray();
    // Brush slots run from 0 to 7. For -1, 8 and 1000 the setters change nothing, the getters give
    // 32 and 1.0, and setCurBrushType keeps the pen.
    for (int bad : {-1, 8, 1000}) {
        model->setBrushSize(bad, 5);
        model->setBrushOpacity(bad, 0.1f);
        EXPECT_EQ(model->brushSize(bad), 32);
        EXPECT_FLOAT_EQ(model->brushOpacity(bad), 1.0f);
        model->setCurBrushType(bad);
    }
    // Colour tags run from 0 to 9. Setters with -1, 10 or 1000 change nothing, and the getters
    // give black, a slide of 0 and the origin.
    for (int bad : {-1, 10, 1000}) {
        model->setColorTagColor(bad, Qt::red);
        model->setColorTagPanelSlideValue(bad, 0.3f);
        model->setColorTagPanelColorPosition(bad, QPointF(1, 1));
        EXPECT_EQ(model->colorWithColorTag(bad), kOpaqueBlack);
        // The second argument is a palette index; a valid palette does not rescue an invalid tag.
        EXPECT_EQ(model->colorWithColorTag(bad, 0), kOpaqueBlack);
        EXPECT_FLOAT_EQ(model->panelSlideValueWithColorTag(bad), 0);
        EXPECT_EQ(model->panelColorPositionWithColorTag(bad), QPointF());
        model->setCurColorTag(bad);
    }
    EXPECT_EQ(model->brushsArray(), brushes);
    EXPECT_EQ(model->colorsArray(), colors);
    EXPECT_EQ(model->curBrushType(), 1);
    EXPECT_EQ(model->curColorTag(), 0);
    EXPECT_EQ(model->colorWithColorTag(0, 5), kOpaqueBlack);
    EXPECT_EQ(model->colorWithColorTag(0, -1), kOpaqueBlack);
    EXPECT_EQ(model->colorWithColorTag(0, 0), model->ticketWithIndex(0)->colors.at(0).color());
    // An index with no palette returns 0 and leaves the current colours alone.
    EXPECT_EQ(model->setTicketToIndex(5), 0);
    EXPECT_EQ(model->colorsArray(), colors) << "an index that is not a palette leaves the colours alone";
    EXPECT_EQ(model->loadTicketWithIndex(-1), 0);
    EXPECT_EQ(model->colorsArray(), colors);
}

// Three application palettes, then user palettes; the selection always names an existing palette.
TEST_F(ExtenDataModelTest, PaletteArithmeticKeepsTheSelectionInRange)
{
    writeSystemTickets(3);
    const auto model = load();
    // Indices 0 to 2 are the application palettes, so the first user palette added becomes 3 and
    // is selected.
    EXPECT_EQ(model->systemTicketsCount(), 3);
    EXPECT_EQ(model->addToTicket(), 3);
    EXPECT_EQ(model->addToTicket(), 4);
    EXPECT_EQ(model->ticketsCount(), 5);
    EXPECT_TRUE(model->ticketIndexIsSystem(2));
    EXPECT_FALSE(model->ticketIndexIsSystem(3));
    // With five palettes, index 5 is past the end and is not enabled.
    EXPECT_FALSE(model->ticketIndexEnabled(5));

    // Deleting application palette 1 is refused, and the returned selection stays on palette 4,
    // the last one added.
    EXPECT_EQ(model->deleteTicketWithIndex(1), 4) << "application palettes cannot be deleted";
    EXPECT_EQ(model->ticketsCount(), 5);
    // Deleting palette 3 below the selected 4 shifts the selection to 3.
    EXPECT_EQ(model->deleteTicketWithIndex(3), 3) << "a palette below the selection moves it down";
    EXPECT_EQ(model->addToTicket(), 4);

    EXPECT_EQ(model->deleteTicketWithIndex(4), 3) << "deleting the selected last palette selects the new last";
    EXPECT_EQ(model->ticketsCount(), 4);
    // Deleting the last user palette leaves palette 2, the last application palette, selected.
    EXPECT_EQ(model->deleteTicketWithIndex(3), 2);
    EXPECT_EQ(model->ticketsCount(), 3);
    // An out-of-range selection is clamped to the last palette, here 2.
    model->setSelectedIndex(99);
    EXPECT_EQ(model->selectedIndex(), 2);

    // Loading copies palette 1 into the current colours, so later edits leave the palette
    // unchanged.
    EXPECT_EQ(model->loadTicketWithIndex(1), 1);
    const ColorTicket loaded = *model->ticketWithIndex(1);
    EXPECT_EQ(model->colorsArray(), loaded);
    model->setColorTagColor(0, Qt::green);
    EXPECT_EQ(*model->ticketWithIndex(1), loaded) << "the current colours are a copy";

    // A new user palette at index 3. setTicketToIndex(3) stores the edited colours into it, while
    // setTicketToIndex(0) on an application palette only loads it.
    EXPECT_EQ(model->addToTicket(), 3);
    model->setColorTagColor(5, Qt::magenta);
    EXPECT_EQ(model->setTicketToIndex(3), 3);
    EXPECT_EQ(model->ticketWithIndex(3)->colors.at(5).color(), QColor(Qt::magenta));
    EXPECT_EQ(model->setTicketToIndex(0), 0);
    EXPECT_EQ(model->colorsArray(), *model->ticketWithIndex(0)) << "an application palette is only loaded";
}

// With no application palette file there are no system palettes, so the user palette is index 0
// and can be deleted; the selection stays 0 when no palette is left.
TEST_F(ExtenDataModelTest, MissingApplicationPalettesMakeTheUserPalettesFirst)
{
    writeFile({{"AppVersion", 140}, {"ExtenDataColorTickets", QVariantList{QVariant(palette(0.3))}}});
    const auto model = std::make_unique<ExtenDataModel>(filePath(), m_dir.filePath("missing.plist"));
    EXPECT_EQ(model->systemTicketsCount(), 0);
    ASSERT_EQ(model->ticketsCount(), 1);
    EXPECT_FALSE(model->ticketIndexIsSystem(0));
    EXPECT_EQ(model->deleteTicketWithIndex(0), 0);
    EXPECT_EQ(model->ticketsCount(), 0);
    EXPECT_EQ(model->selectedIndex(), 0);
}

// The editor changes palettes on the main thread while the canvas reads colours and brushes elsewhere.
TEST_F(ExtenDataModelTest, ReadersOnOtherThreadsSeeWholeValues)
{
    writeSystemTickets(2);
    const auto model = load();
    // stop ends the reader loop, and torn counts reads that saw a palette without ten colours or a
    // brush list without eight slots.
    std::atomic<bool> stop = false;
    std::atomic<int> torn = 0;
    std::thread reader([&] {
        while (!stop) {
            const qint64 count = model->ticketsCount();
            for (qint64 i = 0; i < count; ++i) {
                // A palette deleted between reading the count and asking for it comes back empty
                // and is skipped, not counted as torn.
                if (const auto ticket = model->ticketWithIndex(i); ticket && ticket->colors.size() != 10)
                    ++torn;
            }
            if (model->brushsArray().size() != 8)
                ++torn;
        }
    });
    // The main thread adds 300 palettes and rewrites brush sizes. Every third round it deletes
    // index 2, the first user palette after the two application palettes, so the count keeps
    // changing under the reader.
    for (int round = 0; round < 300; ++round) {
        model->addToTicket();
        model->setBrushSize(round % 8, round);
        if (round % 3 == 0)
            model->deleteTicketWithIndex(2);
    }
    // The reader is joined before torn is checked, so every read it made is counted.
    stop = true;
    reader.join();
    EXPECT_EQ(torn, 0);
}
