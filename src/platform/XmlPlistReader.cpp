#include "platform/XmlPlistReader.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <locale.h>
#include <stdlib.h>

#include <bit>
#include <cstdio>
#include <limits>

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

locale_t cLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

// A sign of its own, then whatever strtoull takes in base 0; a value beyond the signed range keeps its bits.
qint64 integerOf(const QByteArray& raw)
{
    const char* text = raw.constData();
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    const unsigned long long value = std::strtoull(text, nullptr, 0);
    return std::bit_cast<qint64>(quint64(negative ? 0 - value : value));
}

std::optional<QDateTime> dateOf(const QByteArray& raw)
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int used = -1;
    const QByteArray text = raw.trimmed();
    if (std::sscanf(text.constData(), "%d-%d-%dT%d:%d:%dZ%n", &year, &month, &day, &hour, &minute, &second, &used) != 6
        || used != text.size())
        return std::nullopt;
    const QDateTime date(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
    if (!date.isValid() || year < 1 || year > 9999)
        return std::nullopt;
    return date;
}

void appendUtf8(QByteArray& out, char32_t code)
{
    // Surrogates stand for no character on their own.
    if (code >= 0xD800 && code <= 0xDFFF)
        code = 0xFFFD;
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

// "#65" or "#x41": the character, or empty for anything else (libplist's bounds: at most eight characters
// after the '&', nothing beyond U+10FFFF, no NUL).
std::optional<char32_t> numericReference(QByteArrayView name)
{
    if (name.size() < 2 || name.size() > 8)
        return std::nullopt;
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const QByteArrayView digits = name.sliced(hex ? 2 : 1);
    if (digits.isEmpty())
        return std::nullopt;
    char32_t code = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return std::nullopt;
        code = code * (hex ? 16 : 10) + char32_t(digit);
        if (code > 0x10FFFF)
            return std::nullopt;
    }
    if (code == 0)
        return std::nullopt;
    return code;
}

// Resolves the character references of `raw` into `out`; the reference that cannot be resolved, else empty.
std::optional<QByteArray> unescape(QByteArrayView raw, QByteArray& out)
{
    for (qsizetype at = 0; at < raw.size();) {
        const qsizetype amp = raw.indexOf('&', at);
        if (amp < 0) {
            out.append(raw.sliced(at));
            break;
        }
        out.append(raw.sliced(at, amp - at));
        const qsizetype semicolon = raw.indexOf(';', amp + 1);
        if (semicolon < 0)
            return raw.sliced(amp, std::min<qsizetype>(raw.size() - amp, 12)).toByteArray();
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
        } else if (const std::optional<char32_t> code = name.startsWith('#') ? numericReference(name) : std::nullopt) {
            appendUtf8(out, *code);
        } else {
            return raw.sliced(amp, std::min<qsizetype>(semicolon + 1 - amp, 12)).toByteArray();
        }
        at = semicolon + 1;
    }
    return std::nullopt;
}

}  // namespace

std::optional<QVariant> XmlPlistReader::read(QByteArrayView xml, PropertyList::Report* report)
{
    m_report = report;
    m_xml = xml;
    m_at = xml.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    bool ok = true;
    while (ok && !m_done) {
        skipWhitespace();
        if (atEnd())
            break;
        ok = m_xml[m_at] == '<' ? readMarkup() : fail(QStringLiteral("text outside an element"));
    }
    if (ok && !m_root)
        ok = fail(m_open.empty() ? QStringLiteral("no value") : QStringLiteral("ends before its containers close"));
    if (!ok)
        return std::nullopt;
    return m_root;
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
        if (m_wrapperOpen || !m_open.empty())
            return fail(QStringLiteral("a plist element inside another"));
        if (empty)
            return fail(QStringLiteral("an empty plist element"));
        m_wrapperOpen = true;
        return true;
    }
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
    if (name == "key" || name == "string") {
        QString text;
        if (!countValue() || (!empty && !readString(name, text)))
            return false;
        // A key where the dictionary waits for a value is a string, as libplist reads it.
        if (name == "key" && !m_open.empty() && m_open.back().dictionary && !m_open.back().hasKey) {
            m_open.back().key = std::move(text);
            m_open.back().hasKey = true;
            return true;
        }
        return addValue(text);
    }
    if (name == "true" || name == "false") {
        QList<TextPart> ignored;
        return countValue() && (empty || readText(name, ignored)) && addValue(name == "true");
    }
    const bool integer = name == "integer";
    const bool real = name == "real";
    const bool date = name == "date";
    const bool data = name == "data";
    if (!integer && !real && !date && !data)
        return fail(QStringLiteral("an unexpected <%1> element").arg(QString::fromUtf8(name.first(std::min<qsizetype>(name.size(), 32)))));
    QByteArray raw;
    if (!countValue() || (!empty && !readRaw(name, raw)))
        return false;
    if (integer)
        return addValue(integerOf(raw));
    if (real)
        return addValue(strtod_l(raw.constData(), nullptr, cLocale()));
    if (data)
        return addValue(QByteArray::fromBase64(raw));
    if (const std::optional<QDateTime> value = dateOf(raw))
        return addValue(*value);
    return fail(QStringLiteral("a damaged date"));
}

bool XmlPlistReader::closeElement(QByteArrayView name)
{
    if (name == "plist") {
        if (!m_wrapperOpen || !m_open.empty())
            return fail(QStringLiteral("a </plist> out of place"));
        return fail(QStringLiteral("an empty plist element"));
    }
    const bool dictionary = name == "dict";
    if ((!dictionary && name != "array") || m_open.empty() || m_open.back().dictionary != dictionary)
        return fail(QStringLiteral("a closing tag that opens nothing"));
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
            text = QString::fromUtf8(plain);
            m_at = end + 1;
            return true;
        }
    }
    QList<TextPart> parts;
    if (!readText(name, parts))
        return false;
    // No text is longer in characters than the list is in bytes: a bound above that cuts nothing.
    const bool bounded = m_bounds.maxTextLength < m_xml.size();
    // A character kept takes at most three bytes of UTF-8, and a reference at most ten bytes for one; a few
    // bytes more than that make a text surely longer than the bound, and the rest is never decoded.
    const qsizetype cap = bounded ? (m_bounds.maxTextLength + 1) * 3 : std::numeric_limits<qsizetype>::max();
    QByteArray utf8;
    bool cut = false;
    for (const TextPart& part : parts) {
        QByteArrayView bytes = part.bytes;
        if (bounded) {
            const qsizetype room = cap - utf8.size();
            if (room <= 0) {
                cut = true;
                break;
            }
            const qsizetype rawRoom = part.cdata ? room : (room + 2) * 10;
            if (bytes.size() > rawRoom) {
                bytes = bytes.first(rawRoom);
                cut = true;
                // A reference cut through is left out whole.
                if (const qsizetype amp = bytes.lastIndexOf('&'); !part.cdata && amp >= 0 && bytes.indexOf(';', amp) < 0)
                    bytes = bytes.first(amp);
            }
        }
        if (part.cdata) {
            utf8.append(bytes);
        } else if (const std::optional<QByteArray> bad = unescape(bytes, utf8)) {
            return fail(QStringLiteral("an unknown character reference \"%1\"").arg(QString::fromUtf8(*bad)));
        }
    }
    text = QString::fromUtf8(utf8);
    if (bounded && text.size() > m_bounds.maxTextLength) {
        text.truncate(m_bounds.maxTextLength);
        if (!text.isEmpty() && text.back().isHighSurrogate())
            text.chop(1);
        cut = true;
    }
    if (cut && m_report)
        ++m_report->textsCut;
    return true;
}

bool XmlPlistReader::readRaw(QByteArrayView name, QByteArray& raw)
{
    QList<TextPart> parts;
    if (!readText(name, parts))
        return false;
    for (const TextPart& part : parts)
        raw.append(part.bytes);
    qsizetype start = 0;
    while (start < raw.size() && isSpace(raw[start]))
        ++start;
    raw.remove(0, start);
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
        m_root = std::move(value);
        m_done = true;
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
