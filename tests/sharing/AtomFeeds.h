/*
 * Builds canned Atom XML replies for tests of the video service client. feed() wraps entries in a
 * feed element that declares the namespaces the entries use and, when asked, a link to a next
 * page. fullEntry() gives an entry with every element the client reads, plainEntry() one with
 * almost none, and standalone() turns an entry into a reply of its own by moving the namespace
 * declarations onto it.
 */
#pragma once

#include <QByteArray>

// Canned replies of the video service's data interface.
namespace AtomFeeds {

// An empty nextLink writes no link element, which models the last page; entries are pasted in as
// given, so they must be well-formed and may use the media, yt and gd prefixes declared here.
inline QByteArray feed(const QByteArray& entries, const QByteArray& nextLink = QByteArray())
{
    return "<?xml version='1.0' encoding='UTF-8'?>"
           "<feed xmlns='http://www.w3.org/2005/Atom' xmlns:media='http://search.yahoo.com/mrss/' "
           "xmlns:yt='http://gdata.youtube.com/schemas/2007' xmlns:gd='http://schemas.google.com/g/2005'>"
           "<title>Animations</title>" +
           (nextLink.isEmpty() ? QByteArray() : "<link rel='next' type='application/atom+xml' href='" + nextLink + "'/>") +
           entries + "</feed>";
}

// A video entry with every element a tile or the player page reads.
inline QByteArray fullEntry()
{
    // The keywords hold an empty item and padded ones, the description an escaped ampersand, and
    // there are two authors and two thumbnails, so a parser is tested on trimming, empty items,
    // entity decoding and repeated elements.
    return "<entry><id>tag:youtube.com,2008:video:Xy_12-ab</id>"
           "<published>2010-03-04T05:06:07.000Z</published><updated>2011-01-02T03:04:05.000Z</updated>"
           "<title>Bouncing ball</title>"
           "<link rel='alternate' type='text/html' href='https://www.youtube.com/watch?v=Xy_12-ab'/>"
           "<link rel='http://gdata.youtube.com/schemas/2007#video.ratings' href='https://gdata.youtube.com/feeds/api/videos/Xy_12-ab/ratings'/>"
           "<author><name>ann</name></author><author><name>bob</name></author>"
           "<gd:comments><gd:feedLink href='https://gdata.youtube.com/feeds/api/videos/Xy_12-ab/comments' countHint='3'/></gd:comments>"
           "<media:group><media:description type='plain'>A ball &amp; a wall</media:description>"
           "<media:keywords>ball, bounce,,  flip book </media:keywords>"
           "<media:thumbnail url='https://i.ytimg.com/vi/Xy_12-ab/default.jpg' yt:name='default'/>"
           "<media:thumbnail url='https://i.ytimg.com/vi/Xy_12-ab/hqdefault.jpg' yt:name='hqdefault'/>"
           "<yt:duration seconds='42'/></media:group>"
           "<gd:rating average='4.5' max='5' min='1' numRaters='10'/>"
           "<yt:statistics favoriteCount='1' viewCount='1234'/>"
           "<yt:rating numDislikes='2' numLikes='8'/></entry>";
}

// An entry without rating, keywords, statistics or links.
inline QByteArray plainEntry(const QByteArray& id = "plainid", const QByteArray& title = "Plain")
{
    // id and title are pasted without escaping, so callers pass plain text; the empty description
    // tests an element with no text.
    return "<entry><id>" + id + "</id><title>" + title + "</title>"
           "<media:group><media:description type='plain'/></media:group></entry>";
}

// An entry as a reply of its own, declaring the namespaces itself.
inline QByteArray standalone(QByteArray entry)
{
    // Every bare entry opening tag gets the declarations; the entry is taken by value, so the
    // caller's bytes are untouched.
    return entry.replace("<entry>", "<entry xmlns='http://www.w3.org/2005/Atom' xmlns:media='http://search.yahoo.com/mrss/' "
                                    "xmlns:yt='http://gdata.youtube.com/schemas/2007' "
                                    "xmlns:gd='http://schemas.google.com/g/2005'>");
}

}  // namespace AtomFeeds
