#include "platform/PropertyList.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <plist/plist.h>

#include <locale.h>

#include <clocale>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>
#include <string>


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
    const QVariantList given{int(-7), uint(4000000000u), short(-3), quint64(12), 0.5f,
                             QStringList{QStringLiteral("a"), QStringLiteral("b")}};
    const QVariantList expected{qint64(-7), qint64(4000000000), qint64(-3), qint64(12), 0.5,
                                QVariantList{QStringLiteral("a"), QStringLiteral("b")}};
    expectRoundTrip(given, GetParam(), expected);
}

TEST_P(PropertyListFormatTest, RefusesValuesWithoutPlistForm)
{
    const QVariant unwritable[] = {
        QVariant(),
        QVariant(QPoint(1, 2)),
        QVariant(std::numeric_limits<quint64>::max()),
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
        QVariantList{0.0, -0.0, 1.0, 100.0, 0.1, -1.0 / 3, 1e15, 1e16, 1e17, 1e21, 1e-5, 9.9998886718268301e-321,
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
        // As text, so that a failure shows the lines that differ.
        const std::string expected = libplistXml(value).toStdString();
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

// Arrays nested `depth` deep around a `false`.
QByteArray nestedArrays(int depth)
{
    QList<QByteArray> objects;
    for (int i = 0; i < depth; ++i)
        objects.append(char(0xA1) + reference(quint64(i) + 1, 4));
    objects.append(QByteArray(1, char(0x08)));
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

// The reader of the XML form is our own: whatever libplist's read, it reads the same.
TEST(PropertyListTest, XmlReadsAsLibplistReadsIt)
{
    const QByteArray texts[] = {
        PropertyList::toData(sample()),
        PropertyList::toData(dataAtEveryDepth(12)),
        QByteArray(kForeignXml),
        wrapped("<dict><!-- a comment --><key>a<!-- inside -->b</key><string>x<![CDATA[<&>]]>y</string></dict>"),
        wrapped("<array><string>&lt;&gt;&amp;&quot;&apos;&#65;&#x42;&#X43;&#233;&#x1F39E;</string></array>"),
        wrapped("<array><integer>0x1F</integer><integer>010</integer><integer>-12</integer><integer>+7</integer>"
                "<integer> 42 </integer><integer>18446744073709551615</integer><integer>9223372036854775808</integer>"
                "<integer>99999999999999999999</integer><integer/><integer></integer><integer>12abc</integer></array>"),
        wrapped("<array><real>1e3</real><real>-0.5</real><real> 2.5</real><real>nan</real><real>+infinity</real>"
                "<real>-inf</real><real>0x1p4</real><real/><real>garbage</real></array>"),
        wrapped("<array><true></true><false> </false><string/><string></string><data/><data>\n\tAAH/\n\t</data>"
                "<date>2024-02-29T13:45:10Z</date><dict/><array/><dict></dict></array>"),
        wrapped("<array><key>a key where no dictionary waits is a string</key></array>"),
        wrapped("<dict><key>first</key><key>second is the value</key></dict>"),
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
    bytes.maxBytes = hundredKeys.size();
    QVariant nested = true;
    for (int i = 0; i < 10; ++i)
        nested = QVariantList{nested};
    const struct {
        const char* what;
        PropertyList::Bounds bounds;
        QByteArray within;
        QByteArray beyond;
    } cases[] = {
        {"values, XML", values, hundredKeys, xmlDictionary(101)},
        {"values, binary", values, PropertyList::toData(PropertyList::fromData(hundredKeys).value(), Format::Binary),
         PropertyList::toData(PropertyList::fromData(xmlDictionary(101)).value(), Format::Binary)},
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
