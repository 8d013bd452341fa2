#pragma once

#include "LXSystem-sdk/LXQueueFile.h"
#include "LXSystem-sdk/LXServiceManager.h"

#include <QVariantList>

#include <optional>

struct LXReply;

// Counts named events and times them, one entry per name in the queue file, uploaded at the next launch as
// the product's trigger histories. A timed event also keeps the longest duration seen for its name.
class LXCustomEvent : public LXServiceManager {
    Q_OBJECT
public:
    static constexpr const char* kQueueFileName = "CustomEvent.plist";
    // Entries the queue keeps, the one of the oldest name going first. Occurrences of a name fold into its
    // entry, so only new names add one: a host counts a handful of events, and 100 names leave room for all
    // of them while names made up at run time (a fault of the host) cannot grow the file for ever.
    static constexpr qsizetype kMaxQueuedEntries = 100;
    // An entry is a name and a few counts; another program's entry larger than this is left out.
    static constexpr qint64 kMaxEntryBytes = 4096;

    static LXCustomEvent& sharedManager();

    explicit LXCustomEvent(QObject* parent = nullptr);

    // Counts one occurrence of `name`.
    void event(const QString& name);
    // Starts the one timer shared by all names (the name is not used); a second begin restarts it.
    void beginEvent(const QString& name);
    // Counts a timed occurrence of `name`, measured from the last begin. Without a begin since the last
    // accepted upload the occurrence is counted with no length.
    void endEvent(const QString& name);
    void pushEvents();
    // The same with the queue's entries read already.
    void pushEvents(const QVariantList& queued);
    const LXQueueFile& queue() const { return m_queue; }

private:
    void addOccurrence(const QString& name, const QString& type, std::optional<double> seconds);
    void requestFinished(const LXReply& reply, const QVariantList& sent);

    LXQueueFile m_queue;
    QVariantList m_requestEventArray;
    std::optional<double> m_eventBeginTime;  // monotonic seconds
};
