#include "managers/ProjectSaver.h"

#include "managers/ProjectFileDialog.h"
#include "model/PTDataModel.h"
#include "model/ProjectDataModel.h"
#include "panels/ActivityView.h"
#include "panels/AlertView.h"
#include "platform/LocalizedString.h"

#include <QFileDialog>
#include <QFileInfo>

#include <utility>

namespace {

// The busy indicator shows before a save starts.
constexpr int kSaveDelayMs = 100;

// The project list records files as paths or as file URLs.
QString recordedFile(const QString& recorded)
{
    return recorded.startsWith(QStringLiteral("file:")) ? QUrl(recorded).toLocalFile() : recorded;
}

}  // namespace

ProjectSaver::ProjectSaver(PTDataModel& model, QObject* parent)
    : QObject(parent)
    , m_model(model)
{
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(kSaveDelayMs);
    connect(&m_saveTimer, &QTimer::timeout, this, &ProjectSaver::runPendingSave);
}

ProjectSaver::~ProjectSaver() = default;

void ProjectSaver::saveDocument()
{
    if (m_model.documentCurrentIndex() == -1 || m_model.projectsNameArray().isEmpty())
        return;
    ActivityView::beginAnimationWithTitle(LocalizedString(QStringLiteral("Save...")));
    schedule([this] { ansySaveToFile(); });
}

void ProjectSaver::saveAsDocument(const std::shared_ptr<ProjectDataModel>& project)
{
    if (!project && m_model.documentCurrentIndex() == -1)
        return;
    const std::shared_ptr<ProjectDataModel> target = project ? project : m_model.currentProjectDataModel();
    const qint64 index = m_model.indexWithProjectModel(target);
    if (!target || index == PTDataModel::kNotFound)
        return;
    const QString file = recordedFile(m_model.ptFilePathWithIndex(index));
    const QUrl url = askForFile(file.isEmpty() ? QString() : QFileInfo(file).absolutePath(),
                                file.isEmpty() ? target->curProjectName() : QFileInfo(file).fileName());
    if (url.isEmpty())
        return;
    ActivityView::beginAnimationWithTitle(LocalizedString(QStringLiteral("Save...")));
    // The project, not its place: the list may change before the save runs.
    schedule([this, weak = std::weak_ptr<ProjectDataModel>(target), url] { ansySaveToFileWithUrl(weak, url); });
}

void ProjectSaver::schedule(std::function<void()> save)
{
    // A save still waiting is made first: each asked-for save happens once, in order.
    runPendingSave();
    m_pendingSave = std::move(save);
    m_saveTimer.start();
}

void ProjectSaver::runPendingSave()
{
    m_saveTimer.stop();
    if (const std::function<void()> save = std::exchange(m_pendingSave, nullptr))
        save();
}

std::function<bool()> ProjectSaver::flush(const std::shared_ptr<ProjectDataModel>& project)
{
    std::function<bool()> stored = m_flush ? m_flush(project) : nullptr;
    // The state the user sees is wanted on disk, even what changed without asking for a write.
    project->saveDataInBackground();
    return stored;
}

QUrl ProjectSaver::askForFile(const QString& folder, const QString& name)
{
    const std::unique_ptr<QFileDialog> dialog = ProjectFileDialog::saveDialog(m_window, folder, name);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedUrls().isEmpty())
        return QUrl();
    return dialog->selectedUrls().constFirst();
}

void ProjectSaver::ansySaveToFile()
{
    // A Save As still being written makes its file the project's own once it is recorded: the Save waits for
    // that and then goes to the new file, or the old file, written last, would become the project's again.
    if (isWriting()) {
        m_saveAfterWrites = true;
        return;
    }
    const PTDataModel::CurrentProject current = m_model.currentProject();
    if (!current.model) {
        if (!isWriting())
            ActivityView::stopAnimation();
        return;
    }
    QString file = recordedFile(current.ptFilePath);
    if (file.isEmpty()) {
        // The project has no file yet.
        file = askForFile(QString(), QStringLiteral("untilted")).toLocalFile();
    }
    ansySaveToFileWithUrl(current.model, file.isEmpty() ? QUrl() : QUrl::fromLocalFile(file));
}

void ProjectSaver::ansySaveToFileWithUrl(const std::weak_ptr<ProjectDataModel>& project, const QUrl& url)
{
    const std::shared_ptr<ProjectDataModel> target = project.lock();
    // A project deleted meanwhile has nothing left to save; a cancelled panel asks for nothing.
    if (target && !url.isEmpty() && m_model.indexWithProjectModel(target) != PTDataModel::kNotFound) {
        return write(target, url.toLocalFile(), flush(target));
    }
    if (!isWriting())
        ActivityView::stopAnimation();
}

void ProjectSaver::write(const std::shared_ptr<ProjectDataModel>& project, const QString& path,
                         std::function<bool()> stored)
{
    m_writing.append(path);
    m_writer.async([this, project, path, stored = std::move(stored),
                    progress = ActivityView::progressReporter(LocalizedString(QStringLiteral("Save..."))),
                    drawingNotStored = LocalizedString(QStringLiteral("DrawingNotStored")),
                    listNotWritten = LocalizedString(QStringLiteral("ProjectPlistNotWritten"))] {
        Written written{project, path, {}, {}};
        // A change that could not be stored (the working folder's disk is full) does not stop the save: the
        // file, maybe on a disk with room, gets what is stored, and the user hears what it lacks.
        if (stored && !stored())
            written.notStored.append(drawingNotStored);
        bool listNotStored = false;
        if (project->saveToFile(path, &written.error, progress, &listNotStored) && listNotStored)
            written.notStored.append(listNotWritten);
        {
            const std::lock_guard lock(m_writtenMutex);
            m_written.push_back(std::move(written));
        }
        QMetaObject::invokeMethod(this, &ProjectSaver::collectWritten, Qt::QueuedConnection);
    });
}

void ProjectSaver::collectWritten()
{
    std::vector<Written> written;
    {
        const std::lock_guard lock(m_writtenMutex);
        written.swap(m_written);
    }
    for (const Written& save : written)
        m_writing.removeOne(save.path);
    for (const Written& save : written) {
        // The file becomes the project's own only once it is whole, and only while the project is listed.
        const qint64 index = m_model.indexWithProjectModel(save.project.lock());
        if (save.error.isEmpty() && index != PTDataModel::kNotFound)
            m_model.setPtFilePathWithIndex(index, save.path);
    }
    const bool saveNow = !isWriting() && std::exchange(m_saveAfterWrites, false);
    if (!written.empty() && !isWriting() && !saveNow)
        ActivityView::stopAnimation();
    for (const Written& save : written) {
        if (!save.error.isEmpty())
            saveFailed(save.path, save.error);
        else if (!save.notStored.isEmpty())
            savedWithout(save.path, save.notStored);
    }
    if (saveNow)
        ansySaveToFile();
}

QStringList ProjectSaver::waitForSaves(QDeadlineTimer deadline)
{
    // A Save waiting for the writes is made once they are recorded, and waited for too.
    do {
        const bool idle = m_writer.waitForIdle(deadline);
        collectWritten();
        if (!idle)
            return m_writing;
    } while (isWriting() || m_saveAfterWrites);
    return {};
}

void ProjectSaver::saveFailed(const QString& path, const QString& error)
{
    const QString title = LocalizedString(QStringLiteral("Warning"));
    const QString message =
        LocalizedString(QStringLiteral("SaveFailedAlertFormat")).arg(QFileInfo(path).fileName(), error);
    if (m_failureAlert) {
        m_failureAlert(title, message, path);
        return;
    }
    AlertView::alertViewWithTitle(title, message, LocalizedString(QStringLiteral("OK")), QString(), nullptr, {})
        ->showOverWindow(m_window);
}

void ProjectSaver::savedWithout(const QString& path, const QStringList& notStored)
{
    AlertView::alertViewWithTitle(LocalizedString(QStringLiteral("Warning")),
                                  LocalizedString(QStringLiteral("SavedWithoutUnstoredFormat"))
                                      .arg(QFileInfo(path).fileName(), notStored.join(QStringLiteral("; "))),
                                  LocalizedString(QStringLiteral("OK")), QString(), nullptr, {})
        ->showOverWindow(m_window);
}
