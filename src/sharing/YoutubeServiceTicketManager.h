#pragma once

#include "sharing/AtomFeed.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

// The kinds of request the video-service wrapper makes, recorded with each one.
enum YoutubeServiceType {
    YoutubeServiceTypeLogin = 1,
    YoutubeServiceTypeCreatePlaylist = 3,
    YoutubeServiceTypeAddVideoToPlaylist = 4,
    YoutubeServiceTypeOpenVideo = 5,
    YoutubeServiceTypeUserInfoEntry = 6,
    YoutubeServiceTypeThumbnail = 7,
    YoutubeServiceTypeComments = 8,
    YoutubeServiceTypeSearch = 9,
    YoutubeServiceTypePlaylists = 10,
    YoutubeServiceTypePlaylistVideos = 11,
    YoutubeServiceTypeUserUploads = 12,
    YoutubeServiceTypeAddComment = 13,
    YoutubeServiceTypeAddRating = 14,
    YoutubeServiceTypeUpload = 15,
    YoutubeServiceTypeUserInfoFeed = 16,
};

// What a request of the wrapper ends with: the service's answer, or the reason there is none.
struct YoutubeServiceError {
    // An answered request carries the service's HTTP status; these stand for the two ways of getting none.
    static constexpr int kNoConnection = -1;  // the service could not be reached (no network, refused, timed out)
    static constexpr int kNotUnderstood = -2;  // nothing usable came back, or the request could not be made

    int code = 0;  // 0 for no error
    QString message;
    bool isError() const { return code != 0; }
};

// The wrapper's table of outstanding requests: for each, the handle the request runs under, its kind, the
// object that asked and the callback that answers it. A reply looks its record up by the very handle, answers
// the callback when the asker still exists, and the record goes either way: each request is answered at most
// once. An asker destroyed before its reply is not kept alive for it (a widget cannot outlive its window);
// its reply is dropped with the record. Main thread only.
class YoutubeServiceTicketManager {
public:
    using FeedCallback = std::function<void(const AtomFeed& result, const YoutubeServiceError& error)>;
    using DataCallback = std::function<void(const QByteArray& data, const YoutubeServiceError& error)>;
    using Selector = std::variant<FeedCallback, DataCallback>;

    struct ServiceTicketRecord {
        const void* ticket = nullptr;  // compared by identity only, never followed
        int type = 0;                  // YoutubeServiceType
        QPointer<QObject> delegate;
        Selector selector;
    };

    void addMarkObject(const void* ticket, int type, QObject* delegate, Selector selector);
    // The first record of this very handle; null when there is none.
    const ServiceTicketRecord* dicWithMarkObject(const void* ticket) const;
    static int ticketTypeWithDic(const ServiceTicketRecord& record) { return record.type; }
    static QObject* delegateWithDic(const ServiceTicketRecord& record) { return record.delegate; }
    static const Selector& selectorWithDic(const ServiceTicketRecord& record) { return record.selector; }
    // Removes the first record of this very handle; nothing when there is none.
    void removeMarkObject(const void* ticket);

    // A request of the data interface and a plain download are recorded alike.
    void addServiceTicket(const void* ticket, int type, QObject* delegate, Selector selector)
    {
        addMarkObject(ticket, type, delegate, std::move(selector));
    }
    void addHttpFetcher(const void* fetcher, int type, QObject* delegate, Selector selector)
    {
        addMarkObject(fetcher, type, delegate, std::move(selector));
    }
    const ServiceTicketRecord* dicWithServiceTicket(const void* ticket) const { return dicWithMarkObject(ticket); }
    const ServiceTicketRecord* dicWithHTTPFetcher(const void* fetcher) const { return dicWithMarkObject(fetcher); }
    void removeServiceTicket(const void* ticket) { removeMarkObject(ticket); }
    void removeHTTPFetcher(const void* fetcher) { removeMarkObject(fetcher); }

    // Answers the record of `ticket` with a feed or entry (a callback taking data gets nothing) and removes
    // it. False when there was no record.
    bool deliverFeed(const void* ticket, const AtomFeed& result, const YoutubeServiceError& error);
    // Answers the record of `fetcher` with downloaded data (a feed callback gets an empty feed) and removes it.
    bool deliverData(const void* fetcher, const QByteArray& data, const YoutubeServiceError& error);

    qsizetype count() const { return m_ticketManager.size(); }

private:
    // Takes the record out of the table before its callback runs, so that a callback that starts another
    // request, or destroys the wrapper, finds the table in order.
    std::optional<ServiceTicketRecord> take(const void* ticket);

    QList<ServiceTicketRecord> m_ticketManager;
};
