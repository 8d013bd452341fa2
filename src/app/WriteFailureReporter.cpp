#include "app/WriteFailureReporter.h"

#include "panels/AlertView.h"
#include "platform/AppPaths.h"
#include "platform/LocalizedString.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/SafePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QWidget>

namespace {

QString formatted(const char* key, const QString& value)
{
    return LocalizedString(QString::fromLatin1(key)).replace(QStringLiteral("%@"), value);
}

// What the person knows the file as: a project's change, the preferences, or the file by its name.
QString subjectOf(const QString& path)
{
    const QString projects = AppPaths::projectsDir();
    if (SafePath::isInside(projects, path))
        return formatted("WriteFailedProjectFormat", QDir(projects).relativeFilePath(path).section(QLatin1Char('/'), 0, 0));
    if (QFileInfo(path).absoluteFilePath() == QFileInfo(AppPaths::defaultsPath()).absoluteFilePath())
        return LocalizedString(QStringLiteral("WriteFailedPreferences"));
    return formatted("WriteFailedFileFormat", QFileInfo(path).fileName());
}

}  // namespace

WriteFailureReporter::WriteFailureReporter(QWidget* window, QObject* parent) : QObject(parent), m_window(window)
{
    NotificationCenter::defaultCenter().addObserver(kFileWriteFailedNotification, this,
                                                    [this](const Notification& notice) { fileWriteFailed(notice); });
}

WriteFailureReporter::~WriteFailureReporter() = default;

QString WriteFailureReporter::messageFor(const QString& path, AtomicFile::Failure failure, const QString& reason)
{
    const QString subject = subjectOf(path);
    switch (failure) {
    case AtomicFile::Failure::NoSpace: return formatted("WriteFailedNoSpaceFormat", subject);
    case AtomicFile::Failure::NoPermission: return formatted("WriteFailedNoPermissionFormat", subject);
    case AtomicFile::Failure::ReadOnly: return formatted("WriteFailedReadOnlyFormat", subject);
    case AtomicFile::Failure::None:
    case AtomicFile::Failure::Other: break;
    }
    return formatted("WriteFailedOtherFormat", subject) + QLatin1Char(' ') + reason;
}

bool WriteFailureReporter::isShowing() const
{
    const std::shared_ptr<AlertView> shown = m_shown.lock();
    return shown && shown->isShown();
}

void WriteFailureReporter::reportBeforeQuit()
{
    // Failures of the store worker arrive queued; the event loop that would deliver them is ending.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    if (!isShowing())
        return;
    // The alert keeps itself while on screen and ends when it closes; nothing here may hold it meanwhile.
    QEventLoop loop;
    connect(m_shown.lock().get(), &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

void WriteFailureReporter::fileWriteFailed(const Notification& notice)
{
    if (isShowing())
        return;
    const QVariantMap info = notice.userInfo;
    const QString message = messageFor(info.value(QStringLiteral("Path")).toString(),
                                       static_cast<AtomicFile::Failure>(info.value(QStringLiteral("Failure")).toInt()),
                                       info.value(QStringLiteral("Reason")).toString());
    const std::shared_ptr<AlertView> alert =
        AlertView::alertViewWithTitle(LocalizedString(QStringLiteral("WriteFailedTitle")), message,
                                      LocalizedString(QStringLiteral("OK")), QString(), nullptr, {});
    m_shown = alert;
    alert->showOverWindow(m_window);
}
