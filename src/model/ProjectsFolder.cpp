/*
 * Keeps a descriptor on the Projects folder and checks, relative to it, whether a project's folder
 * holds a given regular file. lookAhead answers that for many names at once and caches the answers
 * for one file name, which holdsFile then serves.
 */
#include "model/ProjectsFolder.h"

#include "platform/SafePath.h"

#include <QFile>
#include <QtConcurrent/QtConcurrentMap>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

ProjectsFolder::ProjectsFolder(const QString& path)
    : m_fd(::open(QFile::encodeName(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC))
{
}

ProjectsFolder::~ProjectsFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool ProjectsFolder::holdsFile(const QString& name, const QString& file) const
{
    // A cache filled for another file, or one without this name, falls through to a fresh look.
    if (file == m_lookedFile) {
        if (const auto found = m_looked.constFind(name); found != m_looked.cend())
            return *found;
    }
    return look(name, file);
}

void ProjectsFolder::lookAhead(const QStringList& names, const QString& file)
{
    struct Look {
        QString name;
        bool held = false;
    };
    std::vector<Look> looks;
    looks.reserve(static_cast<size_t>(names.size()));
    for (const QString& name : names)
        looks.push_back({name});
    // Each worker writes only its own element and look reads only m_fd, so the workers share
    // nothing they change.
    QtConcurrent::blockingMap(looks, [this, &file](Look& one) { one.held = look(one.name, file); });
    m_lookedFile = file;
    m_looked.clear();
    m_looked.reserve(names.size());
    for (const Look& one : looks)
        m_looked.insert(one.name, one.held);
}

bool ProjectsFolder::look(const QString& name, const QString& file) const
{
    if (m_fd < 0 || !SafePath::isSafeComponent(name) || !SafePath::isSafeComponent(file))
        return false;
    const QByteArray relative = QFile::encodeName(name + QLatin1Char('/') + file);
    struct stat entry {};
    return ::fstatat(m_fd, relative.constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(entry.st_mode);
}
