#include "platform/SafePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <cerrno>

namespace {

// The absolute, cleaned form of `path` with symbolic links resolved as far as the path exists. Empty when
// a dangling link stands where the path goes on: writing through it would land wherever it points.
QString resolved(const QString& path)
{
    if (path.isEmpty() || path.contains(QChar(u'\0')))
        return {};
    QString existing = QFileInfo(path).absoluteFilePath();
    QStringList missing;
    while (!QFileInfo::exists(existing)) {
        const QFileInfo info(existing);
        if (info.isSymLink())
            return {};
        missing.prepend(info.fileName());
        existing = info.path();
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    if (canonical.isEmpty() || missing.isEmpty())
        return canonical;
    return QDir(canonical).filePath(missing.join(QLatin1Char('/')));
}

bool strictlyInside(const QString& resolvedRoot, const QString& resolvedPath)
{
    if (resolvedRoot.isEmpty() || resolvedPath.isEmpty())
        return false;
    const QString prefix = resolvedRoot.endsWith(QLatin1Char('/')) ? resolvedRoot : resolvedRoot + QLatin1Char('/');
    return resolvedPath.size() > prefix.size() && resolvedPath.startsWith(prefix);
}

// An absolute path without "." or ".." steps to a folder that exists: resolving it cannot fail or lead
// elsewhere than the folder the system finds there.
bool isPlainFolder(const QString& path)
{
    struct stat entry {};
    return QDir::isAbsolutePath(path) && QDir::cleanPath(path) == path
        && ::stat(QFile::encodeName(path).constData(), &entry) == 0 && S_ISDIR(entry.st_mode);
}

}  // namespace

bool SafePath::isSafeComponent(const QString& name)
{
    // The length limit is the file system's, which counts encoded bytes rather than characters.
    return !name.isEmpty() && !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('/'))
        && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(u'\0'))
        && QFile::encodeName(name).size() <= kMaxComponentLength;
}

QStringList SafePath::safeComponents(const QStringList& names, const char* listName)
{
    QStringList usable;
    for (const QString& name : names) {
        if (isSafeComponent(name))
            usable.append(name);
        else
            qWarning("%s: ignoring the unusable name \"%s\"", listName, qUtf8Printable(name));
    }
    return usable;
}

std::optional<QString> SafePath::childPath(const QString& root, const QString& name)
{
    if (!isSafeComponent(name) || root.isEmpty())
        return std::nullopt;
    QString path = QDir(root).filePath(name);
    // An entry there that is no link cannot lead out of the root, whatever the root's own path is: only
    // links and names not there yet need the path resolved (a project's open resolves several hundred).
    struct stat entry {};
    if (::lstat(QFile::encodeName(path).constData(), &entry) == 0) {
        if (!S_ISLNK(entry.st_mode))
            return path;
    } else if (errno == ENOENT && isPlainFolder(root)) {
        // Nor can a name not there yet in a folder that is there (a new page's files): resolving would
        // only find the folder's own path again.
        return path;
    }
    if (!isInside(root, path))
        return std::nullopt;
    return path;
}

bool SafePath::isInside(const QString& root, const QString& path)
{
    return strictlyInside(resolved(root), resolved(path));
}

bool SafePath::removeRecursively(const QString& root, const QString& path)
{
    // The entry itself is judged by where it sits, not where it points: a link inside the root is removed
    // as a link, and the target it names is never entered. Only its parent folders are resolved.
    if (path.isEmpty())
        return false;
    const QFileInfo given(QFileInfo(path).absoluteFilePath());
    const QString parent = resolved(given.path());
    if (parent.isEmpty() || given.fileName().isEmpty())
        return false;
    const QString target = QDir(parent).filePath(given.fileName());
    if (!strictlyInside(resolved(root), target))
        return false;
    const QFileInfo entry(target);
    if (entry.isDir() && !entry.isSymLink())
        return QDir(target).removeRecursively();  // never follows the links it meets inside
    return !(entry.exists() || entry.isSymLink()) || QFile::remove(target);
}

bool SafePath::makeOwnerOnly(const QString& path)
{
    constexpr QFile::Permissions kOwner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    constexpr QFile::Permissions kAnyone = kOwner | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                           QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    return (QFileInfo(path).permissions() & kAnyone) == kOwner || QFile::setPermissions(path, kOwner);
}
