#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One reply of the video service's data interface: an Atom feed, or a single entry read as a feed of one.
// Only the elements the application shows are kept; a value the reply lacks stays empty (or unset), so a
// video without ratings or keywords is told apart from one with none.
struct AtomFeed {
    struct Link {
        QString rel;
        QString type;
        QString href;
    };

    struct Entry {
        QString identifier;  // the whole <id>
        QString title;
        QString content;
        QDateTime published;
        QDateTime updated;
        QStringList authors;
        QList<Link> links;
        // media:group
        std::optional<QString> description;
        std::optional<QStringList> keywords;
        QString thumbnail;  // the high-quality thumbnail's address
        std::optional<qint64> durationSeconds;
        // yt: statistics, rating, playlist and profile elements
        std::optional<qint64> viewCount;
        std::optional<qint64> subscriberCount;
        std::optional<qint64> likes;
        std::optional<qint64> dislikes;
        QString commentsUrl;  // gd:comments/gd:feedLink
        QString playlistId;
        QString firstName;
        QString lastName;
        QString aboutMe;

        // The address of the first link with this relation; empty when there is none.
        QString linkHref(const QString& rel) const;
    };

    QString title;
    QList<Entry> entries;
    QString nextLink;  // the address of the following page, empty on the last one

    // Empty when the bytes are not an Atom feed or entry.
    static std::optional<AtomFeed> parse(const QByteArray& xml);
};
