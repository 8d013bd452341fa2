#include "platform/PropertyList.h"

#include "platform/AtomicFile.h"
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
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Reference date of property list dates, 2001-01-01T00:00:00Z, in Unix milliseconds.
constexpr qint64 kReferenceDateMs = 978307200000;

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// Dictionary keys and iterators come from malloc; serialised buffers have their own release calls.
struct MallocFree {
    void operator()(void* p) const { std::free(p); }
};
using MallocPtr = std::unique_ptr<char, MallocFree>;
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

// libplist 2.2 takes and hands out dates only as 32-bit seconds and a microsecond part: dates before
// 1932 or after 2069 do not fit, and reading truncates toward zero, which loses the sign of a date inside
// the last second before 2001. Its binary form holds the exact seconds as a big-endian double (marker
// 0x33), so dates cross the library in a one-object binary plist.
constexpr char kBinaryMagic[] = "bplist00";
constexpr qsizetype kMagicSize = 8;
constexpr quint8 kDateMarker = 0x33;

PlistPtr newDate(const QDateTime& date)
{
    const double seconds = (double(date.toMSecsSinceEpoch()) - double(kReferenceDateMs)) / 1000.0;
    const quint64 bits = qToBigEndian(std::bit_cast<quint64>(seconds));
    // The header, the date object, an offset table of one entry, and the trailer: offsets and references
    // of one byte, one object, object 0 at the top, the offset table at byte 17.
    QByteArray bin(kBinaryMagic, kMagicSize);
    bin.append(char(kDateMarker)).append(reinterpret_cast<const char*>(&bits), sizeof bits);
    bin.append(char(kMagicSize));  // the offset table: the date's offset
    const char trailer[32] = {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,
                              0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 17};
    bin.append(trailer, sizeof trailer);
    plist_t node = nullptr;
    plist_from_bin(bin.constData(), uint32_t(bin.size()), &node);
    return PlistPtr(node);
}

std::optional<QDateTime> dateValue(plist_t node)
{
    char* raw = nullptr;
    uint32_t size = 0;
    plist_to_bin(node, &raw, &size);
    const BinPtr bin(raw, plist_to_bin_free);
    if (!bin || size < kMagicSize + 9 || quint8(bin.get()[kMagicSize]) != kDateMarker)
        return std::nullopt;
    const double seconds = std::bit_cast<double>(qFromBigEndian<quint64>(bin.get() + kMagicSize + 1));
    const double ms = std::round(seconds * 1000.0) + double(kReferenceDateMs);
    // QDateTime spans far more than this; the bound only keeps the conversion to an integer defined.
    if (!std::isfinite(ms) || std::fabs(ms) > 1e17)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::UTC);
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

// Property list integers are signed 64-bit in both formats.
std::optional<qint64> integerValue(const QVariant& value, QString* error)
{
    const bool isUnsigned = value.typeId() == QMetaType::ULong || value.typeId() == QMetaType::ULongLong;
    if (isUnsigned && value.toULongLong() > quint64(std::numeric_limits<qint64>::max())) {
        setError(error, QStringLiteral("integer %1 is beyond the signed 64-bit range").arg(value.toULongLong()));
        return std::nullopt;
    }
    return value.toLongLong();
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
        // libplist 2.2 keeps every integer as 64 bits and writes them signed; the cast is undone on reading.
        if (const std::optional<qint64> number = integerValue(value, error))
            return PlistPtr(plist_new_uint(std::bit_cast<uint64_t>(*number)));
        return {};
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
        if (const std::optional<qint64> number = integerValue(value, &m_error)) {
            m_out.append("<integer>");
            integer(*number);
            m_out.append("</integer>\n");
            return;
        }
        break;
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
// string at a NUL, which XML cannot hold in any spelling; this writer ends it there too. Most keys and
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
    const auto plain = [](Unit unit) { return unit != 0 && unit != '&' && unit != '<' && unit != '>'; };
    for (auto at = units.begin();;) {
        const auto runEnd = std::find_if_not(at, units.end(), plain);
        const qsizetype size = m_out.size();
        m_out.resize(size + qsizetype(runEnd - at));
        std::transform(at, runEnd, m_out.data() + size, [](Unit unit) { return char(unit); });
        if (runEnd == units.end() || *runEnd == 0)
            return;
        m_out.append(*runEnd == '&' ? "&amp;" : *runEnd == '<' ? "&lt;" : "&gt;");
        at = runEnd + 1;
    }
}

void PropertyList::XmlWriter::integer(qint64 value)
{
    char digits[24];
    const std::to_chars_result end = std::to_chars(std::begin(digits), std::end(digits), value);
    m_out.append(digits, end.ptr - digits);
}

// 17 significant digits, so that every double reads back exactly, written the same in every locale; zero,
// infinities and NaN in the words libplist uses, which its reader takes back.
void PropertyList::XmlWriter::real(double value)
{
    if (value == 0) {
        m_out.append("0.0");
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

namespace {

// A text of a binary list, cut to the bound for texts.
QString boundedText(const char* text, uint64_t length, const PropertyList::Bounds& bounds, PropertyList::Report* report)
{
    if (length <= uint64_t(bounds.maxTextLength))
        return QString::fromUtf8(text, qsizetype(length));
    // A character takes at most three bytes of UTF-8: what lies beyond is never decoded.
    const auto kept = qsizetype(std::min<uint64_t>(length, uint64_t(bounds.maxTextLength) * 3 + 3));
    QString cut = QString::fromUtf8(text, kept);
    if (cut.size() > bounds.maxTextLength) {
        cut.truncate(bounds.maxTextLength);
        if (!cut.isEmpty() && cut.back().isHighSurrogate())
            cut.chop(1);
        if (report)
            ++report->textsCut;
    }
    return cut;
}

std::optional<QVariant> fromNode(plist_t node, const PropertyList::Bounds& bounds, PropertyList::Report* report)
{
    switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        const std::unique_ptr<void, MallocFree> iterator(it);
        for (;;) {
            char* rawKey = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, it, &rawKey, &item);
            const MallocPtr key(rawKey);
            if (!item)
                return map;
            std::optional<QVariant> child = fromNode(item, bounds, report);
            if (!child)
                return std::nullopt;
            map.insert(boundedText(key.get(), std::strlen(key.get()), bounds, report), *std::move(child));
        }
    }
    case PLIST_ARRAY: {
        // Through the iterator: libplist finds an item by index by walking the list from its start.
        QVariantList list;
        list.reserve(plist_array_get_size(node));
        plist_array_iter it = nullptr;
        plist_array_new_iter(node, &it);
        const std::unique_ptr<void, MallocFree> iterator(it);
        for (;;) {
            plist_t item = nullptr;
            plist_array_next_item(node, it, &item);
            if (!item)
                return list;
            std::optional<QVariant> child = fromNode(item, bounds, report);
            if (!child)
                return std::nullopt;
            list.append(*std::move(child));
        }
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        return boundedText(text, length, bounds, report);
    }
    case PLIST_UINT: {
        uint64_t bits = 0;
        plist_get_uint_val(node, &bits);
        return QVariant(std::bit_cast<qint64>(bits));
    }
    case PLIST_UID: {
        // A keyed archive's object reference, in the form its XML spelling has.
        uint64_t uid = 0;
        plist_get_uid_val(node, &uid);
        return QVariantMap{{QStringLiteral("CF$UID"), QVariant(qint64(uid))}};
    }
    case PLIST_REAL: {
        double real = 0;
        plist_get_real_val(node, &real);
        return real;
    }
    case PLIST_BOOLEAN: {
        uint8_t flag = 0;
        plist_get_bool_val(node, &flag);
        return flag != 0;
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        return QByteArray(bytes, qsizetype(length));
    }
    case PLIST_DATE:
        if (std::optional<QDateTime> date = dateValue(node))
            return *date;
        if (report)
            report->error = QStringLiteral("date out of range");
        return std::nullopt;
    case PLIST_NONE:
        break;
    }
    if (report)
        report->error = QStringLiteral("unknown value type");
    return std::nullopt;
}

// Checks the object graph of a binary property list before libplist builds it: the nesting depth, the
// number of nodes once shared references are copied out, cycles, and that every offset and reference lies
// inside the data. Answers an error text, empty when the list is safe to hand over.
class BinaryShape {
public:
    BinaryShape(QByteArrayView data, const PropertyList::Bounds& bounds) : m_data(data), m_bounds(bounds) {}

    QString check()
    {
        constexpr qsizetype kTrailer = 32;
        if (m_data.size() < kMagicSize + kTrailer)
            return QStringLiteral("truncated binary property list");
        const qsizetype trailer = m_data.size() - kTrailer;
        m_offsetSize = quint8(m_data[trailer + 6]);
        m_refSize = quint8(m_data[trailer + 7]);
        m_count = number(trailer + 8, 8);
        const quint64 top = number(trailer + 16, 8);
        m_table = number(trailer + 24, 8);
        m_end = quint64(trailer);
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8 || m_count == 0
            || top >= m_count || m_table > m_end || m_count > (m_end - m_table) / m_offsetSize)
            return QStringLiteral("damaged binary property list trailer");
        return walk(top);
    }

private:
    struct Container {
        quint64 refs = 0;  // position of the first reference
        quint64 count = 0; // number of references
        bool container = false;
    };
    struct Frame {
        quint64 object;
        Container container;
        quint64 next = 0;
        int height = 1;
        quint64 nodes = 1;
    };

    quint64 number(quint64 at, int size) const
    {
        quint64 value = 0;
        for (int i = 0; i < size; ++i)
            value = (value << 8) | quint8(m_data[qsizetype(at) + i]);
        return value;
    }

    // The container at object `index`; a count of 0 for scalars. Empty when the object lies outside.
    std::optional<Container> container(quint64 index) const
    {
        const quint64 offset = number(m_table + index * m_offsetSize, m_offsetSize);
        if (offset < quint64(kMagicSize) || offset >= m_end)
            return std::nullopt;
        const quint8 marker = quint8(m_data[qsizetype(offset)]);
        const int type = marker >> 4;
        if (type != 0xA && type != 0xC && type != 0xD)
            return Container{};
        Container c{offset + 1, quint64(marker & 0xF), true};
        if (c.count == 0xF) {
            if (c.refs >= m_end || (quint8(m_data[qsizetype(c.refs)]) & 0xF0) != 0x10)
                return std::nullopt;
            const int size = 1 << (quint8(m_data[qsizetype(c.refs)]) & 0x0F);
            if (size > 8 || c.refs + 1 + quint64(size) > m_end)
                return std::nullopt;
            c.count = number(c.refs + 1, size);
            c.refs += 1 + quint64(size);
        }
        const quint64 refsPerEntry = type == 0xD ? 2 : 1;  // a dictionary lists its keys, then its values
        if (c.count > (m_end - c.refs) / m_refSize / refsPerEntry)
            return std::nullopt;
        c.count *= refsPerEntry;
        return c;
    }

    QString walk(quint64 top)
    {
        constexpr int kOpen = -1;
        std::vector<int> height(m_count, 0);  // 0 unvisited, kOpen on the path, else the subtree height
        std::vector<quint64> nodes(m_count, 0);
        std::vector<Frame> path;
        const auto enter = [&](quint64 object) {
            std::optional<Container> c = container(object);
            if (c) {
                height[object] = kOpen;
                // Containers count towards the depth, as the XML form's tags do; a scalar adds nothing.
                path.push_back({object, *c, 0, c->container ? 1 : 0});
            }
            return c.has_value();
        };
        if (!enter(top))
            return QStringLiteral("damaged binary property list offset");
        while (!path.empty()) {
            Frame& frame = path.back();
            if (frame.next == frame.container.count) {
                height[frame.object] = frame.height;
                nodes[frame.object] = frame.nodes;
                const Frame done = frame;
                path.pop_back();
                if (path.empty())
                    break;
                path.back().height = std::max(path.back().height, done.height + 1);
                path.back().nodes += done.nodes;
            } else {
                const quint64 child = number(frame.container.refs + frame.next++ * m_refSize, m_refSize);
                if (child >= m_count)
                    return QStringLiteral("damaged binary property list reference");
                if (height[child] == kOpen)
                    return QStringLiteral("binary property list refers to itself");
                if (height[child] != 0) {
                    frame.height = std::max(frame.height, height[child] + 1);
                    frame.nodes += nodes[child];
                } else if (!enter(child)) {
                    return QStringLiteral("damaged binary property list object");
                }
            }
            // The deepest path through the innermost open container: the containers above it, then its
            // own subtree as far as it is known.
            if (qint64(path.size()) - 1 + path.back().height > m_bounds.maxDepth) {
                m_beyondBounds = true;
                return QStringLiteral("nested more than %L1 deep").arg(m_bounds.maxDepth);
            }
            // libplist's binary reader copies an object once for every reference to it, so a few hundred bytes
            // that reference the same array over and over would grow into gigabytes.
            if (path.back().nodes > quint64(m_bounds.maxValues)) {
                m_beyondBounds = true;
                return QStringLiteral("more than %L1 values").arg(m_bounds.maxValues);
            }
        }
        return {};
    }

public:
    bool beyondBounds() const { return m_beyondBounds; }

private:
    QByteArrayView m_data;
    PropertyList::Bounds m_bounds;
    bool m_beyondBounds = false;
    int m_offsetSize = 0;
    int m_refSize = 0;
    quint64 m_count = 0;
    quint64 m_table = 0;
    quint64 m_end = 0;
};

}  // namespace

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
    const auto size = uint32_t(data.size());
    const CLocaleScope cLocale;
    if (!plist_is_binary(data.constData(), size))
        return XmlPlistReader(bounds).read(data, &told);
    BinaryShape shape(data, bounds);
    if (const QString problem = shape.check(); !problem.isEmpty())
        return refuse(problem, shape.beyondBounds());
    plist_t root = nullptr;
    plist_from_bin(data.constData(), size, &root);
    const PlistPtr tree(root);
    if (!tree)
        return refuse(QStringLiteral("not a property list"), false);
    return fromNode(tree.get(), bounds, &told);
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
