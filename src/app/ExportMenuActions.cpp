#include "app/ExportMenuActions.h"

#include "app/VideoFileDialog.h"
#include "editor/DesktopViewController.h"
#include "managers/PTFileManagerViewController.h"
#include "model/PTDataModel.h"
#include "model/ProjectDataModel.h"
#include "panels/ActivityView.h"
#include "panels/AlertView.h"
#include "panels/PTMenuUpdate.h"
#include "platform/LocalizedString.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>

#include <utility>

ExportMenuActions::ExportMenuActions(PTDataModel& model, DesktopViewController* editor,
                                     PTFileManagerViewController* files, QWidget* mainWindow, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_editor(editor)
    , m_files(files)
    , m_mainWindow(mainWindow)
{
    connect(&m_encodeTask, &MovieEncodeTask::finished, this, &ExportMenuActions::encodeFinished);
}

ExportMenuActions::~ExportMenuActions() = default;

std::shared_ptr<ProjectDataModel> ExportMenuActions::exportProject() const
{
    if (m_files) {
        const QList<std::shared_ptr<ProjectDataModel>> selected = m_files->selectedProjectDataModels();
        if (!selected.isEmpty())
            return selected.constLast();
    }
    return m_model.currentProjectDataModel();
}

bool ExportMenuActions::checkVideoSize(qint64 imageCount, float animationSpeed)
{
    // Single precision where the frames per second and the length are computed, as the speed is kept.
    const float framesPerSecond = animationSpeed * 12.0f;
    const auto seconds = static_cast<float>(static_cast<double>(imageCount) / framesPerSecond);
    return seconds > 1.0f;
}

bool ExportMenuActions::checkVideoSize() const
{
    const std::shared_ptr<ProjectDataModel> project = exportProject();
    return project && checkVideoSize(project->imageCount(), project->animationSpeed());
}

QString ExportMenuActions::videoTooShortMessage(float animationSpeed, const QString& service)
{
    const int framesPerSecond = static_cast<int>(animationSpeed * 12.0f);
    return LocalizedString(QStringLiteral("VideoTooShortAlert"))
        .arg(framesPerSecond + 1)
        .arg(framesPerSecond)
        .arg(service);
}

void ExportMenuActions::exportVideoTo()
{
    if (m_encodeTask.isRunning())
        return;
    const std::unique_ptr<QFileDialog> dialog = VideoFileDialog::exportDialog(m_mainWindow);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    exportVideoToPath(dialog->selectedFiles().constFirst());
}

void ExportMenuActions::exportVideoToPath(const QString& path)
{
    const std::shared_ptr<ProjectDataModel> project = exportProject();
    if (!project || m_encodeTask.isRunning())
        return;
    encode(project, path, [this](const MovieEncodeTask::Result& result) {
        ActivityView::stopAnimation();
        if (!result.ok)
            alert(QStringLiteral("VideoEncodeErrorAlert"),
                  LocalizedString(QStringLiteral("VideoEncodeErrorAlertInfo")) + QLatin1Char('\n') + result.error);
    });
}

void ExportMenuActions::encode(const std::shared_ptr<ProjectDataModel>& project, const QString& path,
                               AfterEncode then)
{
    if (m_editor)
        m_editor->saveData();
    ActivityView::beginAnimationWithTitle(LocalizedString(QStringLiteral("Encoding...")));
    setExportEnabled(false);
    m_afterEncode = std::move(then);
    m_encodeTask.start(project, path);
}

void ExportMenuActions::encodeFinished(const MovieEncodeTask::Result& result)
{
    setExportEnabled(true);
    if (const AfterEncode then = std::exchange(m_afterEncode, nullptr))
        then(result);
}

void ExportMenuActions::setExportEnabled(bool enabled)
{
    if (QMenu* menu = PTMenuUpdate::menuWithTag(MenuTagExport))
        menu->menuAction()->setEnabled(enabled);
}

void ExportMenuActions::alert(const QString& titleKey, const QString& message)
{
    AlertView::alertViewWithTitle(LocalizedString(titleKey), message, LocalizedString(QStringLiteral("OK")),
                                  QString(), nullptr, {})
        ->showOverWindow(m_mainWindow);
}
