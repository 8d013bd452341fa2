#include "platform/PropertyList.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QSysInfo>
#include <QtEndian>

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <plist/plist.h>

#include <locale.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <type_traits>


// Names the format in test listings.
static void PrintTo(PropertyList::Format format, std::ostream* out)
{
    *out << (format == PropertyList::Format::Xml ? "Xml" : "Binary");
}

namespace {

using Format = PropertyList::Format;

QDateTime utc(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

// Same value and the same type all the way down: a round trip must not turn an integer into a real.
void expectSame(const QVariant& actual, const QVariant& expected, const QString& where = QStringLiteral("/"))
{
    ASSERT_EQ(actual.typeId(), expected.typeId()) << qPrintable(where) << ": " << actual.typeName();
    if (expected.typeId() == QMetaType::QVariantMap) {
        const QVariantMap a = actual.toMap();
        const QVariantMap e = expected.toMap();
        ASSERT_EQ(a.keys(), e.keys()) << qPrintable(where);
        for (auto it = e.cbegin(); it != e.cend(); ++it)
            expectSame(a.value(it.key()), it.value(), where + it.key() + QLatin1Char('/'));
    } else if (expected.typeId() == QMetaType::QVariantList) {
        const QVariantList a = actual.toList();
        const QVariantList e = expected.toList();
        ASSERT_EQ(a.size(), e.size()) << qPrintable(where);
        for (qsizetype i = 0; i < e.size(); ++i)
            expectSame(a[i], e[i], where + QString::number(i) + QLatin1Char('/'));
    } else if (expected.typeId() == QMetaType::Double && std::isnan(expected.toDouble())) {
        // No NaN is equal to itself.
        EXPECT_TRUE(std::isnan(actual.toDouble())) << qPrintable(where) << ": " << actual.toDouble();
    } else {
        EXPECT_TRUE(actual == expected) << qPrintable(where) << ": " << qPrintable(actual.toString()) << " != "
                                        << qPrintable(expected.toString());
    }
}

// One of every value type, each exact in both formats.
QVariantMap sample()
{
    const double inf = std::numeric_limits<double>::infinity();
    return {
        {QStringLiteral("string"), QStringLiteral("Flip-book ✏️ <&> \"quoted\" 'single'")},
        {QStringLiteral("empty string"), QString()},
        {QStringLiteral("integers"),
         QVariantList{qint64(0), qint64(1), qint64(-1), qint64(-42), qint64(4000000000),
                      std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::min() + 1,
                      std::numeric_limits<qint64>::max()}},
        {QStringLiteral("reals"), QVariantList{1.5, -0.1, 123456789.123, 1e300, 5e-324, -2.5e-7, inf, -inf}},
        {QStringLiteral("booleans"), QVariantList{true, false}},
        {QStringLiteral("data"), QByteArray("\0\x01\xff binary", 10)},
        {QStringLiteral("empty data"), QByteArray()},
        {QStringLiteral("dates"),
         QVariantList{utc("2001-01-01T00:00:00Z"), utc("2024-02-29T13:45:10Z"), utc("2000-12-31T23:59:59Z"),
                      utc("1900-01-01T00:00:00Z"), utc("2100-06-30T12:00:00Z")}},
        {QStringLiteral("nested"),
         QVariantList{QVariantMap{{QStringLiteral("empty list"), QVariantList()},
                                  {QStringLiteral("empty map"), QVariantMap()}}}},
        {QStringLiteral("ünïcödé kéy"), QStringLiteral("value")},
    };
}

void expectRoundTrip(const QVariant& value, Format format, const QVariant& expected)
{
    const QByteArray data = PropertyList::toData(value, format);
    ASSERT_FALSE(data.isEmpty());
    QString error;
    const std::optional<QVariant> back = PropertyList::fromData(data, &error);
    ASSERT_TRUE(back) << qPrintable(error);
    expectSame(*back, expected);
}

// Written by hand, as another program would: the reader must not depend on libplist's own spelling.
const char kForeignXml[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>scale</key><real>1.5</real>
	<key>offset</key><real>-0.25</real>
	<key>tiny</key><real>1e-3</real>
	<key>count</key><integer>-1</integer>
	<key>on</key><true/>
	<key>bytes</key><data>AAH/</data>
	<key>saved</key><date>2000-12-31T23:59:59Z</date>
</dict>
</plist>
)";

QVariantMap foreignXmlValues()
{
    return {{QStringLiteral("scale"), 1.5},
            {QStringLiteral("offset"), -0.25},
            {QStringLiteral("tiny"), 1e-3},
            {QStringLiteral("count"), qint64(-1)},
            {QStringLiteral("on"), true},
            {QStringLiteral("bytes"), QByteArray("\0\x01\xff", 3)},
            {QStringLiteral("saved"), utc("2000-12-31T23:59:59Z")}};
}

class PropertyListFormatTest : public ::testing::TestWithParam<Format> {};

TEST_P(PropertyListFormatTest, RoundTripsEveryValueType)
{
    expectRoundTrip(sample(), GetParam(), sample());
}

TEST_P(PropertyListFormatTest, WritesOtherIntegerRealAndListTypesInTheirPlistForm)
{
    // An unsigned number past the signed range is written as the unsigned number it is.
    const QVariantList given{int(-7), uint(4000000000u), short(-3), quint64(12), 0.5f,
                             QStringList{QStringLiteral("a"), QStringLiteral("b")},
                             std::numeric_limits<quint64>::max(), quint64(1) << 63};
    const QVariantList expected{qint64(-7), qint64(4000000000), qint64(-3), qint64(12), 0.5,
                                QVariantList{QStringLiteral("a"), QStringLiteral("b")},
                                std::numeric_limits<quint64>::max(), quint64(1) << 63};
    expectRoundTrip(given, GetParam(), expected);
}

TEST_P(PropertyListFormatTest, RefusesValuesWithoutPlistForm)
{
    const QVariant unwritable[] = {
        QVariant(),
        QVariant(QPoint(1, 2)),
        QVariant(QDateTime()),
        QVariantMap{{QStringLiteral("deep"), QVariantList{QVariant(QPoint(1, 2))}}},
    };
    for (const QVariant& value : unwritable)
        EXPECT_TRUE(PropertyList::toData(value, GetParam()).isEmpty()) << value.typeName();
}

INSTANTIATE_TEST_SUITE_P(Formats, PropertyListFormatTest, ::testing::Values(Format::Xml, Format::Binary),
                         [](const auto& param) { return ::testing::PrintToString(param.param); });

TEST(PropertyListTest, BinaryKeepsMillisecondsOfDatesOnBothSidesOf2001)
{
    const QVariantList dates{utc("2024-02-29T13:45:10.123Z"), utc("2000-12-31T23:59:59.750Z"),
                             utc("1850-07-14T08:30:00.001Z")};
    expectRoundTrip(dates, Format::Binary, dates);
}

TEST(PropertyListTest, XmlDropsFractionsOfSecondsWithoutMovingToTheNextSecond)
{
    expectRoundTrip(QVariantList{utc("2024-02-29T13:45:10.900Z"), utc("1999-12-31T23:59:59.500Z")}, Format::Xml,
                    QVariantList{utc("2024-02-29T13:45:10Z"), utc("1999-12-31T23:59:59Z")});
}

TEST(PropertyListTest, ReadsXmlWrittenElsewhere)
{
    QString error;
    const std::optional<QVariant> value = PropertyList::fromData(QByteArray(kForeignXml), &error);
    ASSERT_TRUE(value) << qPrintable(error);
    expectSame(*value, foreignXmlValues());
}

// libplist's own XML for a value: the binary form, read and written out again by libplist (under the C
// locale, which its number formatting follows).
QByteArray libplistXml(const QVariant& value)
{
    const QByteArray binary = PropertyList::toData(value, Format::Binary);
    plist_t root = nullptr;
    plist_from_bin(binary.constData(), uint32_t(binary.size()), &root);
    if (!root)
        return {};
    const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    const locale_t previous = uselocale(c);
    char* xml = nullptr;
    uint32_t size = 0;
    plist_to_xml(root, &xml, &size);
    uselocale(previous);
    freelocale(c);
    plist_free(root);
    const QByteArray result(xml, qsizetype(size));
    plist_to_xml_free(xml);
    return result;
}

// Data of every length around a line break, nested `levels` deep: the base64 lines narrow with each tab
// of indentation down to a floor.
QVariant dataAtEveryDepth(int levels)
{
    QVariantList datas;
    for (const int size : {0, 1, 2, 3, 6, 56, 57, 58, 200}) {
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i)
            bytes[i] = char(i * 37);
        datas.append(bytes);
    }
    QVariant nested = datas;
    for (int level = 0; level < levels; ++level)
        nested = QVariantList(datas) << nested;
    return nested;
}

TEST(PropertyListTest, XmlIsByteForByteWhatLibplistWrites)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QVariant values[] = {
        sample(),
        dataAtEveryDepth(12),
        // Not a negative zero, whose sign libplist's writer drops and ours keeps.
        QVariantList{0.0, 1.0, 100.0, 0.1, -1.0 / 3, 1e15, 1e16, 1e17, 1e21, 1e-5, 9.9998886718268301e-321,
                     std::numeric_limits<double>::max(), nan, -nan, 0.1f, 123456.0},
        QVariantList{QStringLiteral("]]>"), QStringLiteral("\x01\x1f\t\r\n controls"),
                     QStringLiteral("film 🎞 strip"), QStringLiteral("&amp; stays escaped"),
                     QString::fromUtf8("ends at\0 a NUL", 14), QString::fromUtf8("café <\0> crème", 16)},
        QVariantMap{{QString(), QStringLiteral("empty key")},
                    {QStringLiteral("<&>"), QVariantMap()},
                    {QStringLiteral("LaysArray"), QStringList{QStringLiteral("20240229120000000")}},
                    {QStringLiteral("RefPageArray"), QVariantList{qint64(1), qint64(2)}}},
        QStringLiteral("a string alone"),
        2.0,
        false,
        qint64(-5),
        QByteArray(100, 'x'),
        QVariantMap(),
        QVariantList(),
        utc("2024-02-29T13:45:10Z"),
    };
    for (const QVariant& value : values) {
        // As text, so that a failure shows the lines that differ. A CR alone is written otherwise: as a reference,
        // where libplist writes it as it stands, which XML reads as a line end.
        const std::string expected = libplistXml(value).replace('\r', "&#13;").toStdString();
        ASSERT_FALSE(expected.empty()) << value.typeName();
        EXPECT_EQ(PropertyList::toData(value, Format::Xml).toStdString(), expected);
    }
}

// Gives a value to the writer a piece at a time, down to its last scalar.
void stream(PropertyList::XmlWriter& writer, const QVariant& value)
{
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        writer.beginDict();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            writer.key(it.key());
            stream(writer, it.value());
        }
        writer.end();
    } else if (value.typeId() == QMetaType::QVariantList) {
        writer.beginArray();
        for (const QVariant& item : value.toList())
            stream(writer, item);
        writer.end();
    } else {
        writer.value(value);
    }
}

TEST(PropertyListTest, XmlGivenPieceByPieceIsWhatTheWholeValueWrites)
{
    const QVariant values[] = {
        sample(),
        dataAtEveryDepth(12),
        QVariantMap{{QStringLiteral("empty"), QVariantMap()}, {QStringLiteral("list"), QVariantList{QVariantList()}}},
        QVariantList(),
        QStringLiteral("a string alone"),
    };
    for (const QVariant& value : values) {
        PropertyList::XmlWriter writer;
        stream(writer, value);
        QString error;
        EXPECT_EQ(writer.finish(&error).toStdString(), PropertyList::toData(value, Format::Xml).toStdString());
        EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
    }

    // Nothing is written of a document that cannot be whole.
    const struct {
        const char* what;
        std::function<void(PropertyList::XmlWriter&)> give;
    } faults[] = {
        {"a container left open", [](PropertyList::XmlWriter& w) { w.beginDict(); w.key(QStringLiteral("k")); }},
        {"a value without a form",
         [](PropertyList::XmlWriter& w) {
             w.beginArray();
             w.value(qint64(1));
             w.value(QPoint(1, 2));
             w.value(qint64(2));
             w.end();
         }},
        {"a date beyond four digits",
         [](PropertyList::XmlWriter& w) {
             w.beginArray();
             w.value(utc("9999-12-31T23:59:59Z").addYears(1));
             w.end();
         }},
    };
    for (const auto& fault : faults) {
        PropertyList::XmlWriter writer;
        fault.give(writer);
        QString error;
        EXPECT_TRUE(writer.finish(&error).isEmpty()) << fault.what;
        EXPECT_FALSE(error.isEmpty()) << fault.what;
    }
}

// libplist's reader takes a year without four digits back as another date; binary lists hold any date.
TEST(PropertyListTest, XmlWritesFourDigitYearsAndRefusesDatesBeyondThem)
{
    const QDateTime early = utc("0032-01-02T03:04:05Z");
    const QByteArray xml = PropertyList::toData(QVariantList{early});
    EXPECT_TRUE(xml.contains("<date>0032-01-02T03:04:05Z</date>")) << xml.constData();
    expectRoundTrip(QVariantList{early}, Format::Xml, QVariantList{early});
    expectRoundTrip(QVariantList{utc("9999-12-31T23:59:59.999Z")}, Format::Xml,
                    QVariantList{utc("9999-12-31T23:59:59Z")});

    const QDateTime beyond[] = {QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC),
                                QDateTime(QDate(-30, 1, 1), QTime(0, 0), Qt::UTC),
                                utc("0001-01-01T00:00:00Z").addMSecs(-1)};
    for (const QDateTime& date : beyond) {
        EXPECT_TRUE(PropertyList::toData(QVariantList{date}).isEmpty()) << qPrintable(date.toString(Qt::ISODate));
        expectRoundTrip(QVariantList{date}, Format::Binary, QVariantList{date});
    }
}

// Switches LC_NUMERIC to German, whose decimal separator is a comma, as Qt does at start-up for a user with
// that locale. When the system has not installed it, the locale is built from its source into a private
// folder (glibc's localedef; the source comes with Debian's "locales" package).
class DecimalCommaLocale {
public:
    DecimalCommaLocale() : m_saved(std::setlocale(LC_NUMERIC, nullptr))
    {
        m_active = (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || buildPrivately())
            && std::strcmp(std::localeconv()->decimal_point, ",") == 0;
    }
    ~DecimalCommaLocale() { std::setlocale(LC_NUMERIC, m_saved.c_str()); }
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    bool active() const { return m_active; }

private:
    static bool buildPrivately()
    {
        static QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("de_DE.UTF-8"));
        if (!QFileInfo::exists(target)) {
            QProcess::execute(QStringLiteral("localedef"),
                              {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                               QStringLiteral("UTF-8"), target});
        }
        qputenv("LOCPATH", folder.path().toLocal8Bit());
        const bool ok = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
        qunsetenv("LOCPATH");
        return ok;
    }

    std::string m_saved;
    bool m_active = false;
};

TEST(PropertyListLocaleTest, NumbersIgnoreADecimalCommaLocale)
{
    const DecimalCommaLocale german;
    if (!german.active())
        GTEST_SKIP() << "no de_DE.UTF-8 locale: install Debian's \"locales\" package or run locale-gen for it";

    QString error;
    const std::optional<QVariant> foreign = PropertyList::fromData(QByteArray(kForeignXml), &error);
    ASSERT_TRUE(foreign) << qPrintable(error);
    expectSame(*foreign, foreignXmlValues());

    EXPECT_TRUE(PropertyList::toData(QVariantList{1.5}).contains("<real>1.5</real>"));
    for (const Format format : {Format::Xml, Format::Binary})
        expectRoundTrip(sample(), format, sample());
}

// A binary property list made of the given encoded objects, with 4-byte offsets and `refSize`-byte
// references; object 0 is the top.
QByteArray binaryPlist(const QList<QByteArray>& objects, int refSize)
{
    QByteArray data("bplist00");
    QByteArray table;
    for (const QByteArray& object : objects) {
        const quint32 offset = qToBigEndian(quint32(data.size()));
        table.append(reinterpret_cast<const char*>(&offset), 4);
        data.append(object);
    }
    const quint64 trailer[] = {qToBigEndian(quint64(objects.size())), 0, qToBigEndian(quint64(data.size()))};
    data.append(table).append(QByteArray(6, '\0')).append(char(4)).append(char(refSize));
    return data.append(reinterpret_cast<const char*>(trailer), sizeof trailer);
}

QByteArray reference(quint64 index, int refSize)
{
    const quint64 big = qToBigEndian(index);
    return QByteArray(reinterpret_cast<const char*>(&big) + 8 - refSize, refSize);
}

// Arrays nested `depth` deep around a `false`, or around `leaf`.
QByteArray nestedArrays(int depth, const QByteArray& leaf = QByteArray(1, char(0x08)))
{
    QList<QByteArray> objects;
    for (int i = 0; i < depth; ++i)
        objects.append(char(0xA1) + reference(quint64(i) + 1, 4));
    objects.append(leaf);
    return binaryPlist(objects, 4);
}

// `levels` arrays, each holding the next one twice: a few bytes that stand for 2^levels leaves.
QByteArray doublingArrays(int levels)
{
    QList<QByteArray> objects;
    for (int i = 0; i < levels; ++i)
        objects.append(char(0xA2) + reference(quint64(i) + 1, 1) + reference(quint64(i) + 1, 1));
    objects.append(QByteArray(1, char(0x09)));
    return binaryPlist(objects, 1);
}

// A binary property list whose offset table (of 1-byte offsets) comes first, whose last object is its top and
// ends where its trailer begins, and whose trailer opens with the six bytes `unused`, which no reader reads: a
// reader that reads on past the objects reads those.
QByteArray endingAtTheTrailer(const QList<QByteArray>& objects, int refSize, const QByteArray& unused)
{
    QByteArray data("bplist00");
    qsizetype offset = data.size() + objects.size();
    for (const QByteArray& object : objects) {
        data.append(char(offset));
        offset += object.size();
    }
    for (const QByteArray& object : objects)
        data.append(object);
    const quint64 trailer[] = {qToBigEndian(quint64(objects.size())), qToBigEndian(quint64(objects.size() - 1)),
                               qToBigEndian(quint64(8))};
    data.append(unused).append(char(1)).append(char(refSize));
    return data.append(reinterpret_cast<const char*>(trailer), sizeof trailer);
}

QByteArray nestedXmlArrays(int depth)
{
    return "<plist version=\"1.0\">" + QByteArray("<array>").repeated(depth) + "<true/>"
        + QByteArray("</array>").repeated(depth) + "</plist>";
}

TEST(PropertyListTest, ReadsSharedAndNestedStructuresWithinLimits)
{
    QVariant leaves = true;
    for (int i = 0; i < 3; ++i)
        leaves = QVariantList{leaves, leaves};
    const std::optional<QVariant> shared = PropertyList::fromData(doublingArrays(3));
    ASSERT_TRUE(shared);
    expectSame(*shared, leaves);

    for (const QByteArray& data : {nestedArrays(200), nestedXmlArrays(200)}) {
        QString error;
        const std::optional<QVariant> nested = PropertyList::fromData(data, &error);
        ASSERT_TRUE(nested) << qPrintable(error);
        int depth = 0;
        for (QVariant v = *nested; v.typeId() == QMetaType::QVariantList; v = v.toList().value(0))
            ++depth;
        EXPECT_EQ(depth, 200);
    }
}

TEST(PropertyListTest, RejectsBrokenAndHostileInputWithAnError)
{
    const QByteArray binary = PropertyList::toData(sample(), Format::Binary);
    const QByteArray xml = PropertyList::toData(sample(), Format::Xml);
    QByteArray randomBytes(4096, '\0');
    QRandomGenerator(20240229).fillRange(reinterpret_cast<quint32*>(randomBytes.data()), randomBytes.size() / 4);
    QByteArray badTrailer = binary;
    badTrailer[badTrailer.size() - 1] = char(0xff);  // offset table beyond the end

    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"random bytes", randomBytes},
        {"plain text", "Peltra flip-book"},
        {"binary header only", "bplist00"},
        {"truncated binary", binary.left(binary.size() / 2)},
        {"damaged binary trailer", badTrailer},
        {"truncated XML", xml.left(xml.size() / 2)},
        {"XML with mismatched tags", "<plist version=\"1.0\"><array><true/></dict></plist>"},
        {"other XML", "<html><body>Peltra</body></html>"},
        {"binary array holding itself", binaryPlist({char(0xA1) + reference(0, 1)}, 1)},
        {"binary reference past the end", binaryPlist({char(0xA1) + reference(7, 1)}, 1)},
        // Two units said, one there: the second would be the trailer's "\0B".
        {"binary UTF-16 text longer than what is left",
         endingAtTheTrailer({QByteArray("\x62\x00\x41", 3)}, 1, QByteArray("\x00\x42\x00\x00\x00\x00", 6))},
        // One key, no value: the value's reference would be the trailer's first byte, object 0.
        {"binary dictionary whose values are not there",
         endingAtTheTrailer({QByteArray("\x09"), QByteArray("\x51k"), QByteArray("\xD1\x01")}, 1, QByteArray(6, '\0'))},
        {"binary expanding to 2^40 nodes", doublingArrays(40)},
        {"binary nested 100000 deep", nestedArrays(100000)},
        {"XML nested 300000 deep", nestedXmlArrays(300000)},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(PropertyList::fromData(c.data, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
    for (qsizetype size = 0; size < binary.size(); ++size)
        EXPECT_FALSE(PropertyList::fromData(binary.left(size))) << "binary cut to " << size << " bytes";
}

// What libplist's own XML reader makes of a text, as a value: its tree, handed over in the binary form.
std::optional<QVariant> libplistRead(const QByteArray& xml)
{
    const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    const locale_t previous = uselocale(c);
    plist_t root = nullptr;
    plist_from_xml(xml.constData(), uint32_t(xml.size()), &root);
    char* binary = nullptr;
    uint32_t size = 0;
    if (root)
        plist_to_bin(root, &binary, &size);
    uselocale(previous);
    freelocale(c);
    plist_free(root);
    if (!binary)
        return std::nullopt;
    const QByteArray data(binary, qsizetype(size));
    plist_to_bin_free(binary);
    return PropertyList::fromData(data);
}

QByteArray wrapped(const QByteArray& body)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">") + body + "</plist>\n";
}

// A negative zero read from a list (Python's plistlib writes one as "-0.0") is written back as it was read, in
// either form.
TEST(PropertyListTest, ANegativeZeroKeepsItsSign)
{
    const std::optional<QVariant> read = PropertyList::fromData(wrapped("<array><real>-0.0</real><real>0.0</real></array>"));
    ASSERT_TRUE(read);
    for (const Format format : {Format::Xml, Format::Binary}) {
        SCOPED_TRACE(format == Format::Xml ? "XML" : "binary");
        const std::optional<QVariant> back = PropertyList::fromData(PropertyList::toData(*read, format));
        ASSERT_TRUE(back);
        const QVariantList values = back->toList();
        ASSERT_EQ(values.size(), 2);
        EXPECT_TRUE(values[0].toDouble() == 0 && std::signbit(values[0].toDouble()));
        EXPECT_TRUE(values[1].toDouble() == 0 && !std::signbit(values[1].toDouble()));
    }
    EXPECT_TRUE(PropertyList::toData(*read).contains("<real>-0.0</real>"));
}

// The reader of the XML form is our own: where libplist's read a list as Python's plistlib reads it, it reads
// the same. Where the two differ, the tables below hold what this reader reads.
TEST(PropertyListTest, XmlReadsAsLibplistReadsIt)
{
    const QByteArray texts[] = {
        PropertyList::toData(sample()),
        PropertyList::toData(dataAtEveryDepth(12)),
        QByteArray(kForeignXml),
        wrapped("<dict><!-- a comment --><key>a<!-- inside -->b</key><string>x<![CDATA[<&>]]>y</string></dict>"),
        wrapped("<array><string>&lt;&gt;&amp;&quot;&apos;&#65;&#x42;&#233;&#x1F39E;</string></array>"),
        wrapped("<array><integer>0x1F</integer><integer>-12</integer><integer>+7</integer><integer> 42 </integer>"
                "<integer>18446744073709551615</integer><integer>9223372036854775808</integer></array>"),
        wrapped("<array><real>1e3</real><real>-0.5</real><real> 2.5</real><real>nan</real><real>+infinity</real>"
                "<real>-inf</real></array>"),
        wrapped("<array><true></true><false> </false><string/><string></string><data/><data>\n\tAAH/\n\t</data>"
                "<date>2024-02-29T13:45:10Z</date><dict/><array/><dict></dict></array>"),
        wrapped("<dict><key>same</key><integer>1</integer><key>same</key><integer>2</integer></dict>"),
        wrapped("<dict ><key >spaced</key ><string   >tags</string\n></dict\t>"),
        wrapped("<dict><key>  leading and trailing  </key><string>\n keeps its white space \n</string></dict>"),
        QByteArray("<!DOCTYPE plist [ <!ENTITY e \"expands to nothing\"> ]><plist><array><string>&amp;</string></array></plist>"),
        QByteArray("<?xml version=\"1.0\"?><?other instruction?><!-- c --><dict><key>no wrapper</key><true/></dict>"),
        QByteArray("<plist version=\"1.0\"><string>a string alone</string></plist>"),
        QByteArray("<plist><dict><key>k</key><dict><key>deeper</key><array><array/></array></dict></dict></plist>"),
        QByteArray("<plist><array><string>caf\xC3\xA9 \xF0\x9F\x8E\x9E</string></array></plist>"),
    };
    for (const QByteArray& xml : texts) {
        SCOPED_TRACE(xml.left(160).toStdString());
        QString error;
        const std::optional<QVariant> ours = PropertyList::fromData(xml, &error);
        const std::optional<QVariant> theirs = libplistRead(xml);
        ASSERT_TRUE(theirs.has_value());
        ASSERT_TRUE(ours.has_value()) << qPrintable(error);
        // NaN is no value equal to itself: compared as text.
        EXPECT_EQ(PropertyList::toData(*ours).toStdString(), PropertyList::toData(*theirs).toStdString());
    }
}

TEST(PropertyListTest, XmlThatIsNoPropertyListIsRefusedWithItsReason)
{
    const struct {
        QByteArray xml;
        const char* reason;
    } cases[] = {
        {wrapped("<array><string>&unknown;</string></array>"), "reference"},
        {wrapped("<array><string>&#0;</string></array>"), "reference"},
        {wrapped("<array><string>&#x110000;</string></array>"), "reference"},
        {wrapped("<array><string>a & b</string></array>"), "reference"},
        {wrapped("<array><string>a <b>tag</b></string></array>"), "tag inside"},
        {wrapped("<dict><string>no key</string></dict>"), "without a key"},
        {wrapped("<dict><array/></dict>"), "without a key"},
        {wrapped("<array></dict>"), "opens nothing"},
        {wrapped("<array><string>x</strin></array>"), "tag inside"},
        {wrapped("<array><!-- never closed </array>"), "comment"},
        {wrapped("<array><date>yesterday</date></array>"), "date"},
        {wrapped("<array><date>2024-02-30T00:00:00Z</date></array>"), "date"},
        {wrapped("<array><number>1</number></array>"), "unexpected"},
        {wrapped("<array>loose text</array>"), "text outside"},
        {QByteArray("<plist/>"), "empty plist"},
        {QByteArray("<plist></plist>"), "empty plist"},
        {QByteArray("<plist><plist><true/></plist></plist>"), "inside another"},
        {QByteArray("<plist><array><true/>"), "ends before"},
        {QByteArray("<plist><array attribute=\"never closed></array></plist>"), "tag without"},
        {QByteArray("<!-- only a comment -->"), "no value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml.toStdString());
        PropertyList::Report report;
        EXPECT_FALSE(PropertyList::fromData(c.xml, PropertyList::Bounds(), &report));
        EXPECT_TRUE(report.error.contains(QLatin1String(c.reason))) << qPrintable(report.error);
        EXPECT_FALSE(report.beyondBounds);
    }
}

// A list as a person or another program wrote it, and what the reference readers read from it: Python's
// plistlib for the XML form, libplist and plistlib for the binary form. Where this reader keeps a
// difference on purpose, the row says what the reference reads and why it is not followed.
struct ReadAs {
    const char* what;
    QByteArray list;
    std::optional<QVariant> value;  // empty: refused
    const char* reason = "";        // a word of the reason it is refused with
};

void expectReadAs(const ReadAs& row)
{
    SCOPED_TRACE(row.what);
    PropertyList::Report report;
    const std::optional<QVariant> read = PropertyList::fromData(row.list, PropertyList::Bounds(), &report);
    if (!row.value) {
        EXPECT_FALSE(read) << PropertyList::toData(read.value_or(QVariant())).toStdString();
        EXPECT_TRUE(report.error.contains(QLatin1String(row.reason))) << qPrintable(report.error);
        EXPECT_FALSE(report.beyondBounds);
        return;
    }
    ASSERT_TRUE(read) << qPrintable(report.error);
    expectSame(*read, *row.value);
    // Written again, in either form, it reads back as it was read: a CR, a U+FEFF, an unsigned number.
    for (const Format format : {Format::Xml, Format::Binary})
        expectRoundTrip(*read, format, *row.value);
}

// The text of a literal as it stands: QString::fromUtf16 would leave out a leading U+FEFF.
QString text(const char16_t* units)
{
    return QStringView(units).toString();
}

QByteArray element(const QByteArray& tag, const QByteArray& text)
{
    return wrapped("<" + tag + ">" + text + "</" + tag + ">");
}

QByteArray elements(const QByteArray& tag, const QList<QByteArray>& texts)
{
    QByteArray body = "<array>";
    for (const QByteArray& text : texts)
        body += "<" + tag + ">" + text + "</" + tag + ">";
    return wrapped(body + "</array>");
}

QByteArray utf16(const QString& xml, QSysInfo::Endian order)
{
    QByteArray bytes(order == QSysInfo::LittleEndian ? "\xFF\xFE" : "\xFE\xFF");
    for (const QChar c : xml) {
        const char16_t unit = order == QSysInfo::LittleEndian ? qToLittleEndian(c.unicode()) : qToBigEndian(c.unicode());
        bytes.append(reinterpret_cast<const char*>(&unit), 2);
    }
    return bytes;
}

TEST(PropertyListTest, XmlReadsAsTheReferenceReadersReadIt)
{
    const double inf = std::numeric_limits<double>::infinity();
    const qint64 min = std::numeric_limits<qint64>::min();
    const quint64 max = std::numeric_limits<quint64>::max();
    const QString utf16List =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n<plist version=\"1.0\"><dict><key>caf\u00e9</key>"
                       "<string>\U0001F39E\r\n</string></dict></plist>\n");
    const QVariantMap utf16Value{{text(u"caf\u00e9"), text(u"\U0001F39E\n")}};
    const QByteArray latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<plist version=\"1.0\"><string>caf\xE9 \xA9</string></plist>";
    const ReadAs rows[] = {
        // Integers: decimal, or hexadecimal after "0x"; libplist read "010" as 8 and "08" as 0.
        {"leading zeros are no octal mark; a sign and white space are taken",
         elements("integer", {"010", "08", "-0", "+7", " 42\n", "00000000000000000000000000000042"}),
         QVariantList{qint64(10), qint64(8), qint64(0), qint64(7), qint64(42), qint64(42)}},
        {"hexadecimal after 0x", elements("integer", {"0x1F", "0X1f", "0x8000000000000000", "0xFFFFFFFFFFFFFFFF"}),
         QVariantList{qint64(31), qint64(31), quint64(1) << 63, max}},
        // libplist wrapped these to negatives; plistlib writes them, in both forms.
        {"both ends of the signed and the unsigned 64-bit ranges",
         elements("integer", {"-9223372036854775808", "9223372036854775807", "9223372036854775808", "18446744073709551615"}),
         QVariantList{min, std::numeric_limits<qint64>::max(), quint64(1) << 63, max}},
        {"a character reference in an integer", element("integer", "&#49;0"), qint64(10)},
        // plistlib reads numbers of any size; none fits either range.
        {"2^64", element("integer", "18446744073709551616"), std::nullopt, "integer"},
        {"-2^63 - 1", element("integer", "-9223372036854775809"), std::nullopt, "integer"},
        {"twenty digits", element("integer", "99999999999999999999"), std::nullopt, "integer"},
        {"2^64 in hexadecimal", element("integer", "0x10000000000000000"), std::nullopt, "integer"},
        {"an integer 1.5", element("integer", "1.5"), std::nullopt, "integer"},
        {"an integer abc", element("integer", "abc"), std::nullopt, "integer"},
        {"an integer 12abc", element("integer", "12abc"), std::nullopt, "integer"},
        {"an integer with nothing in it", element("integer", ""), std::nullopt, "integer"},
        {"an empty integer element", wrapped("<integer/>"), std::nullopt, "integer"},
        {"a sign before 0x", element("integer", "-0x1F"), std::nullopt, "integer"},
        {"0x alone", element("integer", "0x"), std::nullopt, "integer"},
        {"two numbers", element("integer", "1 2"), std::nullopt, "integer"},
        // plistlib takes "1_000" as Python's own numbers do; no writer of lists writes it.
        {"digits apart (plistlib: 1000)", element("integer", "1_000"), std::nullopt, "integer"},

        // Reals: libplist read "1,5" as 1 and junk as 0.
        {"reals", elements("real", {"1e3", " 2.5\n", ".5", "5.", "5.e3", "-0.25", "+infinity", "-inf", "iNf", "1e400",
                                    "1e-400", "4.9e-324", "&#49;.5"}),
         QVariantList{1000.0, 2.5, 0.5, 5.0, 5000.0, -0.25, inf, -inf, inf, inf, 0.0, 4.9e-324, 1.5}},
        {"not a number", element("real", "nan"), std::numeric_limits<double>::quiet_NaN()},
        {"a decimal comma", element("real", "1,5"), std::nullopt, "real"},
        {"a real junk", element("real", "junk"), std::nullopt, "real"},
        {"a real with nothing in it", element("real", ""), std::nullopt, "real"},
        {"a hexadecimal real", element("real", "0x1p4"), std::nullopt, "real"},
        {"a point alone", element("real", "."), std::nullopt, "real"},
        {"an exponent alone", element("real", "e5"), std::nullopt, "real"},
        {"an exponent without digits", element("real", "1e"), std::nullopt, "real"},
        {"a NaN with a payload", element("real", "nan(1)"), std::nullopt, "real"},
        {"two points", element("real", "1.5.2"), std::nullopt, "real"},
        {"infinite", element("real", "infinite"), std::nullopt, "real"},

        // Dates: libplist's reader made the 24th hour and the 60th second midnight of the same day.
        {"dates, whole and with their later parts left out",
         elements("date", {"2024-02-29T13:45:10Z", "2024-02-29Z", "2024-02-29T13Z", "2024-02-29T13:45Z",
                           "&#50;024-02-29T13:45:10Z", "0001-01-01T00:00:00Z", "9999-12-31T23:59:59Z"}),
         QVariantList{utc("2024-02-29T13:45:10Z"), utc("2024-02-29T00:00:00Z"), utc("2024-02-29T13:00:00Z"),
                      utc("2024-02-29T13:45:00Z"), utc("2024-02-29T13:45:10Z"), utc("0001-01-01T00:00:00Z"),
                      utc("9999-12-31T23:59:59Z")}},
        // White space before a date: libplist reads it, plistlib refuses it.
        {"white space around a date (plistlib: refused)", element("date", "\n 2024-02-29T13:45:10Z "),
         utc("2024-02-29T13:45:10Z")},
        {"the 24th hour", element("date", "2024-02-29T24:00:00Z"), std::nullopt, "date"},
        {"the 60th second", element("date", "2024-02-29T23:59:60Z"), std::nullopt, "date"},
        {"the 60th minute", element("date", "2024-02-29T23:60:00Z"), std::nullopt, "date"},
        {"a month without its day", element("date", "2024-02Z"), std::nullopt, "date"},
        {"a year alone", element("date", "2024Z"), std::nullopt, "date"},
        {"the 30th of February", element("date", "2024-02-30T00:00:00Z"), std::nullopt, "date"},
        {"the year 0", element("date", "0000-01-01T00:00:00Z"), std::nullopt, "date"},
        {"a fraction of a second", element("date", "2024-02-29T13:45:10.5Z"), std::nullopt, "date"},
        {"no Z", element("date", "2024-02-29T13:45:10"), std::nullopt, "date"},
        {"a small t", element("date", "2024-02-29t13:45:10Z"), std::nullopt, "date"},
        {"a month of one digit", element("date", "2024-2-29T13:45:10Z"), std::nullopt, "date"},
        {"an offset from UTC", element("date", "2024-02-29T13:45:10+01:00"), std::nullopt, "date"},
        // plistlib reads the date and ignores what follows its Z.
        {"text after the Z (plistlib: the date)", element("date", "2024-02-29T13:45:10Zjunk"), std::nullopt, "date"},

        // Data: a padding that ends a group of four ends the data; characters outside the alphabet are skipped.
        {"Base64 as plistlib decodes it",
         elements("data", {"aGk=aGk=", "aGk=", "aG==", "aG=x=", "aGk*=", "&#97;Gk=", " aG\n\tk= ", "====", "aGkh", ""}),
         QVariantList{QByteArray("hi"), QByteArray("hi"), QByteArray("h"), QByteArray("hl"), QByteArray("hi"),
                      QByteArray("hi"), QByteArray("hi"), QByteArray(), QByteArray("hi!"), QByteArray()}},
        {"a group without its padding", element("data", "aGk"), std::nullopt, "Base64"},
        {"a group short of its padding", element("data", "aG="), std::nullopt, "Base64"},
        {"one character", element("data", "a"), std::nullopt, "Base64"},
        {"a last group left incomplete", element("data", "aGkhaA"), std::nullopt, "Base64"},

        // Line ends: XML reads CR LF and a lone CR as LF, in every text and in CDATA sections alike.
        {"CR LF and a lone CR read as LF; a referenced CR stays",
         wrapped("<dict><key>k\r\n</key><array><string>a\r\nb\rc\n</string><string><![CDATA[a\r\nb\rc]]></string>"
                 "<string>a&#13;&#10;b&#xD;</string></array></dict>"),
         QVariantMap{{QStringLiteral("k\n"), QVariantList{QStringLiteral("a\nb\nc\n"), QStringLiteral("a\nb\nc"),
                                                          QStringLiteral("a\r\nb\r")}}}},

        // Encodings: libplist took every list as UTF-8, so an "é" in ISO-8859-1 became U+FFFD.
        {"ISO-8859-1", latin1, text(u"caf\u00e9 \u00a9")},
        {"ISO-8859-1 named in small letters",
         QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><plist><string>caf\xE9</string></plist>"),
         text(u"caf\u00e9")},
        {"UTF-16, little-endian, with its byte order mark", utf16(utf16List.arg(u"UTF-16"), QSysInfo::LittleEndian), utf16Value},
        {"UTF-16, big-endian, with its byte order mark", utf16(utf16List.arg(u"UTF-16"), QSysInfo::BigEndian), utf16Value},
        {"UTF-16LE named", utf16(utf16List.arg(u"UTF-16LE"), QSysInfo::LittleEndian), utf16Value},
        // plistlib finds no list in UTF-16 without its mark; expat, which it reads with, would.
        {"UTF-16 without its byte order mark (plistlib: no list)",
         utf16(utf16List.arg(u"UTF-16"), QSysInfo::LittleEndian).sliced(2), utf16Value},
        {"US-ASCII", QByteArray("<?xml version=\"1.0\" encoding=\"US-ASCII\"?><plist><string>cafe</string></plist>"),
         QStringLiteral("cafe")},
        {"US-ASCII holding another character",
         QByteArray("<?xml version=\"1.0\" encoding=\"US-ASCII\"?><plist><string>caf\xE9</string></plist>"), std::nullopt,
         "US-ASCII"},
        {"UTF-8 that is not", element("string", "caf\xE9"), std::nullopt, "UTF-8"},
        {"UTF-8 spelling a surrogate", element("string", "\xED\xA0\x80"), std::nullopt, "UTF-8"},
        {"UTF-16 declaring UTF-8", utf16(utf16List.arg(u"UTF-8"), QSysInfo::LittleEndian), std::nullopt, "UTF-16"},
        {"UTF-8 declaring UTF-16", utf16List.arg(u"UTF-16").toUtf8(), std::nullopt, "UTF-16"},
        // expat takes a lone surrogate in UTF-16 and the unit after it as one character.
        {"UTF-16 holding a lone surrogate (plistlib: another character)",
         utf16(QStringLiteral("<plist><string>A") + QChar(0xD800) + QStringLiteral("B</string></plist>"), QSysInfo::LittleEndian),
         std::nullopt, "surrogate"},
        // plistlib reads other one-byte encodings through Python's own.
        {"windows-1252 (plistlib: read)",
         QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?><plist><string>caf\xE9</string></plist>"),
         std::nullopt, "encoding"},
        // expat then follows the declaration and reads the mark's bytes as three characters of text.
        {"a UTF-8 mark before a declaration of ISO-8859-1 (plistlib: read as ISO-8859-1)", "\xEF\xBB\xBF" + latin1,
         std::nullopt, "UTF-8"},

        // Character references: any number of leading zeros, small and capital hexadecimal digits.
        {"numeric references", element("string", "&#00000065;&#x0000041;&#xe9;&#xE9;&#233;&#x1f39e;&#128478;"),
         text(u"AA\u00e9\u00e9\u00e9\U0001F39E\U0001F5DE")},
        {"named references", element("string", "&lt;&gt;&amp;&quot;&apos;"), QStringLiteral("<>&\"'")},
        {"a capital X", element("string", "&#X41;"), std::nullopt, "reference"},
        {"a reference to NUL", element("string", "&#0;"), std::nullopt, "reference"},
        {"a reference to NUL in hexadecimal", element("string", "&#x0000;"), std::nullopt, "reference"},
        {"a reference to a high surrogate", element("string", "&#xD800;"), std::nullopt, "reference"},
        {"a reference to a low surrogate", element("string", "&#xDFFF;"), std::nullopt, "reference"},
        {"a reference past U+10FFFF", element("string", "&#x110000;"), std::nullopt, "reference"},
        {"a decimal reference past U+10FFFF", element("string", "&#1114112;"), std::nullopt, "reference"},
        // 2^32 + 0x41: summed in 32 bits it would be an "A".
        {"a hexadecimal reference that wraps 32 bits", element("string", "&#x100000041;"), std::nullopt, "reference"},
        {"a decimal reference that wraps 32 bits", element("string", "&#4294967361;"), std::nullopt, "reference"},
        {"a reference without digits", element("string", "&#x;"), std::nullopt, "reference"},
        {"a reference without anything", element("string", "&#;"), std::nullopt, "reference"},
        {"a reference with a letter", element("string", "&#12a;"), std::nullopt, "reference"},
        {"an entity", element("string", "&e;"), std::nullopt, "reference"},
        {"a reference without its semicolon", element("string", "&amp"), std::nullopt, "reference"},
        {"an ampersand alone", element("string", "a & b"), std::nullopt, "reference"},
        // expat refuses control characters; this program's writer writes them as they stand, as libplist does.
        {"control characters, raw and referenced (plistlib: refused)", element("string", "a\x01&#2;b"),
         QStringLiteral("a\x01\x02" "b")},

        // Structure: libplist read a key where a value belongs as a string, and kept the first of two values.
        {"a key at the end of a dictionary without its value", wrapped("<dict><key>a</key><true/><key>b</key></dict>"),
         std::nullopt, "key"},
        {"a key in an array", wrapped("<array><key>a</key></array>"), std::nullopt, "key"},
        {"a key where the value belongs", wrapped("<dict><key>a</key><key>b</key><true/></dict>"), std::nullopt, "key"},
        {"a key at the top", wrapped("<key>a</key>"), std::nullopt, "key"},
        // plistlib keeps the second.
        {"two values at the top (plistlib: the second)", wrapped("<string>a</string><string>b</string>"), std::nullopt,
         "more than one value"},
        {"a value after the list", wrapped("<string>a</string>") + "<string>b</string>", std::nullopt,
         "more than one value"},
        {"text after the list", wrapped("<string>a</string>") + "junk", std::nullopt, "text outside"},
        {"comments and instructions after the list", wrapped("<string>a</string>") + "<!-- c --><?pi x?>\n",
         QStringLiteral("a")},
        {"no end of the plist element", QByteArray("<plist><string>a</string>"), std::nullopt, "ends before"},

        // U+FEFF is a character wherever it stands but at the very start of the list; QString::fromUtf8 left it
        // out of every key and string, so that two keys became one.
        {"U+FEFF at the start of keys and strings",
         "\xEF\xBB\xBF" + wrapped("<dict><key>\xEF\xBB\xBFk</key><string>\xEF\xBB\xBF\xEF\xBB\xBFx</string>"
                                  "<key>k</key><string>y</string></dict>"),
         QVariantMap{{text(u"\ufeffk"), text(u"\ufeff\ufeffx")}, {QStringLiteral("k"), QStringLiteral("y")}}},
        {"a NUL", element("string", QByteArray("a\0b", 3)), std::nullopt, "NUL"},
    };
    for (const ReadAs& row : rows)
        expectReadAs(row);
}

// Binary lists: libplist is the reader the program had, plistlib the other reference; they differ where the
// rows say.
TEST(PropertyListTest, BinaryReadsAsTheReferenceReadersReadIt)
{
    const QByteArray nul("\0", 1);
    const QByteArray trueValue(1, char(0x09));
    const auto dictionary = [&](const QByteArray& key, const QByteArray& value) {
        return binaryPlist({QByteArray("\xD1\x01\x02"), key, value}, 1);
    };
    const auto array = [](const QList<QByteArray>& items) {
        QList<QByteArray> objects{QByteArray(1, char(0xA0 | items.size()))};
        for (qsizetype i = 0; i < items.size(); ++i)
            objects[0].append(char(i + 1));
        return binaryPlist(objects + items, 1);
    };
    const auto real = [](auto value) {
        const auto big = qToBigEndian(std::bit_cast<std::conditional_t<sizeof value == 4, quint32, quint64>>(value));
        return QByteArray(1, char(sizeof value == 4 ? 0x22 : 0x23)) + QByteArray(reinterpret_cast<const char*>(&big), sizeof big);
    };
    const QVariantMap uid{{QStringLiteral("CF$UID"), qint64(5)}};
    const ReadAs rows[] = {
        // The project file that took the program down at every start: libplist asserted on the key.
        {"a dictionary key in UTF-16 holding a NUL (plistlib: read)", dictionary("\x62" + nul + "a" + nul + nul, trueValue),
         std::nullopt, "NUL"},
        {"an ASCII key holding a NUL (plistlib: read)", dictionary("\x53\x61" + nul + "b", trueValue), std::nullopt, "NUL"},
        {"a string holding a NUL (plistlib: read; libplist cut it)", array({"\x62" + nul + "a" + nul + nul}), std::nullopt,
         "NUL"},
        // libplist dropped the surrogate.
        {"a lone high surrogate", array({"\x62\xD8" + nul + nul + "a"}), std::nullopt, "surrogate"},
        {"a lone low surrogate in a key", dictionary("\x62\xDC" + nul + nul + "a", trueValue), std::nullopt, "surrogate"},
        {"ASCII holding another byte", array({"\x53\x61\xE9\x62"}), std::nullopt, "ASCII"},
        {"U+FEFF at the start of a key and a string", dictionary("\x62\xFE\xFF" + nul + "k", "\x62\xFE\xFF" + nul + "v"),
         QVariantMap{{text(u"\ufeffk"), text(u"\ufeffv")}}},
        // A UID reads as its XML spelling, a dictionary of one key.
        {"UIDs of one and eight bytes", array({"\x80\x05", "\x87" + QByteArray(8, '\xFF')}),
         QVariantList{uid, QVariantMap{{QStringLiteral("CF$UID"), std::numeric_limits<quint64>::max()}}}},
        {"a UID of nine bytes", array({"\x88" + QByteArray(9, '\x01')}), std::nullopt, "object"},
        // libplist read 16 bytes as their low half: -1 as 2^64 - 1.
        {"integers of 1, 2, 4, 8 and 16 bytes",
         array({"\x10\xFF", "\x11\xFF\xFF", "\x12\xFF\xFF\xFF\xFF", "\x13" + QByteArray(8, '\xFF'),
                "\x14" + QByteArray(16, '\xFF'), "\x14" + QByteArray(8, '\0') + "\x80" + QByteArray(7, '\0')}),
         QVariantList{qint64(255), qint64(65535), qint64(4294967295), qint64(-1), qint64(-1), quint64(1) << 63}},
        {"a 16-byte integer beyond 64 bits (plistlib: read; libplist: 0)",
         array({"\x14" + QByteArray(7, '\0') + "\x01" + QByteArray(8, '\0')}), std::nullopt, "64 bits"},
        {"a 32-byte integer (plistlib: read)", array({"\x15" + QByteArray(31, '\0') + "\x05"}), std::nullopt, "object"},
        {"reals of 4 and 8 bytes", array({real(1.5f), real(-0.1)}), QVariantList{1.5, -0.1}},
        {"a date", array({"\x33" + real(-2.0).sliced(1)}), QVariantList{utc("2000-12-31T23:59:58Z")}},
        // plistlib refuses sets; libplist, the reader the program had, read them as arrays.
        {"a set (plistlib: refused)", binaryPlist({QByteArray("\xC2\x01\x02"), QByteArray(1, char(0x08)), trueValue}, 1),
         QVariantList{false, true}},
        // No XML list holds them; libplist refuses them.
        {"null (plistlib: None)", array({nul}), std::nullopt, "object"},
        {"fill (plistlib: empty data)", array({QByteArray(1, char(0x0F))}), std::nullopt, "object"},
        {"a key that is no text (plistlib: read)", dictionary("\x10\x05", trueValue), std::nullopt, "no text"},
        {"a count in an integer object", array({"\x4F\x10\x02" "ab"}), QVariantList{QByteArray("ab")}},
        {"a count in another object (plistlib: read)", array({"\x4F\x20\x02" "ab"}), std::nullopt, "object"},
    };
    for (const ReadAs& row : rows)
        expectReadAs(row);
}

// A dictionary of `keys` entries, in the XML form.
QByteArray xmlDictionary(int keys)
{
    QByteArray xml = "<plist><dict>";
    for (int i = 0; i < keys; ++i)
        xml += "<key>k" + QByteArray::number(i) + "</key><true/>";
    return xml + "</dict></plist>";
}

// Each bound holds in both forms: a list at the bound is read, one past it refused as beyond it.
TEST(PropertyListTest, AListIsReadUpToItsBoundsAndRefusedPastThem)
{
    PropertyList::Bounds values;
    values.maxValues = 201;  // the dictionary, 100 keys and their values
    PropertyList::Bounds depth;
    depth.maxDepth = 10;
    PropertyList::Bounds bytes;
    const QByteArray hundredKeys = xmlDictionary(100);
    // One value more than the bound: the same dictionary in an array.
    const QByteArray oneMore = QByteArray(hundredKeys).replace("<plist>", "<plist><array>").replace("</plist>", "</array></plist>");
    bytes.maxBytes = hundredKeys.size();
    QVariant nested = true;
    for (int i = 0; i < 10; ++i)
        nested = QVariantList{nested};
    // A UID reads as a dictionary of one key: three values and a level of depth, as its XML spelling counts.
    PropertyList::Bounds uidValues;
    uidValues.maxValues = 10;
    const QByteArray uid("\x80\x05");
    const QByteArray threeUids = binaryPlist({QByteArray("\xA3\x01\x01\x01"), uid}, 1);
    const QByteArray threeUidsAndOneMore = binaryPlist({QByteArray("\xA4\x01\x01\x01\x02"), uid, QByteArray("\x09")}, 1);
    const struct {
        const char* what;
        PropertyList::Bounds bounds;
        QByteArray within;
        QByteArray beyond;
    } cases[] = {
        {"values, XML", values, hundredKeys, oneMore},
        {"values, binary", values, PropertyList::toData(PropertyList::fromData(hundredKeys).value(), Format::Binary),
         PropertyList::toData(PropertyList::fromData(oneMore).value(), Format::Binary)},
        {"values, binary UIDs shared", uidValues, threeUids, threeUidsAndOneMore},
        {"depth, binary UID", depth, nestedArrays(9, uid), nestedArrays(10, uid)},
        {"depth, XML", depth, nestedXmlArrays(10), nestedXmlArrays(11)},
        {"depth, binary", depth, PropertyList::toData(nested, Format::Binary),
         PropertyList::toData(QVariantList{nested}, Format::Binary)},
        {"bytes", bytes, hundredKeys, xmlDictionary(101)},
        // Refused where it passes the bound: the damage further on is never reached.
        {"values, XML damaged past the bound", values, hundredKeys, xmlDictionary(150).replace("<key>k120</key>", "<key>k120")},
        {"depth, XML cut past the bound", depth, nestedXmlArrays(10), nestedXmlArrays(20).first(200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PropertyList::Report report;
        EXPECT_TRUE(PropertyList::fromData(c.within, c.bounds, &report)) << qPrintable(report.error);
        report = {};
        EXPECT_FALSE(PropertyList::fromData(c.beyond, c.bounds, &report));
        EXPECT_TRUE(report.beyondBounds) << qPrintable(report.error);
        EXPECT_FALSE(report.error.isEmpty());
    }

    // A file larger than its bound is refused unread.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Large.plist"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(xmlDictionary(101)), xmlDictionary(101).size());
    file.close();
    PropertyList::Report report;
    EXPECT_FALSE(PropertyList::read(path, bytes, &report));
    EXPECT_TRUE(report.beyondBounds);
    EXPECT_TRUE(report.error.contains(QLatin1String("bytes"))) << qPrintable(report.error);
}

// A text longer than the bound comes back cut to it, and only what is kept is decoded: a reference or a
// character the cut falls into is left out whole.
TEST(PropertyListTest, TextsLongerThanTheirBoundAreReadCutAndCounted)
{
    PropertyList::Bounds bounds;
    bounds.maxTextLength = 8;
    const QString film = QString::fromUtf8("\xF0\x9F\x8E\x9E");  // two UTF-16 units
    const struct {
        const char* what;
        QByteArray string;
        QString kept;
        bool cut;
    } cases[] = {
        {"short", "flipbook", QStringLiteral("flipbook"), false},
        {"long", QByteArray("flip-book animation").repeated(1000), QStringLiteral("flip-boo"), true},
        {"references", QByteArray("&amp;").repeated(20), QStringLiteral("&&&&&&&&"), true},
        {"a reference at the cut", "abcdefg&#x1F39E;h", QStringLiteral("abcdefg"), true},
        {"a pair at the cut", "abcdefg" + film.toUtf8() + "h", QStringLiteral("abcdefg"), true},
        {"CDATA", "<![CDATA[" + QByteArray(100, '<') + "]]>", QString(8, u'<'), true},
        {"parts", "abcd<!-- c -->efgh<![CDATA[ij]]>", QStringLiteral("abcdefgh"), true},
    };
    for (const Format format : {Format::Xml, Format::Binary}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (format == Format::Xml ? " (XML)" : " (binary)"));
            QByteArray list = wrapped("<dict><key>" + c.string + "</key><string>" + c.string + "</string></dict>");
            if (format == Format::Binary)
                list = PropertyList::toData(PropertyList::fromData(list).value(), Format::Binary);
            PropertyList::Report report;
            const std::optional<QVariant> value = PropertyList::fromData(list, bounds, &report);
            ASSERT_TRUE(value) << qPrintable(report.error);
            const QVariantMap map = value->toMap();
            ASSERT_EQ(map.size(), 1);
            EXPECT_EQ(map.firstKey(), c.kept);
            EXPECT_EQ(map.first().toString(), c.kept);
            EXPECT_EQ(report.textsCut, c.cut ? 2 : 0);
        }
    }
}

class PropertyListFileTest : public ::testing::Test {
protected:
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList entries() const { return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    QTemporaryDir m_dir;
};

TEST_F(PropertyListFileTest, WritesAndReadsBothFormats)
{
    for (const Format format : {Format::Xml, Format::Binary}) {
        const QString path = filePath(QStringLiteral("List.plist"));
        ASSERT_TRUE(PropertyList::write(path, sample(), format));
        EXPECT_EQ(contents(path).startsWith("bplist00"), format == Format::Binary);
        QString error;
        const std::optional<QVariant> back = PropertyList::read(path, &error);
        ASSERT_TRUE(back) << qPrintable(error);
        expectSame(*back, sample());
    }
    EXPECT_EQ(entries(), QStringList{QStringLiteral("List.plist")});
}

TEST_F(PropertyListFileTest, ReadOfMissingFileOrFolderFailsWithAnError)
{
    for (const QString& path : {filePath(QStringLiteral("missing.plist")), m_dir.path()}) {
        QString error;
        EXPECT_FALSE(PropertyList::read(path, &error)) << qPrintable(path);
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST_F(PropertyListFileTest, FailedWritesAnswerFalseAndLeaveTheEarlierFileWhole)
{
    const QString path = filePath(QStringLiteral("List.plist"));
    ASSERT_TRUE(PropertyList::write(path, QVariantMap{{QStringLiteral("kept"), true}}));
    const QByteArray before = contents(path);

    EXPECT_FALSE(PropertyList::write(path, QVariantMap{{QStringLiteral("point"), QPoint(1, 2)}}));
    // The disk fills up a few bytes before the end of a list smaller and one larger than Qt's write buffer.
    for (const qsizetype size : {qsizetype(2 * 1024), qsizetype(64 * 1024)}) {
        const QVariantMap list{{QStringLiteral("pages"), QByteArray(size, 'x')}};
        const qint64 full = PropertyList::toData(list).size() - 8;
        EXPECT_EQ(ChildProcess::run([&] { return !PropertyList::write(path, list); }, {.fileSizeLimit = full}), true)
            << size;
        EXPECT_EQ(contents(path), before);
        EXPECT_EQ(entries(), QStringList{QStringLiteral("List.plist")});
    }

    const QVariantMap large{{QStringLiteral("pages"), QByteArray(64 * 1024, 'x')}};
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("Folder.plist")));
    EXPECT_FALSE(PropertyList::write(filePath(QStringLiteral("Folder.plist")), large));
    EXPECT_TRUE(QFileInfo(filePath(QStringLiteral("Folder.plist"))).isDir());
    EXPECT_FALSE(PropertyList::write(filePath(QStringLiteral("Missing/List.plist")), large));
}

TEST_F(PropertyListFileTest, WriteIntoReadOnlyFolderFails)
{
    const QString folder = filePath(QStringLiteral("ReadOnly"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/List.plist");
    ASSERT_TRUE(PropertyList::write(path, QVariantList{1}));
    // Root writes into any folder: the write runs as "nobody", who must still reach the folder.
    const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(m_dir.path(), open));
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    const QByteArray before = contents(path);
    EXPECT_EQ(ChildProcess::run([&] { return !PropertyList::write(path, QVariantList{2}); }, {.unprivileged = true}),
              true);
    EXPECT_EQ(contents(path), before);
    QFile::setPermissions(folder, open);
}

}  // namespace
