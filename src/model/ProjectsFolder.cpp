#include "model/ProjectsFolder.h"

#include "platform/SafePath.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    if (m_fd < 0 || !SafePath::isSafeComponent(name) || !SafePath::isSafeComponent(file))
        return false;
    const QByteArray relative = QFile::encodeName(name + QLatin1Char('/') + file);
    struct stat entry {};
    return ::fstatat(m_fd, relative.constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(entry.st_mode);
}
