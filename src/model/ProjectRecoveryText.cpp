/*
 * Turns a model Recovery into sentences for the person. recovered says what happened to the list
 * of pages, and setAside says where the damaged list was kept, or that no copy could be kept.
 * recovered takes one of two forms: when the list was lost, it says whether pages were rebuilt
 * from pictures or the project starts with one empty page; otherwise, it lists the repairs, the
 * pages cut and the pages rebuilt, each as its own sentence.
 */
#include "model/ProjectRecoveryText.h"

#include "model/PageLays.h"
#include "model/ProjectPlistBounds.h"

#include <QFileInfo>

namespace {

// The first few names, quoted and each cut to a readable length: a name from a file made elsewhere can be
// anything.
QString namesListed(const QStringList& names)
{
    // At most three names are shown, each cut to 40 characters with an ellipsis. For example, five
    // names show three quoted names followed by "and 2 more".
    constexpr qsizetype kShown = 3;
    constexpr qsizetype kLongest = 40;
    QStringList shown;
    for (const QString& name : names.mid(0, kShown)) {
        QString text = name.size() > kLongest ? name.left(kLongest) + QChar(0x2026) : name;
        // Control characters below 0x20 are shown as the replacement character, so a name cannot
        // break the line of the sentence.
        for (QChar& c : text) {
            if (c.unicode() < 0x20)
                c = QChar::ReplacementCharacter;
        }
        shown.append(QStringLiteral("\u201c%1\u201d").arg(text));
    }
    const QString listed = shown.join(QStringLiteral(", "));
    return names.size() > kShown ? QStringLiteral("%1 and %2 more").arg(listed).arg(names.size() - kShown) : listed;
}

}  // namespace

namespace ProjectRecoveryText {

Sentences of(const QString& projectName, const ProjectDataModel::Recovery& recovery)
{
    const QString quoted = QStringLiteral("\u201c%1\u201d").arg(projectName);
    const QString rebuilt = recovery.pagesRebuilt == 1
                                ? QStringLiteral("1 page was rebuilt")
                                : QStringLiteral("%1 pages were rebuilt").arg(recovery.pagesRebuilt);
    // Built up front but used only when pagesCut > 0. In the singular form, %1 appears twice, and
    // both take the per-page lay count.
    const QString cut = recovery.pagesCut == 1
                            ? QStringLiteral("1 page named more lays than the %1 a page has, and keeps its first %1.")
                                  .arg(PageLays::kPerPage)
                            : QStringLiteral("%1 pages named more lays than the %2 a page has, and keep their first %2.")
                                  .arg(recovery.pagesCut)
                                  .arg(PageLays::kPerPage);
    Sentences sentences;
    // The list was not read at all; beyondBounds holds the size sentence when the list was refused
    // for holding too much.
    if (recovery.listLost) {
        // A list refused for holding more than a project can says what it held.
        const QString unread = recovery.beyondBounds.isEmpty()
                                   ? QStringLiteral("its list of pages could not be read")
                                   : QStringLiteral("its list of pages could not be read (%1)").arg(recovery.beyondBounds);
        sentences.recovered =
            recovery.pagesRebuilt > 0
                ? QStringLiteral("%1: %2; %3 from its pictures.").arg(quoted, unread, rebuilt)
                : QStringLiteral("%1: %2, and no pictures were found to rebuild it from; it starts again with one "
                                 "empty page.")
                      .arg(quoted, unread);
    } else {
        // Repairs are joined with semicolons into one sentence that ends in a period; pages cut
        // and pages rebuilt follow as sentences of their own.
        QStringList repairs;
        if (!recovery.damagedKeys.isEmpty())
            repairs.append(QStringLiteral("its list of pages held values of the wrong kind (%1), which were repaired")
                               .arg(recovery.damagedKeys.join(QStringLiteral(", "))));
        if (!recovery.namesReplaced.isEmpty())
            repairs.append(QStringLiteral("its list of pages named pictures by names that cannot be file names or that the "
                                          "program keeps for its own files (%1), which were replaced")
                               .arg(namesListed(recovery.namesReplaced)));
        // The number told is the description bound, not how many characters were cut or how many
        // texts.
        if (recovery.textsCut > 0)
            repairs.append(QStringLiteral("its list held texts longer than a project keeps (%L1 characters), which were cut")
                               .arg(ProjectPlistBounds::kLongestDescription));
        QStringList told;
        if (!repairs.isEmpty())
            told.append(repairs.join(QStringLiteral("; ")) + QLatin1Char('.'));
        if (recovery.pagesCut > 0)
            told.append(cut);
        if (recovery.pagesRebuilt > 0)
            told.append(QStringLiteral("%1 from pictures no page named.").arg(rebuilt));
        // The parts follow the quoted name, joined by spaces.
        sentences.recovered = QStringLiteral("%1: %2").arg(quoted, told.join(QLatin1Char(' ')));
    }
    // A list missing altogether left nothing to keep.
    if (!recovery.keptCopy.isEmpty()) {
        sentences.setAside = QStringLiteral("%1: the damaged list of pages is kept as \u201c%2\u201d in its folder.")
                                 .arg(quoted, QFileInfo(recovery.keptCopy).fileName());
    } else if (recovery.copyFailed) {
        sentences.setAside = QStringLiteral("%1: no copy of its damaged list of pages could be kept, so the project "
                                            "is not saved over it.")
                                 .arg(quoted);
    }
    // setAside stays empty when there is neither a kept copy nor a failed copy, which is the case
    // when the list was missing altogether.
    return sentences;
}

}  // namespace ProjectRecoveryText
