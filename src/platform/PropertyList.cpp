#include "platform/PropertyList.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <plist/plist.h>

#include <locale.h>

#include <bit>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Deep enough for any list the program writes, shallow enough that libplist's recursive reader and
// destructor stay far from the end of a small worker-thread stack.
constexpr int kMaxDepth = 512;
// libplist's binary reader copies an object once for every reference to it, so a few hundred bytes that
// reference the same array over and over would grow into gigabytes.
constexpr quint64 kMaxNodes = quint64(1) << 22;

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
using XmlPtr = std::unique_ptr<char, decltype(&plist_to_xml_free)>;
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

// XML dates have no fraction of a second, and libplist cuts one off toward 2001: an earlier date would
// move forward into the next second (and 1999-12-31T23:59:59.5 into the next year). Whole seconds stay put.
PlistPtr newDate(const QDateTime& date, PropertyList::Format format)
{
    double seconds = (double(date.toMSecsSinceEpoch()) - double(kReferenceDateMs)) / 1000.0;
    if (format == PropertyList::Format::Xml)
        seconds = std::floor(seconds);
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

PlistPtr toNode(const QVariant& value, PropertyList::Format format, QString* error)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        PlistPtr dict(plist_new_dict());
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            PlistPtr child = toNode(it.value(), format, error);
            if (!child)
                return {};
            plist_dict_set_item(dict.get(), it.key().toUtf8().constData(), child.release());
        }
        return dict;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        PlistPtr array(plist_new_array());
        for (const QVariant& item : value.toList()) {
            PlistPtr child = toNode(item, format, error);
            if (!child)
                return {};
            plist_array_append_item(array.get(), child.release());
        }
        return array;
    }
    case QMetaType::QString:
        return PlistPtr(plist_new_string(value.toString().toUtf8().constData()));
    case QMetaType::Bool:
        return PlistPtr(plist_new_bool(value.toBool()));
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
        // libplist 2.2 keeps every integer as 64 bits and writes them signed; the cast is undone on reading.
        return PlistPtr(plist_new_uint(std::bit_cast<uint64_t>(value.toLongLong())));
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max())) {
            setError(error, QStringLiteral("integer %1 is beyond the signed 64-bit range").arg(value.toULongLong()));
            return {};
        }
        return PlistPtr(plist_new_uint(value.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return PlistPtr(plist_new_real(value.toDouble()));
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return PlistPtr(plist_new_data(bytes.constData(), uint64_t(bytes.size())));
    }
    case QMetaType::QDateTime:
        if (const QDateTime date = value.toDateTime(); date.isValid())
            return newDate(date, format);
        setError(error, QStringLiteral("invalid date"));
        return {};
    default:
        setError(error, value.isValid()
                            ? QStringLiteral("a %1 has no property list form").arg(QString::fromLatin1(value.typeName()))
                            : QStringLiteral("an empty value has no property list form"));
        return {};
    }
}

std::optional<QVariant> fromNode(plist_t node, QString* error)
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
            std::optional<QVariant> child = fromNode(item, error);
            if (!child)
                return std::nullopt;
            map.insert(QString::fromUtf8(key.get()), *std::move(child));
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
            std::optional<QVariant> child = fromNode(item, error);
            if (!child)
                return std::nullopt;
            list.append(*std::move(child));
        }
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        return QString::fromUtf8(text, qsizetype(length));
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
        setError(error, QStringLiteral("date out of range"));
        return std::nullopt;
    case PLIST_NONE:
        break;
    }
    setError(error, QStringLiteral("unknown value type"));
    return std::nullopt;
}

// Container tags nested deepest in an XML property list. Counts conservatively: anything that looks like an
// opening <dict> or <array> tag, and is not closed by "/>" within a few bytes, is one.
int xmlNesting(QByteArrayView xml)
{
    constexpr qsizetype kTagSpan = 16;
    int depth = 0;
    int deepest = 0;
    for (qsizetype at = xml.indexOf('<'); at >= 0; at = xml.indexOf('<', at + 1)) {
        const QByteArrayView tag = xml.sliced(at + 1);
        if (tag.startsWith("/dict") || tag.startsWith("/array")) {
            --depth;
        } else if (tag.startsWith("dict") || tag.startsWith("array")) {
            const qsizetype end = tag.first(std::min(tag.size(), kTagSpan)).indexOf('>');
            if (end < 1 || tag[end - 1] != '/')
                deepest = std::max(deepest, ++depth);
        }
    }
    return deepest;
}

// Checks the object graph of a binary property list before libplist builds it: the nesting depth, the
// number of nodes once shared references are copied out, cycles, and that every offset and reference lies
// inside the data. Answers an error text, empty when the list is safe to hand over.
class BinaryShape {
public:
    explicit BinaryShape(QByteArrayView data) : m_data(data) {}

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
        Container c{offset + 1, quint64(marker & 0xF)};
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
                path.push_back({object, *c});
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
            if (int(path.size()) - 1 + path.back().height > kMaxDepth)
                return QStringLiteral("property list nested too deeply");
            if (path.back().nodes > kMaxNodes)
                return QStringLiteral("property list too large");
        }
        return {};
    }

    QByteArrayView m_data;
    int m_offsetSize = 0;
    int m_refSize = 0;
    quint64 m_count = 0;
    quint64 m_table = 0;
    quint64 m_end = 0;
};

}  // namespace

std::optional<QVariant> PropertyList::read(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, file.errorString());
        return std::nullopt;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        setError(error, file.errorString());
        return std::nullopt;
    }
    return fromData(data, error);
}

std::optional<QVariant> PropertyList::fromData(const QByteArray& data, QString* error)
{
    if (data.isEmpty()) {
        setError(error, QStringLiteral("empty property list"));
        return std::nullopt;
    }
    if (quint64(data.size()) > std::numeric_limits<uint32_t>::max()) {
        setError(error, QStringLiteral("property list too large"));
        return std::nullopt;
    }
    const auto size = uint32_t(data.size());
    const CLocaleScope cLocale;
    plist_t root = nullptr;
    if (plist_is_binary(data.constData(), size)) {
        if (const QString problem = BinaryShape(data).check(); !problem.isEmpty()) {
            setError(error, problem);
            return std::nullopt;
        }
        plist_from_bin(data.constData(), size, &root);
    } else {
        if (xmlNesting(data) > kMaxDepth) {
            setError(error, QStringLiteral("property list nested too deeply"));
            return std::nullopt;
        }
        plist_from_xml(data.constData(), size, &root);
    }
    const PlistPtr tree(root);
    if (!tree) {
        setError(error, QStringLiteral("not a property list"));
        return std::nullopt;
    }
    return fromNode(tree.get(), error);
}

QByteArray PropertyList::toData(const QVariant& value, Format format)
{
    const CLocaleScope cLocale;
    QString error;
    const PlistPtr tree = toNode(value, format, &error);
    if (!tree) {
        qWarning("PropertyList: cannot write value: %s", qUtf8Printable(error));
        return {};
    }
    char* raw = nullptr;
    uint32_t size = 0;
    if (format == Format::Xml) {
        plist_to_xml(tree.get(), &raw, &size);
        const XmlPtr xml(raw, plist_to_xml_free);
        return xml ? QByteArray(xml.get(), qsizetype(size)) : QByteArray();
    }
    plist_to_bin(tree.get(), &raw, &size);
    const BinPtr bin(raw, plist_to_bin_free);
    return bin ? QByteArray(bin.get(), qsizetype(size)) : QByteArray();
}

bool PropertyList::write(const QString& path, const QVariant& value, Format format)
{
    const QByteArray data = toData(value, format);
    if (data.isEmpty())
        return false;
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit())
        return true;
    // An uncommitted QSaveFile throws its temporary away: the earlier file stays as it was.
    qWarning("PropertyList: cannot write %s: %s", qUtf8Printable(path), qUtf8Printable(file.errorString()));
    return false;
}
