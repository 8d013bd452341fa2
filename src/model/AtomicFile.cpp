/*
 * QSaveFile throws away its temporary on any failed step, including a short write, which leaves
 * the earlier file as it was.
 */
#include "model/AtomicFile.h"

#include <QSaveFile>

bool AtomicFile::write(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return false;
    return file.commit();
}
