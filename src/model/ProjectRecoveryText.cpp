#include "model/ProjectRecoveryText.h"

#include "model/PageLays.h"

#include <QFileInfo>

namespace ProjectRecoveryText {

Sentences of(const QString& projectName, const ProjectDataModel::Recovery& recovery)
{
    const QString quoted = QStringLiteral("\u201c%1\u201d").arg(projectName);
    const QString rebuilt = recovery.pagesRebuilt == 1
                                ? QStringLiteral("1 page was rebuilt")
                                : QStringLiteral("%1 pages were rebuilt").arg(recovery.pagesRebuilt);
    const QString cut = recovery.pagesCut == 1
                            ? QStringLiteral("1 page named more lays than the %1 a page has, and keeps its first %1.")
                                  .arg(PageLays::kPerPage)
                            : QStringLiteral("%1 pages named more lays than the %2 a page has, and keep their first %2.")
                                  .arg(recovery.pagesCut)
                                  .arg(PageLays::kPerPage);
    Sentences sentences;
    if (recovery.listLost) {
        sentences.recovered =
            recovery.pagesRebuilt > 0
                ? QStringLiteral("%1: its list of pages could not be read; %2 from its pictures.").arg(quoted, rebuilt)
                : QStringLiteral("%1: its list of pages could not be read, and no pictures were found to rebuild it "
                                 "from; it starts again with one empty page.")
                      .arg(quoted);
    } else if (!recovery.damagedKeys.isEmpty()) {
        sentences.recovered = QStringLiteral("%1: its list of pages held values of the wrong kind (%2), which were repaired.")
                                  .arg(quoted, recovery.damagedKeys.join(QStringLiteral(", ")));
        if (recovery.pagesCut > 0)
            sentences.recovered += QLatin1Char(' ') + cut;
        if (recovery.pagesRebuilt > 0)
            sentences.recovered += QStringLiteral(" %1 from pictures no page named.").arg(rebuilt);
    } else {
        sentences.recovered = QStringLiteral("%1: %2").arg(quoted, cut);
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
    return sentences;
}

}  // namespace ProjectRecoveryText
