/*
 * Turns the bytes of an Atom reply into an AtomFeed with QXmlStreamReader in one forward pass.
 * read() takes the first start element, which must be in the Atom namespace and be named feed or
 * entry; a lone entry becomes a feed of one. readFeed, readEntry, readAuthor and readMediaGroup
 * each loop over the child elements of the element just opened. They fill the fields they
 * recognise and skip the rest with skipCurrentElement, so every branch must leave the reader at
 * the end of the element it handled, or the next loop would read that element's children as
 * siblings.
 */
#include "sharing/AtomFeed.h"

#include <QXmlStreamReader>

namespace {

// Elements are matched by these namespace URIs and their local names, not by prefix, so a document
// may bind any prefix; an element with a known name in another namespace is skipped.
const QString kAtom = QStringLiteral("http://www.w3.org/2005/Atom");
const QString kMedia = QStringLiteral("http://search.yahoo.com/mrss/");
const QString kYt = QStringLiteral("http://gdata.youtube.com/schemas/2007");
const QString kGd = QStringLiteral("http://schemas.google.com/g/2005");

// Unset when the attribute is missing or is not a decimal whole number within qint64: "12.5" or an
// empty value gives nullopt, while "007" gives 7.
std::optional<qint64> number(const QXmlStreamAttributes& attributes, const QString& name)
{
    bool ok = false;
    const qint64 value = attributes.value(name).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// readElementText keeps surrounding white space, so it is trimmed first; any text that is not ISO
// 8601 gives an invalid QDateTime rather than a failure.
QDateTime date(const QString& text)
{
    return QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
}

class Reader {
public:
    explicit Reader(const QByteArray& xml)
        : m_xml(xml)
    {
    }

    std::optional<AtomFeed> read()
    {
        // On empty or non-XML input, readNextStartElement returns false here, and the result is
        // empty.
        if (!m_xml.readNextStartElement() || m_xml.namespaceUri() != kAtom)
            return std::nullopt;
        AtomFeed feed;
        // Only the document up to the close of this top element is read; anything after it is
        // never parsed or checked.
        if (m_xml.name() == QLatin1String("entry")) {
            feed.entries.append(readEntry());
        } else if (m_xml.name() == QLatin1String("feed")) {
            readFeed(feed);
        } else {
            return std::nullopt;
        }
        // Malformed or truncated XML ends every child loop early with an error set, and the partly
        // filled feed is dropped, not returned.
        if (m_xml.hasError())
            return std::nullopt;
        return feed;
    }

private:
    bool is(const QString& ns, const char* name) const
    {
        return m_xml.namespaceUri() == ns && m_xml.name() == QLatin1String(name);
    }

    // With IncludeChildElements, markup nested in a text element is flattened to its plain text
    // instead of raising an error; the reader ends on the element's closing tag.
    QString text() { return m_xml.readElementText(QXmlStreamReader::IncludeChildElements); }

    void readFeed(AtomFeed& feed)
    {
        while (m_xml.readNextStartElement()) {
            // Entries are appended in document order; a second title, or a later "next" link,
            // overwrites the one before.
            if (is(kAtom, "entry")) {
                feed.entries.append(readEntry());
            } else if (is(kAtom, "title")) {
                feed.title = text();
            } else if (is(kAtom, "link")) {
                if (m_xml.attributes().value(QStringLiteral("rel")) == QLatin1String("next"))
                    feed.nextLink = m_xml.attributes().value(QStringLiteral("href")).toString();
                // A link is read from its attributes alone, but its end must still be consumed
                // before the loop moves on.
                m_xml.skipCurrentElement();
            } else {
                m_xml.skipCurrentElement();
            }
        }
    }

    AtomFeed::Entry readEntry()
    {
        AtomFeed::Entry entry;
        while (m_xml.readNextStartElement()) {
            // Taken before any branch runs, because text() and skipCurrentElement move the reader
            // past the element.
            const QXmlStreamAttributes attributes = m_xml.attributes();
            if (is(kAtom, "id")) {
                // Assigned unconditionally, so an id that follows a media group replaces the
                // group's videoid, while one that precedes it is kept (see the videoid branch).
                entry.identifier = text().trimmed();
            } else if (is(kAtom, "title")) {
                entry.title = text();
            } else if (is(kAtom, "content")) {
                entry.content = text();
            } else if (is(kAtom, "published")) {
                entry.published = date(text());
            } else if (is(kAtom, "updated")) {
                entry.updated = date(text());
            } else if (is(kAtom, "author")) {
                // Names accumulate, so several author elements give several names.
                readAuthor(entry);
            } else if (is(kAtom, "link")) {
                entry.links.append({attributes.value(QStringLiteral("rel")).toString(),
                                    attributes.value(QStringLiteral("type")).toString(),
                                    attributes.value(QStringLiteral("href")).toString()});
                m_xml.skipCurrentElement();
            } else if (is(kMedia, "group")) {
                readMediaGroup(entry);
            } else if (is(kYt, "statistics")) {
                // Assigning replaces an earlier value even with nullopt, so a statistics element
                // that lacks an attribute clears it.
                entry.viewCount = number(attributes, QStringLiteral("viewCount"));
                entry.subscriberCount = number(attributes, QStringLiteral("subscriberCount"));
                m_xml.skipCurrentElement();
            } else if (is(kYt, "rating")) {
                entry.likes = number(attributes, QStringLiteral("numLikes"));
                entry.dislikes = number(attributes, QStringLiteral("numDislikes"));
                m_xml.skipCurrentElement();
            } else if (is(kGd, "comments")) {
                // Each feedLink found overwrites the address, so the last one wins; every child,
                // feedLink included, is skipped to its end. The loop then stops at comments' own
                // end tag, keeping the outer loop in step.
                while (m_xml.readNextStartElement()) {
                    if (is(kGd, "feedLink"))
                        entry.commentsUrl = m_xml.attributes().value(QStringLiteral("href")).toString();
                    m_xml.skipCurrentElement();
                }
            } else if (is(kYt, "playlistId")) {
                entry.playlistId = text().trimmed();
            } else if (is(kYt, "firstName")) {
                entry.firstName = text();
            } else if (is(kYt, "lastName")) {
                entry.lastName = text();
            } else if (is(kYt, "aboutMe")) {
                entry.aboutMe = text();
            } else if (is(kMedia, "thumbnail")) {
                // A profile carries its picture outside any media group.
                entry.thumbnail = attributes.value(QStringLiteral("url")).toString();
                m_xml.skipCurrentElement();
            } else {
                m_xml.skipCurrentElement();
            }
        }
        return entry;
    }

    void readAuthor(AtomFeed::Entry& entry)
    {
        while (m_xml.readNextStartElement()) {
            if (is(kAtom, "name"))
                entry.authors.append(text());
            else
                m_xml.skipCurrentElement();
        }
    }

    void readMediaGroup(AtomFeed::Entry& entry)
    {
        while (m_xml.readNextStartElement()) {
            const QXmlStreamAttributes attributes = m_xml.attributes();
            if (is(kMedia, "description")) {
                entry.description = text();
            } else if (is(kMedia, "keywords")) {
                QStringList keywords;
                // Parts that are blank after trimming are dropped as well: "a, ,b," gives ["a",
                // "b"]. The list is set even when nothing survives, so an empty keywords element
                // differs from a missing one.
                for (const QString& keyword : text().split(u',', Qt::SkipEmptyParts)) {
                    if (!keyword.trimmed().isEmpty())
                        keywords.append(keyword.trimmed());
                }
                entry.keywords = keywords;
            } else if (is(kMedia, "thumbnail")) {
                // Only the thumbnail whose name attribute, in the kYt namespace, is "hqdefault" is
                // kept; without one, the field stays as it was.
                if (attributes.value(kYt, QStringLiteral("name")) == QLatin1String("hqdefault"))
                    entry.thumbnail = attributes.value(QStringLiteral("url")).toString();
                m_xml.skipCurrentElement();
            } else if (is(kYt, "duration")) {
                entry.durationSeconds = number(attributes, QStringLiteral("seconds"));
                m_xml.skipCurrentElement();
            } else if (is(kYt, "videoid") && entry.identifier.isEmpty()) {
                entry.identifier = text().trimmed();
            } else {
                m_xml.skipCurrentElement();
            }
        }
    }

    QXmlStreamReader m_xml;
};

}  // namespace

QString AtomFeed::Entry::linkHref(const QString& rel) const
{
    // Document order decides which link is first; an empty result cannot be told apart from a
    // matching link with an empty href.
    for (const Link& link : links) {
        if (link.rel == rel)
            return link.href;
    }
    return {};
}

std::optional<AtomFeed> AtomFeed::parse(const QByteArray& xml)
{
    return Reader(xml).read();
}
