/*
 * Checks a project model against the rules its page operations must keep and returns one sentence
 * per broken rule, or an empty list when none is broken. checkGroups walks each page list in
 * key-frame groups. The lay records are then compared with the page positions that name each lay.
 * Last, each file the test wrote that a page still names must exist in the project folder.
 */
#include "ProjectInvariants.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Walks the list group by group: a key frame with repeatNumber n (1 when unset) must be followed
// by exactly n - 1 duplicates naming its lays. For example, a key frame at position 4 with repeat
// count 3 and one duplicate reports "repeat count 3 but 1 duplicates", and the walk resumes at
// position 6.
void checkGroups(const QList<PageInfo>& pages, const QString& listName, QStringList* problems)
{
    qsizetype i = 0;
    while (i < pages.size()) {
        const PageInfo& key = pages[i];
        // A page that cannot start a group is reported and skipped on its own, so the walk picks
        // up again at the next key frame.
        if (!key.isKeyFrame()) {
            problems->append(QStringLiteral("%1 %2: a duplicate without its key frame").arg(listName).arg(i + 1));
            ++i;
            continue;
        }
        const qint64 expected = key.repeatNumber.value_or(1);
        qint64 duplicates = 0;
        while (i + 1 + duplicates < pages.size() && pages[i + 1 + duplicates].isDuplicate()) {
            if (pages[i + 1 + duplicates].laysArray != key.laysArray)
                problems->append(QStringLiteral("%1 %2: duplicate names other lays").arg(listName).arg(i + 2 + duplicates));
            ++duplicates;
        }
        if (duplicates != expected - 1)
            problems->append(QStringLiteral("%1 %2: repeat count %3 but %4 duplicates")
                                 .arg(listName).arg(i + 1).arg(expected).arg(duplicates));
        i += 1 + duplicates;
    }
}

// Joins with a bare comma, so {1, 3} reads "1,3" in the sentences.
QString joined(const QList<qint64>& numbers)
{
    QStringList texts;
    for (qint64 number : numbers)
        texts.append(QString::number(number));
    return texts.join(u',');
}

}  // namespace

QStringList ProjectInvariants::violations(const ProjectDataModel& model, const QSet<QString>& written)
{
    QStringList problems;
    const QList<PageInfo> pages = model.imagesArray();
    const QList<PageInfo> temporary = model.temporarysArray();
    const QMap<QString, LayInfo> lays = model.laysDictionary();
    if (pages.isEmpty())
        problems.append(QStringLiteral("the page list is empty"));
    if (temporary.size() > kMaxTemporaryPages)
        problems.append(QStringLiteral("%1 pages set aside").arg(temporary.size()));
    checkGroups(pages, QStringLiteral("page"), &problems);
    checkGroups(temporary, QStringLiteral("set-aside page"), &problems);

    // Each lay maps to the 1-based page-list positions that name it. They come out ascending
    // because positions are visited in order, and a page naming one lay twice adds its position
    // once.
    QMap<QString, QList<qint64>> expectedMarks;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        for (const QString& lay : pages[i].laysArray) {
            if (!expectedMarks[lay].contains(i + 1))
                expectedMarks[lay].append(i + 1);
        }
    }
    // Set-aside pages only create the key, with no positions, so their lays need a record but add
    // no marks.
    for (const PageInfo& page : temporary) {
        for (const QString& lay : page.laysArray)
            expectedMarks[lay];
    }
    for (auto it = expectedMarks.cbegin(); it != expectedMarks.cend(); ++it) {
        if (!lays.contains(it.key()))
            problems.append(QStringLiteral("lay %1 is named but has no record").arg(it.key()));
    }
    for (auto it = lays.cbegin(); it != lays.cend(); ++it) {
        QList<qint64> marks = it->refPageArray;
        std::sort(marks.begin(), marks.end());
        // The marks are compared after sorting, so {3,1} matches pages 1 and 3. A record that no
        // page names expects an empty list.
        const QList<qint64> expected = expectedMarks.value(it.key());
        if (!std::equal(marks.cbegin(), marks.cend(), expected.cbegin(), expected.cend()))
            problems.append(QStringLiteral("lay %1 marks %2, drawn by pages %3")
                                .arg(it.key(), joined(it->refPageArray), joined(expected)));
    }

    const QDir folder(model.projectDicPath());
    for (const QList<PageInfo>* list : {&pages, &temporary}) {
        for (const PageInfo& page : *list) {
            QStringList files = {page.iconName + QStringLiteral("Icon.png"), page.iconName + QStringLiteral("Snapshot.png")};
            for (const QString& lay : page.laysArray)
                files.append(lay + QStringLiteral(".png"));
            // Only files in `written` are required, so names a test never put on disk are not
            // reported.
            for (const QString& file : files) {
                if (written.contains(file) && !QFileInfo::exists(folder.filePath(file)))
                    problems.append(QStringLiteral("%1 is named but was deleted").arg(file));
            }
        }
    }
    // A file named by several pages would otherwise be reported once per page.
    problems.removeDuplicates();
    return problems;
}
