/*
 * Classifies a project's folder and builds the sentences the user is given about folders the
 * program will not touch. stateOf is the one test behind them. A symbolic link is Linked before
 * anything else is looked at, and an existing non-folder is NotAFolder. A path with nothing there
 * is Usable, so that a new project can make it. refusal turns that state into the answer for a
 * rename, duplicate, delete or combine, and it is empty when nothing stands in the way. The other
 * functions word what a start or a duplicate reports.
 */
#include "model/ProjectFolderCheck.h"

#include "model/LayRecovery.h"
#include "model/ProjectPlistBounds.h"

#include "platform/AppPaths.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace ProjectFolderCheck {

namespace {

QString quoted(const QString& text)
{
    // Curly quotation marks around a name, as every sentence here shows names.
    return QStringLiteral("\u201c%1\u201d").arg(text);
}

QString verbOf(Change change)
{
    switch (change) {
    case Change::Rename: return QStringLiteral("renamed");
    case Change::Duplicate: return QStringLiteral("duplicated");
    case Change::Delete: return QStringLiteral("deleted");
    case Change::Combine: return QStringLiteral("combined");
    }
    return {};
}

QString linkTarget(const QString& path)
{
    // symLinkTarget is empty for a link whose target cannot be found, so the sentence says
    // "nowhere" instead of showing empty quotes.
    const QString target = QFileInfo(path).symLinkTarget();
    return target.isEmpty() ? QStringLiteral("nowhere") : quoted(target);
}

}  // namespace

State stateOf(const QString& path)
{
    const QFileInfo folder(path);
    // Checked first, since isSymLink does not follow the link: a link to a real folder is still
    // refused.
    if (folder.isSymLink())
        return State::Linked;
    if (folder.exists() && !folder.isDir())
        return State::NotAFolder;
    return State::Usable;
}

bool holdsProject(const QString& path)
{
    // Links among the files are skipped. Any one file that passes the lay-name test is enough,
    // without reading the list.
    const QStringList files = QDir(path).entryList(QDir::Files | QDir::NoSymLinks);
    if (std::any_of(files.cbegin(), files.cend(), LayRecovery::isLayFileName))
        return true;
    // Otherwise the list must both be there and read as a list; a file of that name that does not
    // parse does not make a project.
    return files.contains(QStringLiteral("Project.plist"))
        && ProjectPlistBounds::read(QDir(path).filePath(QStringLiteral("Project.plist"))).plist.has_value();
}

QString refusal(const QString& name, const QString& path, Change change)
{
    switch (stateOf(path)) {
    case State::Usable: return {};
    case State::Linked:
        return QStringLiteral("%1 cannot be %2: its folder is a link to %3, and Peltra changes projects only inside "
                              "its own data folder. Nothing was changed.")
            .arg(quoted(name), verbOf(change), linkTarget(path));
    case State::NotAFolder:
        return QStringLiteral("%1 cannot be %2: %3, where its folder should be, is not a folder. Nothing was "
                              "changed.")
            .arg(quoted(name), verbOf(change), quoted(path));
    }
    return {};
}

QString notOpened(const QString& name, const QString& path)
{
    return QStringLiteral("%1 is not in the list: its folder in Projects is a link to %2, and Peltra opens and "
                          "changes projects only inside its own data folder. Nothing of it was changed; to open "
                          "it, move the folder itself into %3 in place of the link.")
        .arg(quoted(name), linkTarget(path), quoted(AppPaths::projectsDir()));
}

QString notCopied(const QString& name, const QStringList& entries)
{
    QString sentence = QStringLiteral("The copy of %1 was made without these, which are neither files nor folders "
                                      "but pipes, sockets or devices; they stay as they are in %1:")
                           .arg(quoted(name));
    // With 13 entries and kNamedLimit 10, ten are named, and the last line reads "and 3 more".
    for (qsizetype i = 0; i < std::min(entries.size(), kNamedLimit); ++i)
        sentence += QStringLiteral("\n\u2022 ") + quoted(entries.at(i));
    if (entries.size() > kNamedLimit)
        sentence += QStringLiteral("\n\u2022 and %1 more").arg(entries.size() - kNamedLimit);
    return sentence;
}

QString leftTheList(const QString& name, const QString& path)
{
    return QStringLiteral("%1 left the list: %2, where its folder should be, is not a folder. It was left as it is.")
        .arg(quoted(name), quoted(path));
}

}  // namespace ProjectFolderCheck
