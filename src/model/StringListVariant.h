#pragma once

#include <QStringList>
#include <QVariant>

#include <mutex>

// A list of strings as the user defaults keep it (a list of variants), made again only when the list has changed
// since it was last asked for. A library's thousands of names and paths go to the defaults at each save of them;
// made anew each time, they took a quit milliseconds to build, and as long again for the defaults to compare
// with what they had written, where the same value compares at once. Any thread.
class StringListVariant {
public:
    // The list as the defaults and property lists keep it, made now.
    static QVariantList variants(const QStringList& list);
    QVariant of(const QStringList& list);
    // `value` is `list` as the defaults hold it already (read from them): it is given for the list until it changes.
    void seed(const QStringList& list, const QVariant& value);

private:
    std::mutex m_mutex;
    QStringList m_list;
    QVariant m_value;
};
