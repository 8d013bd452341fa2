/*
 * Keeps the wrapper's outstanding requests in a list searched linearly by handle identity, so a
 * lookup or removal always reaches the first record of a handle. Both delivery paths take the
 * record out before calling back and report whether one was found. A feed delivered to a data
 * callback arrives as an empty byte array, and data delivered to a feed callback as an empty feed,
 * each with the given error. A record whose asker is gone is removed without a call, yet still
 * counts as found.
 */
#include "sharing/YoutubeServiceTicketManager.h"

#include <algorithm>

void YoutubeServiceTicketManager::addMarkObject(const void* ticket, int type, QObject* delegate, Selector selector)
{
    // Duplicates are not checked: a second record under the same handle goes after the first and
    // stays hidden until the first is removed.
    m_ticketManager.append({ticket, type, delegate, std::move(selector)});
}

const YoutubeServiceTicketManager::ServiceTicketRecord*
YoutubeServiceTicketManager::dicWithMarkObject(const void* ticket) const
{
    const auto it = std::find_if(m_ticketManager.cbegin(), m_ticketManager.cend(),
                                 [ticket](const ServiceTicketRecord& record) { return record.ticket == ticket; });
    return it == m_ticketManager.cend() ? nullptr : &*it;
}

void YoutubeServiceTicketManager::removeMarkObject(const void* ticket)
{
    take(ticket);
}

std::optional<YoutubeServiceTicketManager::ServiceTicketRecord> YoutubeServiceTicketManager::take(const void* ticket)
{
    const auto it = std::find_if(m_ticketManager.begin(), m_ticketManager.end(),
                                 [ticket](const ServiceTicketRecord& record) { return record.ticket == ticket; });
    if (it == m_ticketManager.end())
        return std::nullopt;
    // Moved out before the erase, which invalidates the iterator, so the record lives on as the
    // returned value.
    ServiceTicketRecord record = std::move(*it);
    m_ticketManager.erase(it);
    return record;
}

bool YoutubeServiceTicketManager::deliverFeed(const void* ticket, const AtomFeed& result,
                                              const YoutubeServiceError& error)
{
    // No record means the request was already answered or never recorded; false tells the caller
    // nothing was delivered.
    const std::optional<ServiceTicketRecord> record = take(ticket);
    if (!record)
        return false;
    // A destroyed asker leaves the QPointer null: the reply is dropped, but true is returned
    // because the record existed and is now gone.
    if (!record->delegate)
        return true;
    // An empty std::function in the matching alternative is skipped, not called.
    if (const auto* callback = std::get_if<FeedCallback>(&record->selector); callback && *callback)
        (*callback)(result, error);
    else if (const auto* data = std::get_if<DataCallback>(&record->selector); data && *data)
        (*data)({}, error);
    return true;
}

bool YoutubeServiceTicketManager::deliverData(const void* fetcher, const QByteArray& data,
                                              const YoutubeServiceError& error)
{
    const std::optional<ServiceTicketRecord> record = take(fetcher);
    if (!record)
        return false;
    if (!record->delegate)
        return true;
    if (const auto* callback = std::get_if<DataCallback>(&record->selector); callback && *callback)
        (*callback)(data, error);
    else if (const auto* feed = std::get_if<FeedCallback>(&record->selector); feed && *feed)
        (*feed)({}, error);
    return true;
}
