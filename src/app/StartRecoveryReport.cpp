#include "app/StartRecoveryReport.h"

#include "panels/AlertView.h"
#include "platform/LocalizedString.h"

namespace {

QString bulleted(const QStringList& lines)
{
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
        if (!text.isEmpty())
            text += QStringLiteral("\n\n");
        text += LocalizedString(QStringLiteral("SetAsideIntro")) + bulleted(report.setAside);
    }
    return text;
}

void StartRecoveryReport::tell(PTDataModel& model, QWidget* window)
{
    const PTDataModel::StartReport report = model.takeStartReport();
    if (report.isEmpty())
        return;
    AlertView::alertViewWithTitle(LocalizedString(QStringLiteral("RecoveredTitle")), message(report),
                                  LocalizedString(QStringLiteral("OK")), QString(), nullptr, {})
        ->showOverWindow(window);
}
