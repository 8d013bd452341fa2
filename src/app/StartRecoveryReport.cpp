/*
 * Builds the text of up to four start-up alerts from the model's start report and shows those that
 * have something to say, in a fixed order, each over the given window. An empty list in the report
 * yields an empty message, which tell skips.
 */
#include "app/StartRecoveryReport.h"

#include "panels/AlertView.h"
#include "platform/LocalizedString.h"

namespace {

QString bulleted(const QStringList& lines)
{
    // Each line gets its own newline and bullet, so the block starts on the line below the intro;
    // an empty list gives an empty string.
    QString text;
    for (const QString& line : lines)
        text += QStringLiteral("\n\u2022 ") + line;
    return text;
}

}  // namespace

QString StartRecoveryReport::message(const PTDataModel::StartReport& report)
{
    QString text;
    if (!report.recovered.isEmpty())
        text += LocalizedString(QStringLiteral("RecoveredIntro")) + bulleted(report.recovered);
    if (!report.setAside.isEmpty()) {
        // The blank line only separates the two blocks: with recovered {a} and setAside {b}, the
        // text is the recovered intro, "• a", an empty line, then the set-aside intro and "• b".
        if (!text.isEmpty())
            text += QStringLiteral("\n\n");
        text += LocalizedString(QStringLiteral("SetAsideIntro")) + bulleted(report.setAside);
    }
    return text;
}

QString StartRecoveryReport::missingFilesMessage(const PTDataModel::StartReport& report)
{
    return report.missingFiles.join(QStringLiteral("\n\n"));
}

QString StartRecoveryReport::cutShortMessage(const PTDataModel::StartReport& report)
{
    return report.cutShort.join(QStringLiteral("\n\n"));
}

QString StartRecoveryReport::notOpenedMessage(const PTDataModel::StartReport& report)
{
    return report.notOpened.join(QStringLiteral("\n\n"));
}

void StartRecoveryReport::tell(PTDataModel& model, QWidget* window)
{
    const PTDataModel::StartReport report = model.takeStartReport();
    const struct {
        const char* titleKey;
        QString message;
    } alerts[] = {
        {"RecoveredTitle", message(report)},
        {"MissingProjectFileTitle", missingFilesMessage(report)},
        {"CutShortTitle", cutShortMessage(report)},
        {"NotOpenedTitle", notOpenedMessage(report)},
    };
    for (const auto& alert : alerts) {
        if (alert.message.isEmpty())
            continue;
        AlertView::alertViewWithTitle(LocalizedString(QString::fromLatin1(alert.titleKey)), alert.message,
                                      LocalizedString(QStringLiteral("OK")), QString(), nullptr, {})
            ->showOverWindow(window);
    }
}
