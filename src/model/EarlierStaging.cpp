/*
 * Recognises staging folders left by earlier versions by requiring both a name pattern and
 * contents limited to what those versions wrote. holdsOnly does the shared work: it checks the
 * name and folder kind, then lists the entries and stops at the first one the caller's predicate
 * rejects. Names end in six letters or digits. A folder with no entries passes every check that
 * its name passes.
 */
#include "model/EarlierStaging.h"

#include "model/LayRecovery.h"
#include "model/ProjectFileNames.h"

#include "platform/RegularFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace {

using Kind = RegularFile::Kind;

const QRegularExpression& projectChangeForm()
{
    static const QRegularExpression form(QStringLiteral("^\\.(duplicate|delete)-[A-Za-z0-9]{6}$"));
    return form;
}

// Whether a folder (not a link to one) of that name form holds only what `accept` takes, given each entry's
// path below it and its kind; the entries of a folder taken are looked at too when `deep`. Nothing is
// followed and nothing is opened.
bool holdsOnly(const QString& path, const QRegularExpression& form, bool deep,
               const std::function<bool(const QString& relative, Kind kind)>& accept)
{
    if (!form.match(QFileInfo(path).fileName()).hasMatch() || RegularFile::kindOf(path) != Kind::Folder)
        return false;
    const QDir root(path);
    // Hidden and System entries are listed too; without them, a dotfile or special entry would go
    // unseen and the folder would pass as holding only accepted entries.
    QDirIterator walk(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      deep ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (walk.hasNext()) {
        const QString entry = walk.next();
        // Entries are judged by their path relative to the folder, such as "unpacked" or
        // "x/y.png".
        if (!accept(root.relativeFilePath(entry), RegularFile::kindOf(entry)))
            return false;
    }
    return true;
}

}  // namespace

bool EarlierStaging::isUnpacking(const QString& path)
{
    static const QRegularExpression form(QStringLiteral("^\\..+-unpack-[A-Za-z0-9]{6}$"));
    // The check is shallow, so only the top level is examined, and whatever lies inside "unpacked"
    // is not.
    return holdsOnly(path, form, false, [](const QString& relative, Kind kind) {
        return relative == QLatin1String("unpacked") && kind == Kind::Folder;
    });
}

bool EarlierStaging::isProjectChangeName(const QString& name)
{
    return projectChangeForm().match(name).hasMatch();
}

bool EarlierStaging::isProjectChange(const QString& path)
{
    // Any subfolder, link or unnamed file rejects the folder.
    return holdsOnly(path, projectChangeForm(), false, [](const QString& name, Kind kind) {
        return kind == Kind::Regular
            && (ProjectFileNames::isProgramFile(name) || LayRecovery::isLayFileName(name)
                || LayRecovery::isPageImageFileName(name));
    });
}

bool EarlierStaging::isInstalling(const QString& path, const QString& destination, const QSet<QString>& files)
{
    // The destination is escaped, so for "a.b" the pattern requires "^\.a\.b\.install-" and its
    // dots match only literal dots.
    const QRegularExpression form(
        QStringLiteral("^\\.%1\\.install-[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(destination)));
    return holdsOnly(path, form, true, [&files](const QString& relative, Kind kind) {
        if (kind == Kind::Regular)
            return files.contains(relative);
        // The slash keeps folder "x" from being taken for a file "xy/z". With files {"x/y.png"},
        // folder "x" passes, while "z" and any other kind of entry fail.
        const QString inside = relative + QLatin1Char('/');
        return kind == Kind::Folder
            && std::any_of(files.cbegin(), files.cend(), [&inside](const QString& file) { return file.startsWith(inside); });
    });
}
