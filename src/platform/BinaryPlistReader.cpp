/*
 * Turns a binary property list into the QVariant tree its XML form would read as, refusing what
 * that form cannot hold. read() checks the trailer, then object() follows references from the top
 * object through the offset table into readScalar, readText or readContainer, which call object()
 * again for each child. Each object is read once and kept in m_objects with the values, height and
 * cut texts of its subtree, so a shared object is charged again against the value and depth bounds
 * each time it is copied in. Every step answers false or null on failure, so the whole read stops
 * at the first one.
 */
#include "platform/BinaryPlistReader.h"

#include <QDateTime>
#include <QtEndian>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The header takes the first 8 bytes and the trailer the last 32, so no object may start in
// either.
constexpr quint64 kMagicSize = 8;
constexpr quint64 kTrailerSize = 32;
// Dates count seconds from 2001-01-01T00:00:00Z, which is this many Unix milliseconds.
constexpr qint64 kReferenceDateMs = 978307200000;

const QString kUidKey = QStringLiteral("CF$UID");

// An integer that fits a signed or an unsigned 64-bit value, as the XML form reads it: signed where it fits.
QVariant integerValue(quint64 bits, bool negative)
{
    // Example: bits 0x8000000000000000 not marked negative exceed qint64 and stay unsigned; the
    // same bits marked negative read as the lowest qint64.
    if (!negative && bits > quint64(std::numeric_limits<qint64>::max()))
        return QVariant(bits);
    return QVariant(std::bit_cast<qint64>(bits));
}

}  // namespace

std::optional<QVariant> BinaryPlistReader::read(QByteArrayView data, PropertyList::Report* report)
{
    m_report = report;
    m_data = data;
    // Anything under 40 bytes cannot hold both header and trailer.
    if (quint64(data.size()) < kMagicSize + kTrailerSize || !isBinary(data)) {
        fail(QStringLiteral("truncated binary property list"));
        return std::nullopt;
    }
    // m_end, where the trailer starts, is the end of the object area for every bound check that
    // follows.
    m_end = quint64(data.size()) - kTrailerSize;
    // From m_end: byte 6 is the offset size, byte 7 the reference size, then three big-endian
    // 8-byte fields: object count, top object index and offset-table position.
    m_offsetSize = quint8(data[qsizetype(m_end) + 6]);
    m_refSize = quint8(data[qsizetype(m_end) + 7]);
    m_count = number(m_end + 8, 8);
    const quint64 top = number(m_end + 16, 8);
    m_table = number(m_end + 24, 8);
    // Sizes outside 1 to 8 would overrun number(); the table must lie between header and trailer
    // with room for m_count entries, e.g. m_end 100, m_table 90 and 2-byte offsets allow at most 5
    // objects.
    if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8 || m_count == 0 || top >= m_count
        || m_table < kMagicSize || m_table > m_end || m_count > (m_end - m_table) / quint64(m_offsetSize)) {
        fail(QStringLiteral("damaged binary property list trailer"));
        return std::nullopt;
    }
    const Object* root = object(top, 0);
    if (!root)
        return std::nullopt;
    // Cut texts reach the report only when the whole read succeeds.
    if (m_report)
        m_report->textsCut += m_textsCut;
    return root->value;
}

bool BinaryPlistReader::fail(const QString& error, bool beyondBounds)
{
    // Only the first error is kept; answering false lets callers return the call directly.
    if (m_report && m_report->error.isEmpty()) {
        m_report->error = error;
        m_report->beyondBounds = beyondBounds;
    }
    return false;
}

// Reads `size` bytes big-endian without checking bounds, so each caller first makes sure they lie
// before m_end; e.g. bytes 01 02 with size 2 give 258.
quint64 BinaryPlistReader::number(quint64 at, int size) const
{
    quint64 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | quint8(m_data[qsizetype(at) + i]);
    return value;
}

std::optional<BinaryPlistReader::Count> BinaryPlistReader::count(quint64 offset) const
{
    // The low nibble is the count itself up to 14; 0xF means an integer object follows, e.g. 0x5F
    // 0x10 0x14 gives 20 starting three bytes after the marker.
    const quint64 info = quint8(m_data[qsizetype(offset)]) & 0x0F;
    if (info != 0x0F)
        return Count{info, offset + 1};
    // A larger count is an integer object of 1, 2, 4 or 8 bytes (plistlib takes any marker there; libplist
    // and this reader only an integer's).
    if (offset + 1 >= m_end)
        return std::nullopt;
    const quint8 marker = quint8(m_data[qsizetype(offset) + 1]);
    if ((marker & 0xF0) != 0x10 || (marker & 0x0F) > 3)
        return std::nullopt;
    const int size = 1 << (marker & 0x0F);
    // The integer's bytes must end before the trailer.
    if (quint64(size) > m_end - offset - 2)
        return std::nullopt;
    return Count{number(offset + 2, size), offset + 2 + quint64(size)};
}

bool BinaryPlistReader::countValues(qint64 values)
{
    // Shared objects are charged again at every reference, so this total counts values as the
    // result will hold them.
    m_values += values;
    if (m_values > m_bounds.maxValues)
        return fail(QStringLiteral("more than %L1 values").arg(m_bounds.maxValues), true);
    return true;
}

const BinaryPlistReader::Object* BinaryPlistReader::object(quint64 index, int depth)
{
    if (index >= m_count) {
        fail(QStringLiteral("damaged binary property list reference"));
        return nullptr;
    }
    // An entry is made on first sight of an index; later visits find it.
    const auto [it, fresh] = m_objects.try_emplace(index);
    Object& found = it->second;
    if (!fresh) {
        // An entry still being read means the reference leads back into its own subtree, which
        // would recurse without end.
        if (found.reading) {
            fail(QStringLiteral("binary property list refers to itself"));
            return nullptr;
        }
        // Shared: copied out once more, with all it holds.
        if (depth + found.height > m_bounds.maxDepth) {
            fail(QStringLiteral("nested more than %L1 deep").arg(m_bounds.maxDepth), true);
            return nullptr;
        }
        // A shared object adds its whole subtree again: a dictionary of two scalar pairs counted 5
        // values and adds 5 more at each further reference.
        if (!countValues(found.values))
            return nullptr;
        m_textsCut += found.textsCut;
        return &found;
    }
    // The table entry must point into the object area, past the header.
    const quint64 offset = number(m_table + index * quint64(m_offsetSize), m_offsetSize);
    if (offset < kMagicSize || offset >= m_end) {
        fail(QStringLiteral("damaged binary property list offset"));
        return nullptr;
    }
    // Totals taken before reading let this subtree's share be found as a difference afterwards;
    // the object counts itself as one value.
    const qint64 valuesBefore = m_values;
    const qint64 cutBefore = m_textsCut;
    if (!countValues(1))
        return nullptr;
    const int type = quint8(m_data[qsizetype(offset)]) >> 4;
    bool ok = false;
    switch (type) {
    case 0x5:
    case 0x6:
        ok = readText(offset, type == 0x6, found);
        break;
    case 0xA:
    case 0xC:  // a set, read as an array as libplist reads it
    case 0xD:
        ok = readContainer(offset, type == 0xD, depth, found);
        break;
    case 0x8:  // a UID, read as a dictionary
        // A UID becomes a one-entry dictionary, one level of nesting, so it needs room below the
        // depth bound.
        ok = depth < m_bounds.maxDepth ? readScalar(offset, found)
                                       : fail(QStringLiteral("nested more than %L1 deep").arg(m_bounds.maxDepth), true);
        break;
    default:
        ok = readScalar(offset, found);
        break;
    }
    if (!ok)
        return nullptr;
    // The object is complete; its values include itself and all beneath it, e.g. 3 for a UID:
    // itself, its key and its number.
    found.reading = false;
    found.values = m_values - valuesBefore;
    found.textsCut = m_textsCut - cutBefore;
    return &found;
}

bool BinaryPlistReader::readScalar(quint64 offset, Object& into)
{
    const quint8 marker = quint8(m_data[qsizetype(offset)]);
    const int info = marker & 0x0F;
    // room is the bytes after the marker and before the trailer.
    const quint64 room = m_end - offset - 1;
    switch (marker >> 4) {
    case 0x0:
        // Null and fill have no form in an XML list: refused, as libplist refuses them.
        if (marker != 0x08 && marker != 0x09)
            break;
        // 0x08 reads as false and 0x09 as true.
        into.value = marker == 0x09;
        return true;
    case 0x1: {
        // 1, 2 and 4 bytes unsigned, 8 signed, 16 signed as plistlib writes what passes the signed range.
        if (info > 4 || quint64(1) << info > room)
            break;
        // info 0 to 4 gives 1, 2, 4, 8 or 16 bytes.
        const int size = 1 << info;
        if (size < 16) {
            const quint64 bits = number(offset + 1, size);
            // 1, 2 and 4 bytes always fit qint64 and read signed; 8 bytes are two's complement, so
            // FF…FF reads -1.
            into.value = size == 8 ? QVariant(std::bit_cast<qint64>(bits)) : integerValue(bits, false);
            return true;
        }
        const quint64 high = number(offset + 1, 8);
        const quint64 low = number(offset + 9, 8);
        // 16 bytes fit 64 bits only when the high half is zero, or all ones over a low half with
        // its top bit set: high and low all ones read -1, high 0 and low 2^63 read unsigned 2^63.
        const bool negative = high == ~quint64(0) && low > quint64(std::numeric_limits<qint64>::max());
        if (high != 0 && !negative)
            return fail(QStringLiteral("an integer beyond 64 bits"));
        into.value = integerValue(low, negative);
        return true;
    }
    case 0x2: {
        if (info == 2 && room >= 4) {
            into.value = double(std::bit_cast<float>(quint32(number(offset + 1, 4))));
            return true;
        }
        if (info == 3 && room >= 8) {
            into.value = std::bit_cast<double>(number(offset + 1, 8));
            return true;
        }
        break;
    }
    case 0x3: {
        if (marker != 0x33 || room < 8)
            break;
        // Milliseconds, as QDateTime keeps them; the bound only keeps the conversion to an integer defined.
        const double seconds = std::bit_cast<double>(number(offset + 1, 8));
        // Example: 1.5 seconds gives 1500 ms past the reference, 978307201500.
        const double ms = std::round(seconds * 1000.0) + double(kReferenceDateMs);
        // 1e17 ms lies far inside qint64, so the cast below is defined; NaN and infinities fail
        // here too.
        if (!std::isfinite(ms) || std::fabs(ms) > 1e17)
            return fail(QStringLiteral("date out of range"));
        into.value = QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::UTC);
        return true;
    }
    case 0x4: {
        const std::optional<Count> length = count(offset);
        // The data must end before the trailer.
        if (!length || length->value > m_end - length->start)
            break;
        into.value = m_data.sliced(qsizetype(length->start), qsizetype(length->value)).toByteArray();
        return true;
    }
    case 0x8: {
        // A keyed archive's object reference, in its XML spelling: a dictionary, with its key and its number.
        const int size = info + 1;
        // info 0 to 7 gives a number of 1 to 8 bytes.
        if (size > 8 || quint64(size) > room)
            break;
        // The dictionary's key and its number count as two values more.
        if (!countValues(2))
            return false;
        into.value = QVariantMap{{kUidKey, integerValue(number(offset + 1, size), false)}};
        // Height 1: it reads as a dictionary holding a scalar.
        into.height = 1;
        return true;
    }
    default:
        break;
    }
    return fail(QStringLiteral("damaged binary property list object"));
}

bool BinaryPlistReader::readText(quint64 offset, bool utf16, Object& into)
{
    const std::optional<Count> length = count(offset);
    const quint64 unitSize = utf16 ? 2 : 1;
    // length counts units, so a UTF-16 text needs twice as many bytes before the trailer.
    if (!length || length->value > (m_end - length->start) / unitSize)
        return fail(QStringLiteral("damaged binary property list object"));
    // Only what is kept is decoded.
    auto kept = qsizetype(std::min<quint64>(length->value, quint64(m_bounds.maxTextLength)));
    // A text longer than the bound is cut; only the kept units are decoded and checked.
    const bool cut = quint64(kept) < length->value;
    const char* bytes = m_data.data() + length->start;
    QString text(kept, Qt::Uninitialized);
    char16_t* units = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < kept; ++i) {
        // UTF-16 units are big-endian; ASCII bytes widen one to one.
        const char16_t unit = utf16 ? qFromBigEndian<quint16>(bytes + 2 * i) : char16_t(quint8(bytes[i]));
        // plistlib refuses an ASCII text with other bytes; libplist passed them on as they were, which read
        // as no character.
        if (!utf16 && unit >= 0x80)
            return fail(QStringLiteral("a binary property list text that is not ASCII"));
        if (unit == 0)
            return fail(QStringLiteral("a text holding a NUL, which no XML property list can hold"));
        units[i] = unit;
    }
    if (utf16) {
        // Example: with a bound of 4, six units whose indices 3 and 4 form a pair keep 3 units,
        // the half pair dropped; a lone surrogate elsewhere, or a high one ending an uncut text,
        // fails.
        for (qsizetype i = 0; i < kept; ++i) {
            if (QChar::isHighSurrogate(units[i]) && i + 1 < kept && QChar::isLowSurrogate(units[i + 1])) {
                ++i;
            } else if (QChar::isHighSurrogate(units[i]) && i + 1 == kept && cut) {
                // A pair the bound cuts through is left out whole.
                text.chop(1);
            } else if (QChar::isSurrogate(units[i])) {
                return fail(QStringLiteral("a binary property list text holding a lone surrogate"));
            }
        }
    }
    // Counted once per cut text; object() records it so each shared copy counts again.
    if (cut)
        ++m_textsCut;
    into.value = std::move(text);
    return true;
}

bool BinaryPlistReader::readContainer(quint64 offset, bool dictionary, int depth, Object& into)
{
    // A container adds one level, so at maxDepth it cannot be read.
    if (depth >= m_bounds.maxDepth)
        return fail(QStringLiteral("nested more than %L1 deep").arg(m_bounds.maxDepth), true);
    const std::optional<Count> entries = count(offset);
    // A dictionary lists its keys, then its values.
    const quint64 refsPerEntry = dictionary ? 2 : 1;
    // References must fit before the trailer: 30 bytes left, 2-byte references and a dictionary
    // allow at most 7 entries.
    if (!entries || entries->value > (m_end - entries->start) / quint64(m_refSize) / refsPerEntry)
        return fail(QStringLiteral("damaged binary property list object"));
    const quint64 refs = entries->start;
    const quint64 size = entries->value;
    // Keys take references 0 to size-1 and values size to 2·size-1.
    const auto reference = [&](quint64 i) { return number(refs + i * quint64(m_refSize), m_refSize); };
    int height = 0;
    if (dictionary) {
        QVariantMap map;
        for (quint64 i = 0; i < size; ++i) {
            const Object* key = object(reference(i), depth + 1);
            if (!key)
                return false;
            // Keys are texts, as in the XML form (plistlib takes any value as a key; libplist refuses others).
            if (key->value.typeId() != QMetaType::QString)
                return fail(QStringLiteral("a binary property list key that is no text"));
            const Object* value = object(reference(size + i), depth + 1);
            if (!value)
                return false;
            // Keys are texts of height 0, so only values set the height.
            height = std::max(height, value->height);
            // A repeated key keeps the value read last.
            map.insert(key->value.toString(), value->value);
        }
        into.value = std::move(map);
    } else {
        QVariantList list;
        // The reservation stays within maxValues, since more entries would fail countValues
        // anyway.
        list.reserve(qsizetype(std::min<quint64>(size, quint64(m_bounds.maxValues))));
        for (quint64 i = 0; i < size; ++i) {
            const Object* item = object(reference(i), depth + 1);
            if (!item)
                return false;
            height = std::max(height, item->height);
            list.append(item->value);
        }
        into.value = std::move(list);
    }
    // A container sits one above its tallest child; an empty one has height 1.
    into.height = height + 1;
    return true;
}
