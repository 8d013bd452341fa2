#include "platform/PropertyList.h"

#include "platform/AtomicFile.h"
#include "platform/BinaryPlistReader.h"
#include "platform/RegularFile.h"
#include "platform/XmlPlistReader.h"

#include <QDateTime>
#include <QtEndian>

#include <plist/plist.h>

#include <locale.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <string_view>

namespace {

// Reference date of property list dates, 2001-01-01T00:00:00Z, in Unix milliseconds.
constexpr qint64 kReferenceDateMs = 978307200000;

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// Serialised buffers have their own release calls.
using BinPtr = std::unique_ptr<char, decltype(&plist_to_bin_free)>;

// libplist reads XML reals with strtod, which follows the C locale: Qt sets the user's locale, and under a
// decimal-comma locale "1.5" would come back as 1. Every libplist call runs under the "C" locale; the
// switch is made for this thread only.
class CLocaleScope {
public:
    CLocaleScope() : m_previous(uselocale(cLocale())) {}
    ~CLocaleScope() { uselocale(m_previous); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    static locale_t cLocale()
    {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
        return c;
    }
    locale_t m_previous;
};

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// libplist 2.2 takes dates only as 32-bit seconds and a microsecond part: dates before 1932 or after 2069 do
// not fit. Its binary form holds the exact seconds as a big-endian double (marker 0x33), so dates cross the
// library in a one-object binary plist.
constexpr char kBinaryMagic[] = "bplist00";
constexpr qsizetype kMagicSize = 8;
constexpr quint8 kDateMarker = 0x33;

// One object crossing the library as a binary plist: the header, the object, an offset table of one entry, and
// the trailer (offsets and references of one byte, one object, object 0 at the top, the offset table after the
// object).
PlistPtr fromOneObject(const QByteArray& object)
{
    QByteArray bin(kBinaryMagic, kMagicSize);
    bin.append(object);
    bin.append(char(kMagicSize));  // the offset table: the object's offset
    const char trailer[32] = {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,
                              0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, char(kMagicSize + object.size())};
    bin.append(trailer, sizeof trailer);
    plist_t node = nullptr;
    plist_from_bin(bin.constData(), uint32_t(bin.size()), &node);
    return PlistPtr(node);
}

PlistPtr newDate(const QDateTime& date)
{
    const double seconds = (double(date.toMSecsSinceEpoch()) - double(kReferenceDateMs)) / 1000.0;
    const quint64 bits = qToBigEndian(std::bit_cast<quint64>(seconds));
    QByteArray object(1, char(kDateMarker));
    object.append(reinterpret_cast<const char*>(&bits), sizeof bits);
    return fromOneObject(object);
}

// A number past the signed range is written in 16 bytes, as plistlib writes it and libplist's XML reader makes
// it, which libplist's API cannot make by itself: it crosses the library in a one-object binary plist too.
PlistPtr newUnsigned(quint64 value)
{
    constexpr quint8 kSixteenByteInteger = 0x14;
    const quint64 bits = qToBigEndian(value);
    QByteArray object(1, char(kSixteenByteInteger));
    object.append(8, '\0').append(reinterpret_cast<const char*>(&bits), sizeof bits);
    return fromOneObject(object);
}

// The property list type a value is written as; both formats sort values the same way.
enum class Kind { Dictionary, Array, String, Boolean, Integer, Real, Data, Date, None };

Kind kindOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
        return Kind::Dictionary;
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return Kind::Array;
    case QMetaType::QString:
        return Kind::String;
    case QMetaType::Bool:
        return Kind::Boolean;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return Kind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return Kind::Real;
    case QMetaType::QByteArray:
        return Kind::Data;
    case QMetaType::QDateTime:
        return Kind::Date;
    default:
        return Kind::None;
    }
}

// Property list integers span the signed and the unsigned 64-bit ranges in both formats (plistlib writes
// what passes the signed range, and reads it back): a number of an unsigned type beyond the signed range is
// written as the unsigned number it is.
bool isBeyondSigned(const QVariant& value)
{
    const bool isUnsigned = value.typeId() == QMetaType::ULong || value.typeId() == QMetaType::ULongLong;
    return isUnsigned && value.toULongLong() > quint64(std::numeric_limits<qint64>::max());
}

std::optional<QDateTime> validDate(const QVariant& value, QString* error)
{
    QDateTime date = value.toDateTime();
    if (date.isValid())
        return date;
    setError(error, QStringLiteral("invalid date"));
    return std::nullopt;
}

void setUnwritable(const QVariant& value, QString* error)
{
    setError(error, value.isValid()
                        ? QStringLiteral("a %1 has no property list form").arg(QString::fromLatin1(value.typeName()))
                        : QStringLiteral("an empty value has no property list form"));
}

// The tree libplist writes the binary form from.
PlistPtr toNode(const QVariant& value, QString* error)
{
    switch (kindOf(value)) {
    case Kind::Dictionary: {
        PlistPtr dict(plist_new_dict());
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            PlistPtr child = toNode(it.value(), error);
            if (!child)
                return {};
            plist_dict_set_item(dict.get(), it.key().toUtf8().constData(), child.release());
        }
        return dict;
    }
    case Kind::Array: {
        PlistPtr array(plist_new_array());
        for (const QVariant& item : value.toList()) {
            PlistPtr child = toNode(item, error);
            if (!child)
                return {};
            plist_array_append_item(array.get(), child.release());
        }
        return array;
    }
    case Kind::String:
        return PlistPtr(plist_new_string(value.toString().toUtf8().constData()));
    case Kind::Boolean:
        return PlistPtr(plist_new_bool(value.toBool()));
    case Kind::Integer:
        // libplist 2.2 keeps every integer as 64 bits and writes them signed (eight bytes, which read signed).
        if (isBeyondSigned(value))
            return newUnsigned(value.toULongLong());
        return PlistPtr(plist_new_uint(std::bit_cast<uint64_t>(value.toLongLong())));
    case Kind::Real:
        return PlistPtr(plist_new_real(value.toDouble()));
    case Kind::Data: {
        const QByteArray bytes = value.toByteArray();
        return PlistPtr(plist_new_data(bytes.constData(), uint64_t(bytes.size())));
    }
    case Kind::Date:
        if (const std::optional<QDateTime> date = validDate(value, error))
            return newDate(*date);
        return {};
    case Kind::None:
        break;
    }
    setUnwritable(value, error);
    return {};
}

}  // namespace

// The XML form is written straight from the values, in the spelling libplist gives it, so that lists written
// before and after read the same everywhere. Building libplist's tree first cost more than the writing:
// libplist 2.2 searches a dictionary's keys one by one for every key it adds, which made the 2,000 lays of
// a large project quadratic.
PropertyList::XmlWriter::XmlWriter()
{
    m_out.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                 "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                 "<plist version=\"1.0\">\n");
}

void PropertyList::XmlWriter::beginDict()
{
    open("dict");
}

void PropertyList::XmlWriter::beginArray()
{
    open("array");
}

void PropertyList::XmlWriter::end()
{
    if (m_failed || m_open.empty())
        return;
    const Container container = m_open.back();
    m_open.pop_back();
    // A container that got nothing is written whole ("<dict/>"), as libplist writes it.
    if (container.empty) {
        m_out.append("/>\n");
        return;
    }
    indent(depth()).append("</").append(container.tag).append(">\n");
}

void PropertyList::XmlWriter::key(const QString& name)
{
    if (m_failed)
        return;
    child();
    indent(depth()).append("<key>");
    text(name);
    m_out.append("</key>\n");
}

void PropertyList::XmlWriter::value(const QVariant& value)
{
    if (m_failed)
        return;
    const Kind kind = kindOf(value);
    if (kind == Kind::Dictionary) {
        const QVariantMap map = value.toMap();
        beginDict();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            key(it.key());
            this->value(it.value());
        }
        end();
        return;
    }
    if (kind == Kind::Array) {
        const QVariantList list = value.toList();
        beginArray();
        for (const QVariant& item : list)
            this->value(item);
        end();
        return;
    }
    child();
    indent(depth());
    switch (kind) {
    case Kind::String:
        m_out.append("<string>");
        text(value.toString());
        m_out.append("</string>\n");
        return;
    case Kind::Boolean:
        m_out.append(value.toBool() ? "<true/>\n" : "<false/>\n");
        return;
    case Kind::Integer:
        m_out.append("<integer>");
        if (isBeyondSigned(value))
            integer(value.toULongLong());
        else
            integer(value.toLongLong());
        m_out.append("</integer>\n");
        return;
    case Kind::Real:
        m_out.append("<real>");
        real(value.toDouble());
        m_out.append("</real>\n");
        return;
    case Kind::Data:
        data(value.toByteArray());
        return;
    case Kind::Date:
        if (const std::optional<QDateTime> date = validDate(value, &m_error)) {
            this->date(*date);
            return;
        }
        break;
    case Kind::None:
        setUnwritable(value, &m_error);
        break;
    case Kind::Dictionary:
    case Kind::Array:
        return;
    }
    m_failed = true;
}

QByteArray PropertyList::XmlWriter::finish(QString* error)
{
    if (!m_failed && !m_open.empty()) {
        m_failed = true;
        m_error = QStringLiteral("a container was left open");
    }
    if (m_failed) {
        setError(error, m_error);
        return {};
    }
    m_out.append("</plist>\n");
    return std::exchange(m_out, {});
}

void PropertyList::XmlWriter::open(const char* tag)
{
    if (m_failed)
        return;
    child();
    indent(depth()).append("<").append(tag);
    m_open.push_back({tag, true});
}

void PropertyList::XmlWriter::child()
{
    if (!m_open.empty() && m_open.back().empty) {
        m_open.back().empty = false;
        m_out.append(">\n");
    }
}

QByteArray& PropertyList::XmlWriter::indent(int depth)
{
    return m_out.append(qsizetype(depth), '\t');
}

// Keys and strings, with the characters XML reserves in text escaped. libplist takes C strings and so ends a
// string at a NUL, which XML cannot hold in any spelling; this writer ends it there too. A CR is written as a
// reference, where libplist wrote it as it stands: XML reads a CR in text as a line end, LF. Most keys and
// strings are ASCII, and are copied over without a UTF-8 copy of their own.
void PropertyList::XmlWriter::text(const QString& value)
{
    const QStringView view(value);
    if (std::all_of(view.begin(), view.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        escape(std::u16string_view(view.utf16(), std::size_t(view.size())));
    } else {
        const QByteArray utf8 = value.toUtf8();
        escape(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    }
}

// Copies each run of characters that need no escaping in one go.
template <typename Unit>
void PropertyList::XmlWriter::escape(std::basic_string_view<Unit> units)
{
    const auto plain = [](Unit unit) { return unit != 0 && unit != '&' && unit != '<' && unit != '>' && unit != '\r'; };
    for (auto at = units.begin();;) {
        const auto runEnd = std::find_if_not(at, units.end(), plain);
        const qsizetype size = m_out.size();
        m_out.resize(size + qsizetype(runEnd - at));
        std::transform(at, runEnd, m_out.data() + size, [](Unit unit) { return char(unit); });
        if (runEnd == units.end() || *runEnd == 0)
            return;
        m_out.append(*runEnd == '&' ? "&amp;" : *runEnd == '<' ? "&lt;" : *runEnd == '>' ? "&gt;" : "&#13;");
        at = runEnd + 1;
    }
}

template <typename Integer>
void PropertyList::XmlWriter::integer(Integer value)
{
    char digits[24];
    const std::to_chars_result end = std::to_chars(std::begin(digits), std::end(digits), value);
    m_out.append(digits, end.ptr - digits);
}

// 17 significant digits, so that every double reads back exactly, written the same in every locale; zero,
// infinities and NaN in the words libplist uses, which its reader takes back. A negative zero keeps its sign,
// which libplist's writer drops: a value read from a list is written back as it was read.
void PropertyList::XmlWriter::real(double value)
{
    if (value == 0) {
        m_out.append(std::signbit(value) ? "-0.0" : "0.0");
    } else if (std::isnan(value)) {
        m_out.append("nan");
    } else if (std::isinf(value)) {
        m_out.append(value > 0 ? "+infinity" : "-infinity");
    } else {
        constexpr int kDigits = std::numeric_limits<double>::max_digits10;
        char text[32];
        const std::to_chars_result end =
            std::to_chars(std::begin(text), std::end(text), value, std::chars_format::general, kDigits);
        m_out.append(text, end.ptr - text);
    }
}

// Base64 lines fill a 76-column line after the indentation, counting a tab as eight columns; past eight
// levels the lines stay at eight tabs and 12 characters.
void PropertyList::XmlWriter::data(const QByteArray& bytes)
{
    constexpr int kDeepest = 8;
    const int lineIndent = std::min(depth(), kDeepest);
    const qsizetype lineLength = 76 - 8 * lineIndent;
    const QByteArray base64 = bytes.toBase64();
    m_out.append("<data>\n");
    for (qsizetype at = 0; at < base64.size(); at += lineLength) {
        indent(lineIndent).append(base64.constData() + at, std::min(lineLength, base64.size() - at));
        m_out.append("\n");
    }
    indent(depth()).append("</data>\n");
}

// Whole seconds, cut toward the past so that a date never moves into the next second (or, at
// 1999-12-31T23:59:59.5, into the next year). The form has four digits for the year; libplist's reader takes
// other years back as different dates, so those are refused rather than changed.
void PropertyList::XmlWriter::date(const QDateTime& value)
{
    constexpr qint64 kMsPerSecond = 1000;
    const qint64 ms = value.toMSecsSinceEpoch();
    const qint64 seconds = ms / kMsPerSecond - (ms % kMsPerSecond < 0 ? 1 : 0);
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    if (utc.date().year() < 1 || utc.date().year() > 9999) {
        m_failed = true;
        m_error = QStringLiteral("a date in the year %1 has no XML property list form").arg(utc.date().year());
        return;
    }
    m_out.append("<date>").append(utc.toString(Qt::ISODate).toLatin1()).append("</date>\n");
}

std::optional<QVariant> PropertyList::read(const QString& path, QString* error)
{
    Report report;
    std::optional<QVariant> value = read(path, Bounds(), &report);
    setError(error, report.error);
    return value;
}

std::optional<QVariant> PropertyList::fromData(const QByteArray& data, QString* error)
{
    Report report;
    std::optional<QVariant> value = fromData(data, Bounds(), &report);
    setError(error, report.error);
    return value;
}

std::optional<QVariant> PropertyList::read(const QString& path, const Bounds& bounds, Report* report)
{
    Report own;
    Report& told = report ? *report : own;
    bool tooLarge = false;
    const std::optional<QByteArray> data = RegularFile::readAll(path, bounds.maxBytes, &told.error, &tooLarge);
    if (!data) {
        if (tooLarge) {
            told.error = QStringLiteral("larger than %L1 bytes").arg(bounds.maxBytes);
            told.beyondBounds = true;
        }
        return std::nullopt;
    }
    return fromData(*data, bounds, &told);
}

std::optional<QVariant> PropertyList::fromData(const QByteArray& data, const Bounds& bounds, Report* report)
{
    Report own;
    Report& told = report ? *report : own;
    const auto refuse = [&told](const QString& error, bool beyondBounds) {
        told.error = error;
        told.beyondBounds = beyondBounds;
        return std::nullopt;
    };
    if (data.isEmpty())
        return refuse(QStringLiteral("empty property list"), false);
    if (data.size() > bounds.maxBytes || quint64(data.size()) > std::numeric_limits<uint32_t>::max())
        return refuse(QStringLiteral("larger than %L1 bytes").arg(std::min<qint64>(bounds.maxBytes, std::numeric_limits<uint32_t>::max())), true);
    if (BinaryPlistReader::isBinary(data))
        return BinaryPlistReader(bounds).read(data, &told);
    return XmlPlistReader(bounds).read(data, &told);
}

QByteArray PropertyList::toData(const QVariant& value, Format format)
{
    QString error;
    QByteArray data;
    if (format == Format::Xml) {
        XmlWriter writer;
        writer.value(value);
        data = writer.finish(&error);
    } else {
        const CLocaleScope cLocale;
        if (const PlistPtr tree = toNode(value, &error)) {
            char* raw = nullptr;
            uint32_t size = 0;
            plist_to_bin(tree.get(), &raw, &size);
            const BinPtr bin(raw, plist_to_bin_free);
            if (bin)
                data = QByteArray(bin.get(), qsizetype(size));
            else
                error = QStringLiteral("libplist wrote no binary form");
        }
    }
    if (data.isEmpty())
        qWarning("PropertyList: cannot write value: %s", qUtf8Printable(error));
    return data;
}

bool PropertyList::write(const QString& path, const QVariant& value, Format format)
{
    const QByteArray data = toData(value, format);
    if (data.isEmpty())
        return false;
    return AtomicFile::write(path, data);
}
