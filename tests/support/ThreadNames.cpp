/*
 * Counts the entries of /proc/self/task whose comm file, without its trailing newline, equals
 * name; a thread that ends during the scan fails its open and is not counted.
 */
#include "support/ThreadNames.h"

#include <QDir>
#include <QFile>

int threadsNamed(const QByteArray& name)
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    int named = 0;
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task) + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name)
            ++named;
    }
    return named;
}
