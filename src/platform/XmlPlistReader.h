#pragma once

#include "platform/PropertyList.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

// The XML form of a property list, read in one pass over its bytes into QVariants, holding the list to its
// bounds as it goes: a list that passes a bound is refused there, before it is built any further, and a text
// longer than the bound for texts is read cut, only as far as it is kept. libplist's reader searched every
// dictionary's keys one by one for each key it added (two million keys took minutes), and built a tree of its
// own that was then copied whole.
//
// It reads what libplist reads, as libplist reads it: the "plist" wrapper, comments, processing instructions
// and a DOCTYPE anywhere between elements; comments and CDATA sections inside texts; the five named and the
// numeric character references in keys and strings; integers as strtoull reads them (hexadecimal and octal
// included, beyond the signed range wrapping), reals as strtod reads them in the C locale, Base64 data with any
// white space, and a "key" where a dictionary expects no key as a string. Anything after the top value is
// left unread. Dates must have the "YYYY-MM-DDTHH:MM:SSZ" form, which libplist read as some other date.
class XmlPlistReader {
public:
    explicit XmlPlistReader(const PropertyList::Bounds& bounds) : m_bounds(bounds) {}

    std::optional<QVariant> read(QByteArrayView xml, PropertyList::Report* report);

private:
    // An open container: a dictionary gathers its entries under the key read last.
    struct Frame {
        bool dictionary = false;
        QVariantMap map;
        QVariantList list;
        QString key;
        bool hasKey = false;
    };

    bool fail(const QString& error, bool beyondBounds = false);
    bool atEnd() const { return m_at >= m_xml.size(); }
    void skipWhitespace();
    bool startsWith(QByteArrayView text) const;
    // Past the next `marker`; false when the list ends first.
    bool skipPast(QByteArrayView marker);
    bool skipDoctype();
    // One markup construct at m_at ('<'); false on a fault.
    bool readMarkup();
    bool openElement(QByteArrayView name, bool empty);
    bool closeElement(QByteArrayView name);
    // The raw text of an element up to its closing tag, comments left out and CDATA sections marked as such;
    // m_at ends past the closing tag.
    struct TextPart {
        QByteArrayView bytes;
        bool cdata = false;
    };
    bool readText(QByteArrayView name, QList<TextPart>& parts);
    // Keys and strings: character references resolved, at most maxTextLength characters kept.
    bool readString(QByteArrayView name, QString& text);
    // The raw text of a number, a date or data, leading white space left out, no references resolved.
    bool readRaw(QByteArrayView name, QByteArray& raw);
    bool countValue();
    bool addValue(QVariant value);

    PropertyList::Bounds m_bounds;
    PropertyList::Report* m_report = nullptr;
    QByteArrayView m_xml;
    qsizetype m_at = 0;
    qint64 m_values = 0;
    bool m_wrapperOpen = false;
    bool m_done = false;
    std::optional<QVariant> m_root;
    std::vector<Frame> m_open;
};
