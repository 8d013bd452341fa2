#include "app/RefusalReport.h"

#include "panels/AlertView.h"
#include "platform/LocalizedString.h"

#include <QFileInfo>
#include <QSet>

#include <utility>

namespace {

using Outcome = ProjectFileOpener::Outcome;

bool isRefusal(const ProjectFileOpener::Result& result)
{
    return result.outcome == Outcome::RefusedName || result.outcome == Outcome::Failed;
}

QString keyOf(const ProjectFileOpener::Result& result)
{
    return QStringLiteral("not opened:") + QFileInfo(result.file).absoluteFilePath();
}

}  // namespace

RefusalReport::RefusalReport(QWidget* window, std::function<bool()> busy, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_busy(std::move(busy))
{
}

RefusalReport::~RefusalReport()
{
    if (const std::shared_ptr<AlertView> open = m_open.lock())
        disconnect(open.get(), nullptr, this, nullptr);
}

RefusalReport::Text RefusalReport::textFor(const QList<ProjectFileOpener::Result>& refusals)
{
    if (refusals.size() == 1) {
        const ProjectFileOpener::Result& only = refusals.constFirst();
        // A name refused is an error of the name, as the project strip tells it.
        const QString title = only.outcome == Outcome::RefusedName ? QStringLiteral("Error") : QStringLiteral("Warning");
        return {LocalizedString(title), only.message, keyOf(only)};
    }
    // Each file named with what it held; past the limit the rest are counted, and the alert scrolls what
    // its card cannot show.
    QString message = LocalizedString(QStringLiteral("FilesNotOpenedIntro"));
    const qsizetype named = std::min<qsizetype>(refusals.size(), kNamedLimit);
    for (qsizetype i = 0; i < named; ++i)
        message += QStringLiteral("\n\u2022 ") + refusals.at(i).message;
    if (refusals.size() > named) {
        message += QStringLiteral("\n") + LocalizedString(QStringLiteral("MoreFilesNotOpenedFormat"))
                                              .replace(QStringLiteral("%@"), QString::number(refusals.size() - named));
    }
    return {LocalizedString(QStringLiteral("FilesNotOpenedTitle")), message, QString()};
}

void RefusalReport::add(const QList<ProjectFileOpener::Result>& results)
{
    QSet<QString> gathered;
    for (const ProjectFileOpener::Result& pending : std::as_const(m_pending))
        gathered.insert(keyOf(pending));
    for (const ProjectFileOpener::Result& result : results) {
        // The same file refused twice is told once.
        if (isRefusal(result) && !gathered.contains(keyOf(result))) {
            gathered.insert(keyOf(result));
            m_pending.append(result);
        }
    }
    tellWhenQuiet();
}

void RefusalReport::tellWhenQuiet()
{
    if (m_pending.isEmpty() || !m_open.expired() || (m_busy && m_busy()))
        return;
    const Text text = textFor(std::exchange(m_pending, {}));
    const std::shared_ptr<AlertView> alert = AlertView::alertViewWithTitle(
        text.title, text.message, LocalizedString(QStringLiteral("OK")), QString(), nullptr, {});
    alert->setSubject(text.subject);
    // Refusals that come while it is open are told together once it is closed.
    m_open = alert;
    connect(alert.get(), &AlertView::closed, this, [this] {
        m_open.reset();
        tellWhenQuiet();
    });
    alert->showOverWindow(m_window);
}
