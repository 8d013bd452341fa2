#include "platform/XmlPlistReader.h"

#include <QDate>
#include <QDateTime>
#include <QStringDecoder>
#include <QTime>
#include <QtEndian>

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && isSpace(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isSpace(text.back()))
        text.chop(1);
    return text;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

locale_t cLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

// A text of the list, which QString::fromUtf8 would read without a leading U+FEFF: kept, as every other
// character.
QString textOf(QByteArrayView utf8)
{
    if (!utf8.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(utf8);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder(utf8);
}

// Decimal, or hexadecimal after "0x" or "0X", with plistlib's rules: a sign only before decimal digits, leading
// zeros no octal mark, white space around. What fits the signed 64-bit range is a qint64, what fits only the
// unsigned one a quint64; beyond both it is refused (plistlib reads any size, and cannot write it in binary).
// The "_" between digits and the digits of other scripts that Python's syntax takes are refused.
std::optional<QVariant> integerOf(QByteArrayView raw)
{
    QByteArrayView text = trimmed(raw);
    // Untrimmed: plistlib takes white space before decimal digits only.
    if (raw.startsWith("0x") || raw.startsWith("0X")) {
        const QByteArrayView digits = text.sliced(2);
        if (digits.isEmpty())
            return std::nullopt;
        quint64 value = 0;
        for (const char c : digits) {
            const int digit = hexDigit(c);
            if (digit < 0 || value > (std::numeric_limits<quint64>::max() >> 4))
                return std::nullopt;
            value = value << 4 | quint64(digit);
        }
        if (value > quint64(std::numeric_limits<qint64>::max()))
            return QVariant(value);
        return QVariant(qint64(value));
    }
    const bool negative = text.startsWith('-');
    if (negative || text.startsWith('+'))
        text = text.sliced(1);
    if (text.isEmpty())
        return std::nullopt;
    // The largest magnitude each sign takes: 2^63 below zero, 2^64 - 1 above.
    const quint64 limit = negative ? quint64(1) << 63 : std::numeric_limits<quint64>::max();
    quint64 value = 0;
    for (const char c : text) {
        if (!isDigit(c))
            return std::nullopt;
        const auto digit = quint64(c - '0');
        if (value > (limit - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    if (negative)
        return QVariant(qint64(0 - value));
    if (value > quint64(std::numeric_limits<qint64>::max()))
        return QVariant(value);
    return QVariant(qint64(value));
}

// Python's float syntax, as plistlib reads a real: a decimal number with an optional point and exponent, or
// "inf", "infinity" and "nan" in any case, signed or not, white space around. Hexadecimal and the decimal
// comma are refused, and so are the "_" between digits and the digits of other scripts that Python's syntax
// also takes (no writer of lists writes them). Read in the C locale, so the user's locale changes nothing.
std::optional<double> realOf(QByteArrayView raw)
{
    const QByteArrayView text = trimmed(raw);
    QByteArrayView rest = text;
    const bool negative = rest.startsWith('-');
    if (negative || rest.startsWith('+'))
        rest = rest.sliced(1);
    if (!rest.isEmpty() && !isDigit(rest.front()) && rest.front() != '.') {
        const QByteArray word = rest.toByteArray().toLower();
        if (word == "inf" || word == "infinity")
            return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        if (word == "nan")
            return std::copysign(std::numeric_limits<double>::quiet_NaN(), negative ? -1.0 : 1.0);
        return std::nullopt;
    }
    qsizetype at = 0;
    qsizetype digits = 0;
    while (at < rest.size() && isDigit(rest[at]))
        ++at, ++digits;
    if (at < rest.size() && rest[at] == '.') {
        ++at;
        while (at < rest.size() && isDigit(rest[at]))
            ++at, ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    if (at < rest.size() && (rest[at] == 'e' || rest[at] == 'E')) {
        ++at;
        if (at < rest.size() && (rest[at] == '+' || rest[at] == '-'))
            ++at;
        const qsizetype exponentStart = at;
        while (at < rest.size() && isDigit(rest[at]))
            ++at;
        if (at == exponentStart)
            return std::nullopt;
    }
    if (at != rest.size())
        return std::nullopt;
    // Beyond the range of a double it is an infinity, below its least value zero, as Python reads them.
    const QByteArray terminated = text.toByteArray();
    return strtod_l(terminated.constData(), nullptr, cLocale());
}

// Base64 as plistlib decodes it (binascii's lenient mode): characters outside the alphabet are skipped, a
// padding that ends a group of four ends the data, and a last group left incomplete is refused.
std::optional<QByteArray> dataOf(QByteArrayView raw)
{
    const auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '+')
            return 62;
        if (c == '/')
            return 63;
        return -1;
    };
    QByteArray out;
    out.reserve(raw.size() / 4 * 3 + 3);
    int position = 0;  // within the group of four
    int pads = 0;
    quint32 left = 0;
    for (const char c : raw) {
        if (c == '=') {
            if (position >= 2 && position + ++pads >= 4)
                return out;
            continue;
        }
        const int v = value(c);
        if (v < 0)
            continue;
        pads = 0;
        switch (position) {
        case 0:
            left = quint32(v);
            break;
        case 1:
            out.append(char(left << 2 | quint32(v) >> 4));
            left = quint32(v) & 0x0F;
            break;
        case 2:
            out.append(char(left << 4 | quint32(v) >> 2));
            left = quint32(v) & 0x03;
            break;
        default:
            out.append(char(left << 6 | quint32(v)));
            break;
        }
        position = (position + 1) % 4;
    }
    if (position != 0)
        return std::nullopt;
    return out;
}

// "YYYY-MM-DD", then optionally "THH", ":MM" and ":SS", then "Z", as plistlib reads a date: the parts left
// out are zero; every part in its range (no 24th hour, no 60th second). White space may stand around it, as
// libplist reads it (plistlib refuses it before the date); nothing else may follow the "Z" (plistlib reads the
// date and ignores what follows).
std::optional<QDateTime> dateOf(QByteArrayView raw)
{
    const QByteArrayView text = trimmed(raw);
    qsizetype at = 0;
    const auto number = [&text, &at](int digits) -> std::optional<int> {
        if (at + digits > text.size())
            return std::nullopt;
        int value = 0;
        for (int i = 0; i < digits; ++i) {
            if (!isDigit(text[at + i]))
                return std::nullopt;
            value = value * 10 + (text[at + i] - '0');
        }
        at += digits;
        return value;
    };
    const auto separator = [&text, &at](char c) {
        if (at >= text.size() || text[at] != c)
            return false;
        ++at;
        return true;
    };
    const std::optional<int> year = number(4);
    const std::optional<int> month = separator('-') ? number(2) : std::nullopt;
    const std::optional<int> day = separator('-') ? number(2) : std::nullopt;
    if (!year || !month || !day)
        return std::nullopt;
    int time[3] = {0, 0, 0};
    if (separator('T')) {
        for (int part = 0; part < 3; ++part) {
            if (part > 0 && !separator(':'))
                break;
            const std::optional<int> value = number(2);
            if (!value)
                return std::nullopt;
            time[part] = *value;
        }
    }
    if (!separator('Z') || at != text.size())
        return std::nullopt;
    const QDate date(*year, *month, *day);
    if (*year < 1 || !date.isValid() || time[0] > 23 || time[1] > 59 || time[2] > 59)
        return std::nullopt;
    return QDateTime(date, QTime(time[0], time[1], time[2]), Qt::UTC);
}

void appendUtf8(QByteArray& out, char32_t code)
{
    if (code < 0x80) {
        out.append(char(code));
    } else if (code < 0x800) {
        out.append(char(0xC0 | (code >> 6))).append(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.append(char(0xE0 | (code >> 12))).append(char(0x80 | ((code >> 6) & 0x3F))).append(char(0x80 | (code & 0x3F)));
    } else {
        out.append(char(0xF0 | (code >> 18)))
            .append(char(0x80 | ((code >> 12) & 0x3F)))
            .append(char(0x80 | ((code >> 6) & 0x3F)))
            .append(char(0x80 | (code & 0x3F)));
    }
}

// "#65", "#x41" (a small x, as XML spells it), any number of leading zeros: the character, or empty for
// anything else. Surrogates stand for no character, and NUL is one no XML list can hold; other control
// characters are read as libplist reads them (expat refuses them).
std::optional<char32_t> numericReference(QByteArrayView name)
{
    if (name.size() < 2 || name[0] != '#')
        return std::nullopt;
    const bool hex = name[1] == 'x';
    QByteArrayView digits = name.sliced(hex ? 2 : 1);
    if (digits.isEmpty())
        return std::nullopt;
    while (digits.size() > 1 && digits.front() == '0')
        digits = digits.sliced(1);
    // The digits left are summed in 32 bits: 8 hexadecimal or 9 decimal ones cannot wrap it, and the sum is
    // then held to the last character there is.
    if (digits.size() > (hex ? 8 : 9))
        return std::nullopt;
    quint32 code = 0;
    for (const char c : digits) {
        const int digit = hex ? hexDigit(c) : isDigit(c) ? c - '0' : -1;
        if (digit < 0)
            return std::nullopt;
        code = code * (hex ? 16 : 10) + quint32(digit);
    }
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    return char32_t(code);
}

// Resolves the character references of `raw` into `out`, stopping once `out` holds `cap` bytes or more;
// false, with the reference in `bad`, when one cannot be resolved.
bool unescape(QByteArrayView raw, QByteArray& out, qsizetype cap, QByteArray& bad)
{
    for (qsizetype at = 0; at < raw.size() && out.size() < cap;) {
        const qsizetype amp = raw.indexOf('&', at);
        const qsizetype plainEnd = amp < 0 ? raw.size() : amp;
        out.append(raw.sliced(at, std::min(plainEnd - at, cap - out.size())));
        if (amp < 0 || out.size() >= cap)
            break;
        const qsizetype semicolon = raw.indexOf(';', amp + 1);
        if (semicolon < 0) {
            bad = raw.sliced(amp, std::min<qsizetype>(raw.size() - amp, 12)).toByteArray();
            return false;
        }
        const QByteArrayView name = raw.sliced(amp + 1, semicolon - amp - 1);
        if (name == "amp") {
            out.append('&');
        } else if (name == "lt") {
            out.append('<');
        } else if (name == "gt") {
            out.append('>');
        } else if (name == "quot") {
            out.append('"');
        } else if (name == "apos") {
            out.append('\'');
        } else if (const std::optional<char32_t> code = numericReference(name)) {
            appendUtf8(out, *code);
        } else {
            bad = raw.sliced(amp, std::min<qsizetype>(semicolon + 1 - amp, 12)).toByteArray();
            return false;
        }
        at = semicolon + 1;
    }
    return true;
}

// The encoding the XML declaration at the start of `xml` names, empty when it names none.
QByteArray declaredEncoding(QByteArrayView xml)
{
    if (!xml.startsWith("<?xml") || xml.size() < 6 || !isSpace(xml[5]))
        return {};
    const qsizetype end = xml.indexOf("?>");
    const QByteArrayView declaration = xml.first(end < 0 ? xml.size() : end);
    const qsizetype name = declaration.indexOf("encoding");
    if (name < 0)
        return {};
    qsizetype at = name + 8;
    while (at < declaration.size() && (isSpace(declaration[at]) || declaration[at] == '='))
        ++at;
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
        return {};
    const qsizetype close = declaration.indexOf(declaration[at], at + 1);
    if (close < 0)
        return {};
    return declaration.sliced(at + 1, close - at - 1).toByteArray().toUpper();
}

}  // namespace

std::optional<QVariant> XmlPlistReader::read(QByteArrayView xml, PropertyList::Report* report)
{
    m_report = report;
    bool ok = decode(xml);
    while (ok) {
        skipWhitespace();
        if (atEnd())
            break;
        ok = m_xml[m_at] == '<' ? readMarkup() : fail(QStringLiteral("text outside an element"));
    }
    if (ok && (!m_open.empty() || m_wrapperOpen))
        ok = fail(QStringLiteral("ends before its containers close"));
    if (ok && !m_root)
        ok = fail(QStringLiteral("no value"));
    if (!ok)
        return std::nullopt;
    return m_root;
}

bool XmlPlistReader::decode(QByteArrayView xml)
{
    const bool littleEndian = xml.startsWith("\xFF\xFE") || xml.startsWith(QByteArrayView("<\0", 2));
    const bool bigEndian = xml.startsWith("\xFE\xFF") || xml.startsWith(QByteArrayView("\0<", 2));
    if (littleEndian || bigEndian) {
        // UTF-16, by its byte order mark or by the '<' it must start with.
        const qsizetype start = xml.startsWith("\xFF\xFE") || xml.startsWith("\xFE\xFF") ? 2 : 0;
        const QByteArrayView bytes = xml.sliced(start);
        if (bytes.size() % 2 != 0)
            return fail(QStringLiteral("not UTF-16: an odd number of bytes"));
        QString text(bytes.size() / 2, Qt::Uninitialized);
        char16_t* units = reinterpret_cast<char16_t*>(text.data());
        for (qsizetype i = 0; i < text.size(); ++i)
            units[i] = littleEndian ? qFromLittleEndian<quint16>(bytes.data() + 2 * i) : qFromBigEndian<quint16>(bytes.data() + 2 * i);
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (QChar::isHighSurrogate(units[i]) && i + 1 < text.size() && QChar::isLowSurrogate(units[i + 1]))
                ++i;
            else if (QChar::isSurrogate(units[i]))
                return fail(QStringLiteral("not UTF-16: a lone surrogate"));
        }
        m_decoded = text.toUtf8();
        const QByteArray named = declaredEncoding(m_decoded);
        if (!named.isEmpty() && named != "UTF-16" && named != (littleEndian ? "UTF-16LE" : "UTF-16BE"))
            return fail(QStringLiteral("declares the encoding \"%1\" but is UTF-16").arg(QString::fromLatin1(named)));
    } else {
        const bool utf8Mark = xml.startsWith("\xEF\xBB\xBF");
        const QByteArrayView bytes = xml.sliced(utf8Mark ? 3 : 0);
        const QByteArray declared = declaredEncoding(bytes);
        if (declared.isEmpty() || declared == "UTF-8") {
            if (!bytes.isValidUtf8())
                return fail(QStringLiteral("not UTF-8"));
        } else if (utf8Mark) {
            // expat follows the declaration and reads the mark as text; which of the two is meant is unknown.
            return fail(QStringLiteral("declares the encoding \"%1\" but marks itself as UTF-8").arg(QString::fromLatin1(declared)));
        } else if (declared == "ISO-8859-1" || declared == "ISO8859-1" || declared == "LATIN1" || declared == "LATIN-1") {
            m_decoded = QString::fromLatin1(bytes).toUtf8();
        } else if (declared == "US-ASCII" || declared == "ASCII") {
            if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return quint8(c) >= 0x80; }))
                return fail(QStringLiteral("declares US-ASCII but holds other characters"));
        } else if (declared.startsWith("UTF-16")) {
            return fail(QStringLiteral("declares the encoding \"%1\" but is not UTF-16").arg(QString::fromLatin1(declared)));
        } else {
            // plistlib reads other one-byte encodings through Python's own codecs; none is written by any
            // program that writes property lists.
            return fail(QStringLiteral("in an encoding this reader does not read (\"%1\")").arg(QString::fromLatin1(declared.left(40))));
        }
        m_xml = bytes;
    }
    if (!m_decoded.isNull())
        m_xml = m_decoded;
    // XML reads a CR LF and a lone CR as one LF, before anything else; a CR stays one only as "&#13;".
    if (qsizetype cr = m_xml.indexOf('\r'); cr >= 0) {
        QByteArray lines;
        lines.reserve(m_xml.size());
        qsizetype at = 0;
        for (; cr >= 0; cr = m_xml.indexOf('\r', at)) {
            lines.append(m_xml.sliced(at, cr - at)).append('\n');
            at = cr + 1 < m_xml.size() && m_xml[cr + 1] == '\n' ? cr + 2 : cr + 1;
        }
        lines.append(m_xml.sliced(at));
        m_decoded = std::move(lines);
        m_xml = m_decoded;
    }
    // Other control characters are read as they stand, as libplist reads them and this program's writer writes
    // them (expat refuses them); a NUL no XML list can hold, and the next write would cut its text there.
    if (m_xml.contains('\0'))
        return fail(QStringLiteral("holds a NUL, which no XML property list can hold"));
    return true;
}

bool XmlPlistReader::fail(const QString& error, bool beyondBounds)
{
    if (m_report && m_report->error.isEmpty()) {
        m_report->error = error;
        m_report->beyondBounds = beyondBounds;
    }
    return false;
}

void XmlPlistReader::skipWhitespace()
{
    while (!atEnd() && isSpace(m_xml[m_at]))
        ++m_at;
}

bool XmlPlistReader::startsWith(QByteArrayView text) const
{
    return m_xml.sliced(m_at).startsWith(text);
}

bool XmlPlistReader::skipPast(QByteArrayView marker)
{
    const qsizetype found = m_xml.indexOf(marker, m_at);
    if (found < 0)
        return false;
    m_at = found + marker.size();
    return true;
}

bool XmlPlistReader::skipDoctype()
{
    // Its internal subset, if any, declares nothing this reader uses: no entity is ever expanded.
    while (!atEnd() && m_xml[m_at] != '>' && m_xml[m_at] != '[') {
        if (m_xml[m_at] == '"') {
            const qsizetype close = m_xml.indexOf('"', m_at + 1);
            if (close < 0)
                return fail(QStringLiteral("a DOCTYPE without its end"));
            m_at = close;
        }
        ++m_at;
    }
    if (!atEnd() && m_xml[m_at] == '[') {
        const qsizetype close = m_xml.indexOf(']', m_at);
        if (close < 0)
            return fail(QStringLiteral("a DOCTYPE without its end"));
        m_at = close + 1;
        skipWhitespace();
    }
    if (atEnd() || m_xml[m_at] != '>')
        return fail(QStringLiteral("a DOCTYPE without its end"));
    ++m_at;
    return true;
}

bool XmlPlistReader::readMarkup()
{
    if (startsWith("<?"))
        return skipPast("?>") || fail(QStringLiteral("a processing instruction without its end"));
    if (startsWith("<!--"))
        return skipPast("-->") || fail(QStringLiteral("a comment without its end"));
    if (startsWith("<!DOCTYPE")) {
        m_at += 9;
        return skipDoctype();
    }
    if (startsWith("<!"))
        return fail(QStringLiteral("unknown markup"));
    const bool closing = startsWith("</");
    const qsizetype nameStart = m_at + (closing ? 2 : 1);
    qsizetype nameEnd = nameStart;
    while (nameEnd < m_xml.size() && !isSpace(m_xml[nameEnd]) && m_xml[nameEnd] != '>' && m_xml[nameEnd] != '<')
        ++nameEnd;
    // The rest of the tag: attributes, whose quoted values may hold any character.
    qsizetype end = nameEnd;
    while (end < m_xml.size() && m_xml[end] != '>' && m_xml[end] != '<') {
        if (m_xml[end] == '"') {
            end = m_xml.indexOf('"', end + 1);
            if (end < 0)
                return fail(QStringLiteral("a tag without its end"));
        }
        ++end;
    }
    if (end >= m_xml.size() || m_xml[end] != '>')
        return fail(QStringLiteral("a tag without its end"));
    const bool empty = m_xml[end - 1] == '/';
    QByteArrayView name = m_xml.sliced(nameStart, nameEnd - nameStart);
    if (name.endsWith('/'))
        name.chop(1);
    m_at = end + 1;
    return closing ? closeElement(name) : openElement(name, empty);
}

bool XmlPlistReader::openElement(QByteArrayView name, bool empty)
{
    if (name == "plist") {
        if (m_wrapperOpen || m_wrapperClosed || !m_open.empty() || m_root)
            return fail(QStringLiteral("a plist element inside another"));
        if (empty)
            return fail(QStringLiteral("an empty plist element"));
        m_wrapperOpen = true;
        return true;
    }
    // One value at the top: plistlib keeps the last of several, libplist the first.
    if (m_open.empty() && m_root)
        return fail(QStringLiteral("more than one value at the top"));
    const bool dictionary = name == "dict";
    if (dictionary || name == "array") {
        if (!countValue())
            return false;
        if (empty)
            return addValue(dictionary ? QVariant(QVariantMap()) : QVariant(QVariantList()));
        if (!m_open.empty() && m_open.back().dictionary && !m_open.back().hasKey)
            return fail(QStringLiteral("a value without a key"));
        if (qsizetype(m_open.size()) >= m_bounds.maxDepth)
            return fail(QStringLiteral("nested more than %L1 deep").arg(m_bounds.maxDepth), true);
        Frame frame;
        frame.dictionary = dictionary;
        m_open.push_back(std::move(frame));
        return true;
    }
    if (name == "key") {
        QString text;
        if (!countValue() || (!empty && !readString(name, text)))
            return false;
        // Only where a dictionary waits for a key (libplist read a key anywhere else as a string).
        if (m_open.empty() || !m_open.back().dictionary)
            return fail(QStringLiteral("a key where no dictionary waits for one"));
        if (m_open.back().hasKey)
            return fail(QStringLiteral("a key without its value"));
        m_open.back().key = std::move(text);
        m_open.back().hasKey = true;
        return true;
    }
    if (name == "string") {
        QString text;
        return countValue() && (empty || readString(name, text)) && addValue(text);
    }
    if (name == "true" || name == "false") {
        QList<TextPart> ignored;
        return countValue() && (empty || readText(name, ignored)) && addValue(name == "true");
    }
    return readValue(name, empty);
}

bool XmlPlistReader::readValue(QByteArrayView name, bool empty)
{
    const bool integer = name == "integer";
    const bool real = name == "real";
    const bool date = name == "date";
    const bool data = name == "data";
    // plistlib skips an element it does not know, and the value in it without a word.
    if (!integer && !real && !date && !data)
        return fail(QStringLiteral("an unexpected <%1> element").arg(QString::fromUtf8(name.first(std::min<qsizetype>(name.size(), 32)))));
    QByteArray raw;
    if (!countValue() || (!empty && !readRaw(name, raw)))
        return false;
    const auto shown = [&raw] { return QString::fromUtf8(raw.left(40)); };
    if (integer) {
        std::optional<QVariant> value = integerOf(raw);
        return value ? addValue(*std::move(value))
                     : fail(QStringLiteral("an integer that is not one within 64 bits (\"%1\")").arg(shown()));
    }
    if (real) {
        const std::optional<double> value = realOf(raw);
        return value ? addValue(*value) : fail(QStringLiteral("a damaged real (\"%1\")").arg(shown()));
    }
    if (data) {
        std::optional<QByteArray> value = dataOf(raw);
        return value ? addValue(*std::move(value)) : fail(QStringLiteral("damaged Base64 data"));
    }
    const std::optional<QDateTime> value = dateOf(raw);
    return value ? addValue(*value) : fail(QStringLiteral("a damaged date (\"%1\")").arg(shown()));
}

bool XmlPlistReader::closeElement(QByteArrayView name)
{
    if (name == "plist") {
        if (!m_wrapperOpen || !m_open.empty())
            return fail(QStringLiteral("a </plist> out of place"));
        if (!m_root)
            return fail(QStringLiteral("an empty plist element"));
        m_wrapperOpen = false;
        m_wrapperClosed = true;
        return true;
    }
    const bool dictionary = name == "dict";
    if ((!dictionary && name != "array") || m_open.empty() || m_open.back().dictionary != dictionary)
        return fail(QStringLiteral("a closing tag that opens nothing"));
    if (m_open.back().hasKey)
        return fail(QStringLiteral("a key without its value"));
    Frame frame = std::move(m_open.back());
    m_open.pop_back();
    return addValue(dictionary ? QVariant(std::move(frame.map)) : QVariant(std::move(frame.list)));
}

bool XmlPlistReader::readText(QByteArrayView name, QList<TextPart>& parts)
{
    for (;;) {
        const qsizetype tag = m_xml.indexOf('<', m_at);
        if (tag < 0)
            return fail(QStringLiteral("ends inside an element"));
        if (tag > m_at)
            parts.append({m_xml.sliced(m_at, tag - m_at), false});
        m_at = tag;
        if (startsWith("<!--")) {
            if (!skipPast("-->"))
                return fail(QStringLiteral("a comment without its end"));
        } else if (startsWith("<![CDATA[")) {
            const qsizetype start = m_at + 9;
            const qsizetype end = m_xml.indexOf("]]>", start);
            if (end < 0)
                return fail(QStringLiteral("a CDATA section without its end"));
            parts.append({m_xml.sliced(start, end - start), true});
            m_at = end + 3;
        } else if (startsWith("</") && m_xml.sliced(m_at + 2).startsWith(name)) {
            m_at += 2 + name.size();
            skipWhitespace();
            if (atEnd() || m_xml[m_at] != '>')
                return fail(QStringLiteral("a closing tag that opens nothing"));
            ++m_at;
            return true;
        } else {
            // plistlib keeps the text of the inner element alone.
            return fail(QStringLiteral("a tag inside a text"));
        }
    }
}

bool XmlPlistReader::readString(QByteArrayView name, QString& text)
{
    // Most texts are plain characters up to their closing tag: decoded straight from the list.
    if (const qsizetype tag = m_xml.indexOf('<', m_at); tag >= 0 && m_xml.sliced(tag).startsWith("</")
                                                         && m_xml.sliced(tag + 2).startsWith(name)) {
        const QByteArrayView plain = m_xml.sliced(m_at, tag - m_at);
        qsizetype end = tag + 2 + name.size();
        while (end < m_xml.size() && isSpace(m_xml[end]))
            ++end;
        if (end < m_xml.size() && m_xml[end] == '>' && plain.size() <= m_bounds.maxTextLength && !plain.contains('&')) {
            text = textOf(plain);
            m_at = end + 1;
            return true;
        }
    }
    QList<TextPart> parts;
    if (!readText(name, parts))
        return false;
    // No text is longer in characters than the list is in bytes: a bound above that cuts nothing.
    const bool bounded = m_bounds.maxTextLength < m_xml.size();
    // A character kept takes at most three bytes of UTF-8 for each UTF-16 unit: a text of more bytes than
    // three for each character the bound keeps, and one more, is surely longer than the bound, and the rest
    // is never decoded.
    const qsizetype cap = bounded ? (m_bounds.maxTextLength + 1) * 3 : std::numeric_limits<qsizetype>::max();
    QByteArray utf8;
    for (const TextPart& part : parts) {
        if (utf8.size() >= cap)
            break;
        QByteArray bad;
        if (part.cdata)
            utf8.append(part.bytes.first(std::min(part.bytes.size(), cap - utf8.size())));
        else if (!unescape(part.bytes, utf8, cap, bad))
            return fail(QStringLiteral("an unknown character reference \"%1\"").arg(QString::fromUtf8(bad)));
    }
    text = textOf(utf8);
    if (bounded && text.size() > m_bounds.maxTextLength) {
        // A character the cut falls into is left out whole (the bytes past the cap may end inside one).
        text.truncate(m_bounds.maxTextLength);
        if (!text.isEmpty() && text.back().isHighSurrogate())
            text.chop(1);
        if (m_report)
            ++m_report->textsCut;
    }
    return true;
}

bool XmlPlistReader::readRaw(QByteArrayView name, QByteArray& raw)
{
    QList<TextPart> parts;
    if (!readText(name, parts))
        return false;
    for (const TextPart& part : parts) {
        QByteArray bad;
        if (part.cdata)
            raw.append(part.bytes);
        else if (!unescape(part.bytes, raw, std::numeric_limits<qsizetype>::max(), bad))
            return fail(QStringLiteral("an unknown character reference \"%1\"").arg(QString::fromUtf8(bad)));
    }
    return true;
}

bool XmlPlistReader::countValue()
{
    if (++m_values > m_bounds.maxValues)
        return fail(QStringLiteral("more than %L1 values").arg(m_bounds.maxValues), true);
    return true;
}

bool XmlPlistReader::addValue(QVariant value)
{
    if (m_open.empty()) {
        if (m_root)
            return fail(QStringLiteral("more than one value at the top"));
        m_root = std::move(value);
        return true;
    }
    Frame& top = m_open.back();
    if (!top.dictionary) {
        top.list.append(std::move(value));
        return true;
    }
    if (!top.hasKey)
        return fail(QStringLiteral("a value without a key"));
    top.map.insert(top.key, std::move(value));
    top.hasKey = false;
    return true;
}
