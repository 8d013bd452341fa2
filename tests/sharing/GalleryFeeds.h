/*
 * Builds canned Atom XML for the gallery's tests: a user profile, a video entry, a comment and a
 * playlist entry, each as a byte string. Arguments are spliced into the markup as they are, so
 * text holding markup characters must arrive already escaped, as the fixture's "&lt;b&gt;" does.
 * profile is wrapped by AtomFeeds::standalone into a whole reply, while video, comment and
 * playlist return bare entries that callers join and wrap with AtomFeeds::feed or
 * AtomFeeds::standalone.
 */
#pragma once

#include "AtomFeeds.h"

#include <QByteArray>
#include <QString>

// Canned gallery replies: profiles, videos with the fields the gallery sorts and filters by, playlists.
namespace GalleryFeeds {

inline QByteArray profile(const QByteArray& first, const QByteArray& last, const QByteArray& about,
                          const QByteArray& thumbnail = QByteArray())
{
    // The view and subscriber counts are fixed, and the thumbnail element is left out altogether
    // when no thumbnail address is given.
    return AtomFeeds::standalone(
        "<entry><id>tag:youtube.com,2008:user:" + first + "</id><title>" + first + "</title>"
        "<yt:firstName>" + first + "</yt:firstName><yt:lastName>" + last + "</yt:lastName>"
        "<yt:aboutMe>" + about + "</yt:aboutMe>"
        "<yt:statistics viewCount='77' subscriberCount='5'/>" +
        (thumbnail.isEmpty() ? QByteArray() : "<media:thumbnail url='" + thumbnail + "'/>") + "</entry>");
}

// A video entry; `keywords` as the service lists them, comma-separated.
// With `base` (the service's address) it links its ratings and comments there.
inline QByteArray video(const QByteArray& id, const QByteArray& title, int views,
                        const QByteArray& keywords = "peltra", const QByteArray& author = "ann",
                        const QByteArray& description = "A flip book", const QByteArray& base = QByteArray(),
                        int likes = 4)
{
    // With an empty base the entry carries no ratings or comments link; the fixture passes base()
    // only for the community clips and the author's uploads.
    const QByteArray links =
        base.isEmpty() ? QByteArray()
                       : "<link rel='http://gdata.youtube.com/schemas/2007#video.ratings' href='" + base +
                             "/feeds/api/videos/" + id + "/ratings'/><gd:comments><gd:feedLink href='" + base +
                             "/feeds/api/videos/" + id + "/comments'/></gd:comments>";
    // Publish and update times, the 65-second duration and the single dislike are the same for
    // every video, so a sort on any of those fields cannot tell these videos apart.
    return "<entry><id>tag:youtube.com,2008:video:" + id + "</id>"
           "<published>2024-01-02T03:04:05.000Z</published><updated>2024-02-03T04:05:06.000Z</updated>"
           "<title>" + title + "</title>"
           "<link rel='alternate' type='text/html' href='https://www.youtube.com/watch?v=" + id + "'/>" + links +
           "<author><name>" + author + "</name></author>"
           "<media:group><media:description type='plain'>" + description + "</media:description>"
           "<media:keywords>" + keywords + "</media:keywords><yt:duration seconds='65'/></media:group>"
           "<yt:statistics viewCount='" + QByteArray::number(views) + "'/>"
           "<yt:rating numDislikes='1' numLikes='" + QByteArray::number(likes) + "'/></entry>";
}

inline QByteArray comment(const QByteArray& author, const QByteArray& text)
{
    // The author's name doubles as the comment's id, so two comments by one author share an id.
    return "<entry><id>tag:youtube.com,2008:comment:" + author + "</id><published>2024-01-02T03:04:05.000Z</published>"
           "<content>" + text + "</content><author><name>" + author + "</name></author></entry>";
}

inline QByteArray playlist(const QByteArray& title, const QByteArray& id)
{
    return "<entry><id>tag:youtube.com,2008:playlist:" + id + "</id><title>" + title + "</title>"
           "<yt:playlistId>" + id + "</yt:playlistId></entry>";
}

}  // namespace GalleryFeeds
