/*
 * Turns write failures, and two kinds of project notices, into alerts over one window, and keeps a
 * list of the alerts still open. Each alert carries keys (a file path or a message) used to ignore
 * repeats. For write failures it also carries the cause and the subjects, so that a later failure
 * with the same cause can be merged into a qualifying alert, which rewrites its message. Messages
 * are built from localized sentences whose "%@" takes a subject; repeated subjects are counted and
 * long lists are cut at kNamedLimit. When an alert closes it leaves the list, and the last one out
 * emits allTold, which reportBeforeQuit waits on together with a deadline and cutWait.
 */
#include "app/WriteFailureReporter.h"

#include "panels/AlertQueue.h"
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
#include <QHash>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

QString formatted(const char* key, const QString& value)
{
    // Replaces every "%@" in the localized sentence, not only the first.
    return LocalizedString(QString::fromLatin1(key)).replace(QStringLiteral("%@"), value);
}

// What the person knows the file as: a project's change, the preferences, or the file by its name.
QString subjectOf(const QString& path)
{
    const QString projects = AppPaths::projectsDir();
    // A path under the projects folder names its project: for projects/Alpha/pages/3 the relative
    // path is "Alpha/pages/3", and its first section is "Alpha".
    if (SafePath::isInside(projects, path))
        return formatted("WriteFailedProjectFormat", QDir(projects).relativeFilePath(path).section(QLatin1Char('/'), 0, 0));
    // Compared as absolute paths, so a relative spelling of the preferences file still matches.
    if (QFileInfo(path).absoluteFilePath() == QFileInfo(AppPaths::defaultsPath()).absoluteFilePath())
        return LocalizedString(QStringLiteral("WriteFailedPreferences"));
    return formatted("WriteFailedFileFormat", QFileInfo(path).fileName());
}

}  // namespace

WriteFailureReporter::WriteFailureReporter(QWidget* window, QObject* parent) : QObject(parent), m_window(window)
{
    // Failures of writes made before this (while the model was built) were kept for the first observer.
    NotificationCenter::defaultCenter().addObserver(kFileWriteFailedNotification, this,
                                                    [this](const Notification& notice) { fileWriteFailed(notice); });
    // A change of projects refused is told in the same line, so that it never stands on another alert.
    NotificationCenter::defaultCenter().addObserver(kProjectChangeRefusedNotification, this, [this](const Notification& notice) {
        tell(LocalizedString(QStringLiteral("ProjectChangeRefusedTitle")),
             notice.userInfo.value(QStringLiteral("Message")).toString(), QString());
    });
    NotificationCenter::defaultCenter().addObserver(kProjectCopyLeftOutNotification, this, [this](const Notification& notice) {
        tell(LocalizedString(QStringLiteral("ProjectCopyLeftOutTitle")),
             notice.userInfo.value(QStringLiteral("Message")).toString(), QString());
    });
}

WriteFailureReporter::~WriteFailureReporter()
{
    // Cuts the closed connections first, so that an alert closing while this object's members are
    // destroyed cannot call closed() on them.
    for (const Told& told : std::as_const(m_told))
        disconnect(told.alert.get(), nullptr, this, nullptr);
}

QString WriteFailureReporter::messageFor(const QString& path, AtomicFile::Failure failure, const QString& reason)
{
    return messageFor(QStringList{subjectOf(path)}, failure, reason);
}

QString WriteFailureReporter::messageFor(const QStringList& subjects, AtomicFile::Failure failure, const QString& reason)
{
    // The three known causes drop the reason, because their own sentence states it. None and Other
    // use the generic sentence with the reason appended.
    switch (failure) {
    case AtomicFile::Failure::NoSpace: return messageFor(subjects, "WriteFailedNoSpaceFormat", QString());
    case AtomicFile::Failure::NoPermission: return messageFor(subjects, "WriteFailedNoPermissionFormat", QString());
    case AtomicFile::Failure::ReadOnly: return messageFor(subjects, "WriteFailedReadOnlyFormat", QString());
    case AtomicFile::Failure::None:
    case AtomicFile::Failure::Other: break;
    }
    return messageFor(subjects, "WriteFailedOtherFormat", reason);
}

QString WriteFailureReporter::unfinishedMessageFor(const QStringList& paths)
{
    QStringList subjects;
    for (const QString& path : paths)
        subjects.append(subjectOf(path));
    return messageFor(subjects, "WriteCutByQuitFormat", QString());
}

void WriteFailureReporter::tellUnfinished(const QStringList& paths)
{
    // An empty list prints nothing. The text goes straight to the standard error, never to an
    // alert.
    if (!paths.isEmpty())
        std::fprintf(stderr, "peltra: %s\n", qUtf8Printable(unfinishedMessageFor(paths)));
}

QString WriteFailureReporter::messageFor(const QStringList& subjects, const char* formatKey, const QString& reason)
{
    // A project of a thousand pages fails a thousand files on a full disk, each of them "the last change" to
    // it: a subject is named once, with the number of its files.
    QStringList named;
    QHash<QString, qsizetype> files;
    for (const QString& each : subjects) {
        // Keeps distinct subjects in first-seen order while counting the files of each.
        if (files[each]++ == 0)
            named.append(each);
    }
    const auto counted = [&files](const QString& each) {
        const qsizetype count = files.value(each);
        // With Alpha named three times, this gives the files sentence for Alpha with "%#" replaced
        // by 3; a subject with a single file stays bare.
        return count < 2 ? each : formatted("WriteFailedFilesFormat", each).replace(QStringLiteral("%#"), QString::number(count));
    };
    // A single distinct subject is named in the sentence itself; several use the generic "several"
    // subject and are listed below as bullets.
    const QString subject = named.size() == 1 ? counted(named.constFirst()) : LocalizedString(QStringLiteral("WriteFailedSeveral"));
    QString message = formatted(formatKey, subject);
    if (!reason.isEmpty())
        message += QLatin1Char(' ') + reason;
    if (named.size() > 1) {
        // For example, 15 distinct subjects give 12 bullets and a final bullet counting the 3 left
        // over.
        const qsizetype shown = std::min<qsizetype>(named.size(), kNamedLimit);
        for (qsizetype i = 0; i < shown; ++i)
            message += QStringLiteral("\n\u2022 ") + counted(named.at(i));
        if (named.size() > shown) {
            message += QStringLiteral("\n\u2022 ") + LocalizedString(QStringLiteral("WriteFailedMoreFormat"))
                                                         .replace(QStringLiteral("%@"), QString::number(named.size() - shown));
        }
    }
    return message;
}

QString WriteFailureReporter::keyOf(const QString& message, const QString& path)
{
    // The prefixes keep a message key from ever equalling a file key, and the absolute path makes
    // two spellings of one file the same key.
    return path.isEmpty() ? QStringLiteral("message:") + message
                          : QStringLiteral("file:") + QFileInfo(path).absoluteFilePath();
}

bool WriteFailureReporter::isTold(const QString& key) const
{
    // Searches every alert still listed, whether shown or waiting.
    return std::any_of(m_told.cbegin(), m_told.cend(), [&key](const Told& told) { return told.keys.contains(key); });
}

void WriteFailureReporter::tell(const QString& title, const QString& message, const QString& path)
{
    const QString key = keyOf(message, path);
    if (!isTold(key))
        show(title, {nullptr, message, {key}, std::nullopt, QString(), {}});
}

void WriteFailureReporter::show(const QString& title, Told told)
{
    told.alert =
        AlertView::alertViewWithTitle(title, told.message, LocalizedString(QStringLiteral("OK")), QString(), nullptr, {});
    // A copy of the pointer is kept because told is moved into the list on the next line.
    const std::shared_ptr<AlertView> alert = told.alert;
    m_told.append(std::move(told));
    // The raw pointer is captured so that closed() can find the entry by identity.
    connect(alert.get(), &AlertView::closed, this, [this, shown = alert.get()] { closed(shown); });
    alert->showOverWindow(m_window);
}

void WriteFailureReporter::closed(const AlertView* alert)
{
    m_told.removeIf([alert](const Told& told) { return told.alert.get() == alert; });
    // allTold fires only when the list becomes empty, not on each close.
    if (m_told.isEmpty())
        Q_EMIT allTold();
}

QList<const QWidget*> WriteFailureReporter::alertWindows() const
{
    QList<const QWidget*> windows;
    // These windows are the ones exempted when cancelOtherQuestions cancels the window's other
    // questions.
    for (const Told& told : m_told)
        windows.append(told.alert->window());
    return windows;
}

void WriteFailureReporter::cancelOtherQuestions()
{
    AlertQueue::of(m_window).cancelAllBut(alertWindows());
}

void WriteFailureReporter::reportBeforeQuit(QDeadlineTimer deadline)
{
    // Failures of the store worker arrive queued; the event loop that would deliver them is ending.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    if (m_told.isEmpty())
        return;
    cancelOtherQuestions();
    // The person closes the alerts one after the other, or the program ends without them: a session that
    // ends the program waits for it only so long.
    QEventLoop loop;
    QTimer limitTimer;
    limitTimer.setSingleShot(true);
    connect(&limitTimer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &WriteFailureReporter::allTold, &loop, &QEventLoop::quit);
    connect(this, &WriteFailureReporter::waitCut, &loop, &QEventLoop::quit);
    // The loop ends on the timeout, on allTold or on waitCut. A deadline that has already expired
    // skips the loop entirely.
    limitTimer.start(std::chrono::milliseconds(deadline.remainingTime()));
    if (!deadline.hasExpired())
        loop.exec();
    if (m_told.isEmpty())
        return;
    // The list is emptied before cancelling, and each alert is disconnected first, so cancelling
    // neither runs closed() nor emits allTold.
    const QList<Told> untold = std::exchange(m_told, {});
    for (const Told& told : untold) {
        std::fprintf(stderr, "peltra: %s\n", qUtf8Printable(told.message));
        disconnect(told.alert.get(), nullptr, this, nullptr);
        told.alert->cancel(told.alert->cancelBtn());
    }
}

void WriteFailureReporter::fileWriteFailed(const Notification& notice)
{
    const QVariantMap info = notice.userInfo;
    const QString path = info.value(QStringLiteral("Path")).toString();
    const auto failure = static_cast<AtomicFile::Failure>(info.value(QStringLiteral("Failure")).toInt());
    const QString reason = info.value(QStringLiteral("Reason")).toString();
    const QString named = info.value(QStringLiteral("Subject")).toString();
    // A Subject given in the notice overrides the one derived from the path.
    const QString subject = named.isEmpty() ? subjectOf(path) : named;
    // Without a path the subject serves as the key's message, so two pathless failures with the
    // same subject count as one.
    const QString key = keyOf(subject, path);
    if (isTold(key))
        return;
    // Joins an alert of the same cause that has not shown yet, which then names both.
    for (Told& told : m_told) {
        // For Other the reasons must match as well, since the reason becomes part of the text; the
        // other causes are named by their sentence alone.
        const bool sameCause = told.failure == failure && (failure != AtomicFile::Failure::Other || told.reason == reason);
        // Only an alert whose view() is unset and whose isPresented() is true takes the merge; all
        // others are passed over.
        if (!sameCause || told.alert->view() || !told.alert->isPresented())
            continue;
        told.keys.append(key);
        told.subjects.append(subject);
        // The whole message is rebuilt from all the subjects, so the counts and the bullet limit
        // stay current.
        told.message = messageFor(told.subjects, failure, reason);
        told.alert->setMessage(told.message);
        return;
    }
    show(LocalizedString(QStringLiteral("WriteFailedTitle")),
         {nullptr, messageFor(QStringList{subject}, failure, reason), {key}, failure, reason, {subject}});
}
