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
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <utility>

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

WriteFailureReporter::~WriteFailureReporter()
{
    if (m_shown)
        disconnect(m_shown.get(), nullptr, this, nullptr);
}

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

QString WriteFailureReporter::keyOf(const QString& message, const QString& path)
{
    return path.isEmpty() ? QStringLiteral("message:") + message
                          : QStringLiteral("file:") + QFileInfo(path).absoluteFilePath();
}

void WriteFailureReporter::tell(const QString& title, const QString& message, const QString& path)
{
    const QString key = keyOf(message, path);
    const auto sameFile = [&key](const Failure& failure) { return failure.key == key; };
    if ((m_shown && sameFile(m_shownFailure)) || std::any_of(m_waiting.cbegin(), m_waiting.cend(), sameFile))
        return;
    m_waiting.append({title, message, key});
    if (!m_shown)
        showNext();
}

void WriteFailureReporter::showNext()
{
    if (m_waiting.isEmpty())
        return;
    m_shownFailure = m_waiting.takeFirst();
    m_shown = AlertView::alertViewWithTitle(m_shownFailure.title, m_shownFailure.message,
                                            LocalizedString(QStringLiteral("OK")), QString(), nullptr, {});
    // The next failure shows once this one is closed; the alert is let go of only after its close is over.
    connect(m_shown.get(), &AlertView::closed, this, [this] {
        QTimer::singleShot(0, this, [this] {
            m_shown.reset();
            showNext();
            if (!m_shown)
                Q_EMIT allTold();
        });
    });
    m_shown->showOverWindow(m_window);
}

void WriteFailureReporter::reportBeforeQuit(std::chrono::milliseconds limit)
{
    // Failures of the store worker arrive queued; the event loop that would deliver them is ending.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    if (!m_shown)
        return;
    // The person closes the alerts one after the other, or the program ends without them: a session that
    // ends the program waits for it only so long.
    QEventLoop loop;
    QTimer limitTimer;
    limitTimer.setSingleShot(true);
    connect(&limitTimer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &WriteFailureReporter::allTold, &loop, &QEventLoop::quit);
    limitTimer.start(limit);
    loop.exec();
    if (!m_shown)
        return;
    std::fprintf(stderr, "peltra: %s\n", qUtf8Printable(m_shownFailure.message));
    for (const Failure& failure : std::as_const(m_waiting))
        std::fprintf(stderr, "peltra: %s\n", qUtf8Printable(failure.message));
    m_waiting.clear();
    disconnect(m_shown.get(), nullptr, this, nullptr);
    const std::shared_ptr<AlertView> shown = std::exchange(m_shown, nullptr);
    shown->cancel(shown->cancelBtn());
}

void WriteFailureReporter::fileWriteFailed(const Notification& notice)
{
    const QVariantMap info = notice.userInfo;
    const QString path = info.value(QStringLiteral("Path")).toString();
    tell(LocalizedString(QStringLiteral("WriteFailedTitle")),
         messageFor(path, static_cast<AtomicFile::Failure>(info.value(QStringLiteral("Failure")).toInt()),
                    info.value(QStringLiteral("Reason")).toString()),
         path);
}
