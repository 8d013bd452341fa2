/*
 * Builds the alert text shown after projects open: page numbers folded into runs, one message per
 * file from its recovery sentences, unreadable pages and marks, and a missing background, and
 * several messages joined under a cap. pageRuns and combined bound their output with kRunLimit and
 * kToldLimit.
 */
#include "app/OpenedProjectReport.h"

#include "model/ProjectRecoveryText.h"
#include "platform/LocalizedString.h"

namespace {

QString run(qint64 first, qint64 last)
{
    // A single page, or a range joined by an en dash such as 7–9.
    return first == last ? QString::number(first) : QStringLiteral("%1\u2013%2").arg(first).arg(last);
}

// "a", "a and b", "a, b and c".
QString listed(const QStringList& parts)
{
    if (parts.size() < 2)
        return parts.value(0);
    return QStringList(parts.mid(0, parts.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" and ") + parts.last();
}

QString pagesNamed(const QString& one, const QString& many, const QList<qint64>& pages)
{
    return (pages.size() == 1 ? one : many).arg(OpenedProjectReport::pageRuns(pages));
}

}  // namespace

QString OpenedProjectReport::pageRuns(const QList<qint64>& pages)
{
    QStringList runs;
    qsizetype at = 0;
    // Each pass takes the longest stretch of consecutive numbers from `at`: 3, 7, 8, 9, 12 gives
    // "3, 7–9, 12".
    while (at < pages.size() && runs.size() < kRunLimit) {
        qsizetype end = at;
        // Equal neighbours end a stretch, so a repeated number starts a run of its own.
        while (end + 1 < pages.size() && pages.at(end + 1) == pages.at(end) + 1)
            ++end;
        runs.append(run(pages.at(at), pages.at(end)));
        at = end + 1;
    }
    const QString written = runs.join(QStringLiteral(", "));
    // `at` stops short only when the run limit was reached; the count is of pages left, so 14
    // separate pages give twelve written and "and 2 more".
    return at < pages.size() ? QStringLiteral("%1 and %2 more").arg(written).arg(pages.size() - at) : written;
}

QString OpenedProjectReport::message(const QString& name, const std::optional<ProjectDataModel::Recovery>& recovery,
                                     const UnreadablePictures& unreadable)
{
    const QString quoted = QStringLiteral("\u201c%1\u201d").arg(name);
    QStringList paragraphs;
    ProjectRecoveryText::Sentences repaired;
    if (recovery)
        repaired = ProjectRecoveryText::of(name, *recovery);
    // Paragraph order is recovered data, blank pages, missing background, then set-aside data;
    // with none of them the message is empty.
    if (!repaired.recovered.isEmpty())
        paragraphs.append(repaired.recovered);
    QStringList blank;
    if (!unreadable.pages.isEmpty())
        blank.append(pagesNamed(QStringLiteral("page %1"), QStringLiteral("pages %1"), unreadable.pages));
    if (!unreadable.marks.isEmpty())
        blank.append(pagesNamed(QStringLiteral("set-aside page %1"), QStringLiteral("set-aside pages %1"), unreadable.marks));
    if (!blank.isEmpty()) {
        paragraphs.append(QStringLiteral("%1: on %2, a picture could not be read (it is empty, cut short, damaged or "
                                         "too large to open) and shows blank. Drawing there replaces it.")
                              .arg(quoted, listed(blank)));
    }
    if (unreadable.background)
        paragraphs.append(QStringLiteral("%1 shows no background: its background picture could not be read.").arg(quoted));
    if (!repaired.setAside.isEmpty())
        paragraphs.append(repaired.setAside);
    return paragraphs.join(QStringLiteral("\n\n"));
}

QString OpenedProjectReport::combined(const QStringList& messages)
{
    QStringList told = messages.mid(0, kToldLimit);
    if (messages.size() > kToldLimit) {
        // Five messages, for example, give three in full and a line with "%@" replaced by 2.
        told.append(LocalizedString(QStringLiteral("MoreOpenedDamagedFormat"))
                        .replace(QStringLiteral("%@"), QString::number(messages.size() - kToldLimit)));
    }
    return told.join(QStringLiteral("\n\n"));
}
