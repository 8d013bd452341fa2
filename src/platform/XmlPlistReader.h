#pragma once

#include "platform/PropertyList.h"

#include <QByteArray>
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
// It reads what the reference readers (Python's plistlib over expat, and libplist) read, to the same values,
// and refuses what they refuse, with the reason: the document in UTF-8, UTF-16 or ISO-8859-1 (as its byte order
// mark or declaration says), line ends as XML reads them (CR LF and a lone CR are LF; "&#13;" is a CR), the
// five named and every numeric character reference in every text (leading zeros included), comments and CDATA
// sections inside texts, and a leading U+FEFF of a text kept as a character. Integers are decimal or "0x"
// hexadecimal within the signed or the unsigned 64-bit range, reals and dates in the forms plistlib takes,
// data in Base64 as plistlib decodes it. A key stands only where a dictionary waits for one, and the list holds
// one value. Where the two readers differ, or where plistlib reads what this program cannot keep, it keeps to
// one rule, written beside each; in short:
// - control characters other than NUL read as they stand, raw or referenced, as libplist reads them (expat
//   refuses them): the writer writes them raw, as libplist does, and must read its own lists back. A NUL is
//   refused: no XML list can hold one;
// - a list need not start with "<?xml" or "<plist": a DOCTYPE, comments and white space may come first, and the
//   "plist" wrapper may be left out, as libplist reads it (plistlib refuses such a file as no list);
// - an element this reader does not know is refused rather than skipped (plistlib skips it and its text,
//   which loses a value without a word), and so is a tag inside a text (plistlib keeps the inner text only);
// - integers and reals take no "_" between digits and no digits of other scripts, which plistlib takes from
//   Python's number syntax; a date may have white space around it (libplist takes it; plistlib refuses it
//   before the date) and nothing else after its "Z" (plistlib reads a date followed by anything);
// - the only encodings read are those above and US-ASCII (plistlib reads other one-byte encodings through
//   Python's codecs); a byte order mark and a declaration that disagree are refused (expat follows the
//   declaration).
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
    // The document as UTF-8 with LF line ends, in m_xml; false, reported, when it cannot be.
    bool decode(QByteArrayView xml);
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
    // The text of a number, a date or data, its character references resolved.
    bool readRaw(QByteArrayView name, QByteArray& raw);
    bool readValue(QByteArrayView name, bool empty);
    bool countValue();
    bool addValue(QVariant value);

    PropertyList::Bounds m_bounds;
    PropertyList::Report* m_report = nullptr;
    QByteArray m_decoded;  // the document, when it had to be changed to be read
    QByteArrayView m_xml;
    qsizetype m_at = 0;
    qint64 m_values = 0;
    bool m_wrapperOpen = false;
    bool m_wrapperClosed = false;
    std::optional<QVariant> m_root;
    std::vector<Frame> m_open;
};
