/*
 * Decides which names from a project's list may stand for files in its folder, and finds a lay's
 * drawing there. isProgramFile holds the fixed names the program keeps for itself. unusable first
 * gathers every lay name from the records and from both page lists, so that an icon can be checked
 * against a lay of any page, then reports each bad lay and icon once, in the order met. drawingOf
 * turns a lay name into a path the way unpacking does, and answers it only for a regular file that
 * stays inside the folder.
 */
#include "model/ProjectFileNames.h"

#include "model/SafeZipExtractor.h"
#include "platform/SafePath.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <sys/stat.h>

namespace {

const QString kPng = QStringLiteral(".png");
const QString kIcon = QStringLiteral("Icon");
const QString kSnapshot = QStringLiteral("Snapshot");

}  // namespace

namespace ProjectFileNames {

bool isProgramFile(const QString& fileName)
{
    // The names ProjectDataModel gives these files: the list and the copies kept of it ("Project.plist.damaged",
    // "...damaged1"), the background of every type, and the sound in each spelling its reader finds.
    static const QSet<QString> files = {
        QStringLiteral("background.png"), QStringLiteral("backgroundIcon.png"), QStringLiteral("BCBackgroundColor.png"),
        QStringLiteral("audio.caf"),      QStringLiteral("audio.CAF"),          QStringLiteral("audio.wav"),
        QStringLiteral("audio.WAV"),      QStringLiteral("audio.aif"),          QStringLiteral("audio.AIF"),
    };
    // Any suffix after "damaged" matches, so "Project.plist.damaged", "Project.plist.damaged1" and
    // "Project.plist.damaged12" all count as the program's own.
    return files.contains(fileName) || fileName == QLatin1String("Project.plist")
        || fileName.startsWith(QLatin1String("Project.plist.damaged"));
}

Unusable unusable(const QList<PageInfo>& pages, const QList<PageInfo>& setAside, const QStringList& layRecords)
{
    // All lay names are gathered before any icon is judged: an icon on the first page that clashes
    // with a lay of the last page, or with a lay that has only a record, is still caught.
    QSet<QString> lays(layRecords.cbegin(), layRecords.cend());
    for (const QList<PageInfo>* list : {&pages, &setAside}) {
        for (const PageInfo& page : *list)
            lays.unite(QSet<QString>(page.laysArray.cbegin(), page.laysArray.cend()));
    }
    Unusable found;
    QSet<QString> met;
    const auto noteLay = [&](const QString& lay) {
        const QString file = lay + kPng;
        // A lay is unusable when "<lay>.png" is no safe single name or is a reserved file; `met`
        // lists a name once even when it appears both in a record and on pages.
        if ((!SafePath::isSafeComponent(file) || isProgramFile(file)) && !met.contains(lay)) {
            met.insert(lay);
            found.lays.append(lay);
        }
    };
    for (const QString& lay : layRecords)
        noteLay(lay);
    QSet<QString> icons;
    for (const QList<PageInfo>* list : {&pages, &setAside}) {
        for (const PageInfo& page : *list) {
            for (const QString& lay : page.laysArray)
                noteLay(lay);
            const QString& icon = page.iconName;
            // Only the snapshot name is tested for safety. The icon clashes when either of its
            // files is reserved or either name equals a lay: with icon "a" and a lay "aIcon",
            // "aIcon.png" would be both the icon and a drawing.
            const bool unusableIcon = !SafePath::isSafeComponent(icon + kSnapshot + kPng)
                || isProgramFile(icon + kIcon + kPng) || isProgramFile(icon + kSnapshot + kPng)
                || lays.contains(icon + kIcon) || lays.contains(icon + kSnapshot);
            if (unusableIcon && !icons.contains(icon)) {
                icons.insert(icon);
                found.icons.append(icon);
            }
        }
    }
    return found;
}

QString drawingOf(const QString& folder, const QString& lay)
{
    // Empty when the name cannot become a relative path the way unpacking makes one.
    const std::optional<QString> relative = SafeZipExtractor::relativePathOf(lay + kPng);
    if (folder.isEmpty() || !relative)
        return {};
    const QString path = QDir(folder).filePath(*relative);
    // The kind of the entry itself, not of what a link there points to; the folders on the way are resolved.
    struct stat entry {};
    // lstat, not stat: a link in the folder fails S_ISREG and so is never read through, and a FIFO
    // is never opened; isInside then checks that the resolved folders keep the path inside.
    if (::lstat(QFile::encodeName(path).constData(), &entry) != 0 || !S_ISREG(entry.st_mode)
        || !SafePath::isInside(folder, path))
        return {};
    return path;
}

}  // namespace ProjectFileNames
