/*
 * Makes the Export menu's videos: a file picked in a save panel, or a movie for the video service
 * or the social network. Each path ends in encode, which turns off the Export menu, stores its
 * callback in m_afterEncode and starts m_encodeTask; the task's finished signal comes back to
 * encodeFinished, which turns the menu on again and runs that callback once. Every entry point
 * checks m_encodeTask.isRunning first, so one encoding runs at a time. An upload's movie is made
 * in a QTemporaryDir held by m_uploadFolder, which endUploadMovie drops once the uploader has been
 * handed the movie.
 */
#include "app/ExportMenuActions.h"

#include "app/VideoFileDialog.h"
#include "app/WriteFailureReporter.h"
#include "editor/DesktopViewController.h"
#include "managers/PTFileManagerViewController.h"
#include "model/PTDataModel.h"
#include "model/ProjectDataModel.h"
#include "panels/ActivityView.h"
#include "panels/AlertView.h"
#include "panels/PTMenuUpdate.h"
#include "platform/AppPaths.h"
#include "platform/ScratchName.h"
#include "platform/LocalizedString.h"
#include "platform/Settings.h"
#include "sharing/FBError.h"
#include "sharing/GalleryText.h"
#include "sharing/JxFacebook.h"
#include "sharing/YouTubeVideoUploadVC.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <utility>

ExportMenuActions::ExportMenuActions(PTDataModel& model, DesktopViewController* editor,
                                     PTFileManagerViewController* files, QWidget* mainWindow, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_editor(editor)
    , m_files(files)
    , m_mainWindow(mainWindow)
{
    // encodeFinished is the only place that turns the Export menu back on and runs the stored
    // callback, so this connection must exist before any encode starts.
    connect(&m_encodeTask, &MovieEncodeTask::finished, this, &ExportMenuActions::encodeFinished);
}

ExportMenuActions::~ExportMenuActions()
{
    // The clients answer into this object: they go first.
    delete m_ytVC;
    delete m_fb;
}

std::shared_ptr<ProjectDataModel> ExportMenuActions::exportProject() const
{
    // m_files is a QPointer, so a project manager that is gone counts as no selection. With
    // several projects selected, the last one is used.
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
    // Worked example: 12 pictures at speed 1.0 give 12 frames per second and exactly 1.0 s, which
    // is refused; 13 pictures give about 1.08 s, which passes.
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
    // The frame rate is cut to a whole number, so speed 1.5 gives 18. The first argument, 19, is
    // the fewest pictures that pass at that rate, since 18 pictures last exactly one second.
    const int framesPerSecond = static_cast<int>(animationSpeed * 12.0f);
    return LocalizedString(QStringLiteral("VideoTooShortAlert"))
        .arg(framesPerSecond + 1)
        .arg(framesPerSecond)
        .arg(service);
}

void ExportMenuActions::exportVideoTo()
{
    // The menu is already off while encoding, but this method can be called from elsewhere, and a
    // second start would replace the running task's callback.
    if (m_encodeTask.isRunning())
        return;
    const std::unique_ptr<QFileDialog> dialog = VideoFileDialog::exportDialog(m_mainWindow);
    // A cancelled panel, or one that returns no file, ends here without touching the project or
    // the indicator.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    exportVideoToPath(dialog->selectedFiles().constFirst());
}

void ExportMenuActions::exportVideoToPath(const QString& path)
{
    const std::shared_ptr<ProjectDataModel> project = exportProject();
    if (!project || m_encodeTask.isRunning())
        return;
    // The busy indicator stops on both outcomes, but only a failure raises an alert.
    encode(project, path, [this, path](const MovieEncodeTask::Result& result) {
        ActivityView::stopAnimation();
        if (!result.ok)
            encodeFailed(result, path);
    });
}

void ExportMenuActions::encodeFailed(const QString& reason, const QString& path)
{
    showEncodeFailure(LocalizedString(QStringLiteral("VideoEncodeErrorAlertInfo")) + QLatin1Char('\n') + reason, path);
}

void ExportMenuActions::encodeFailed(const MovieEncodeTask::Result& result, const QString& path)
{
    // A file the disk refused is told by its cause, as every failed write is, not by the encoder's words.
    if (result.writeFailure == AtomicFile::Failure::None)
        encodeFailed(result.error, path);
    else
        showEncodeFailure(WriteFailureReporter::messageFor(result.path, result.writeFailure, result.error), path);
}

void ExportMenuActions::showEncodeFailure(const QString& message, const QString& path)
{
    // The reporter gets an already localized title, while the fallback alert takes the key and
    // localizes it itself.
    if (m_failureAlert)
        m_failureAlert(LocalizedString(QStringLiteral("VideoEncodeErrorAlert")), message, path);
    else
        alert(QStringLiteral("VideoEncodeErrorAlert"), message);
}

bool ExportMenuActions::checkVideoSizeFor(const QString& service, bool overMainWindow)
{
    if (checkVideoSize())
        return true;
    const std::shared_ptr<ProjectDataModel> project = exportProject();
    // With no project at all, the warning falls back to speed 1.0, that is 12 frames per second.
    const std::shared_ptr<AlertView> warning = AlertView::alertViewWithTitle(
        LocalizedString(QStringLiteral("Warning")),
        videoTooShortMessage(project ? project->animationSpeed() : 1.0f, service),
        LocalizedString(QStringLiteral("OK")), QString(), nullptr, {});
    // The social network path passes true, so its warning sits over the main window; the video
    // service path shows it on its own.
    if (overMainWindow)
        warning->showOverWindow(m_mainWindow);
    else
        warning->show();
    return false;
}

void ExportMenuActions::encodeUploadMovie(std::function<void(const QString& path)> then)
{
    const std::shared_ptr<ProjectDataModel> project = exportProject();
    // A folder of its own in the private temporary folder: no other user can see, replace or predict it.
    m_uploadFolder = std::make_unique<QTemporaryDir>(QDir(AppPaths::temporaryDir()).filePath(ScratchName::pattern(QStringLiteral("upload"))));
    // On any early failure the callback still runs, with an empty path, so the caller's chain
    // ends. A running encoding is reported ahead of a folder error.
    if (!project || !m_uploadFolder->isValid() || m_encodeTask.isRunning()) {
        ActivityView::stopAnimation();
        // No file was written yet, so the failure names no path.
        encodeFailed(m_encodeTask.isRunning() ? tr("Another movie is being made.") : m_uploadFolder->errorString(),
                     QString());
        endUploadMovie();
        then(QString());
        return;
    }
    const QString path = m_uploadFolder->filePath(QStringLiteral("movie.mov"));
    encode(project, path, [this, path, then = std::move(then)](const MovieEncodeTask::Result& result) {
        // On success the folder is kept: the callback must call endUploadMovie once it has handed
        // the movie over.
        if (result.ok) {
            then(path);
            return;
        }
        ActivityView::stopAnimation();
        endUploadMovie();
        encodeFailed(result, path);
        then(QString());
    });
}

void ExportMenuActions::endUploadMovie()
{
    m_uploadFolder.reset();
}

void ExportMenuActions::exportVideoToYoutube()
{
    if (m_encodeTask.isRunning() || !checkVideoSizeFor(QStringLiteral("Youtube"), false))
        return;
    // The dialog is made once, as a child of this object with this object as its delegate. It is
    // centred on the primary screen only when it is created, so a later move by the user is kept.
    if (!m_ytVC) {
        m_ytVC = new YouTubeVideoUploadVC(this);
        m_ytVC->setDelegate(this);
        QWidget* window = m_ytVC->view();
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
        }
    }
    // The title is filled in only while empty, so a title the user typed survives later uploads.
    if (const std::shared_ptr<ProjectDataModel> project = exportProject();
        project && m_ytVC->titleTF()->text().isEmpty())
        m_ytVC->titleTF()->setText(project->curProjectName());
    // The busy indicator waits for the sign-in: while the dialog is up it would only sit behind it.
    m_ytVC->view()->show();
    m_ytVC->view()->raise();
    m_ytVC->view()->activateWindow();
}

void ExportMenuActions::youtubeVCLoginDidBegin(YouTubeVideoUploadVC*)
{
    ActivityView::beginAnimationWithTitle(LocalizedString(QStringLiteral("Encoding...")));
}

void ExportMenuActions::youtubeVCLoginSuccess(YouTubeVideoUploadVC* dialog)
{
    // The QPointer turns a dialog closed during encoding into a silent stop. An empty path means
    // the failure has already been reported.
    encodeUploadMovie([this, dialog = QPointer<YouTubeVideoUploadVC>(dialog)](const QString& path) {
        if (path.isEmpty() || !dialog)
            return;
        ActivityView::changeAnimationWithTitle(LocalizedString(QStringLiteral("Uploading")));
        dialog->uploadVideo(path);
        // The upload folder is dropped right after uploadVideo is called with the path.
        endUploadMovie();
    });
}

void ExportMenuActions::youtubeVCLoginFail(YouTubeVideoUploadVC* dialog)
{
    ActivityView::stopAnimation();
    // A service that cannot be reached is told as such; the account is blamed only when the service refused it.
    alert(QStringLiteral("Error"), LocalizedString(GalleryText::signInErrorKey(dialog->loginError().code)));
}

void ExportMenuActions::youtubeVideoUploadVCProcess(YouTubeVideoUploadVC*, float progress)
{
    // Progress runs from 0 to 1 and is shown as a whole percentage: 0.456 gives "(46%)" after the
    // localized word.
    ActivityView::changeAnimationWithTitle(QStringLiteral("%1(%2%)")
                                               .arg(LocalizedString(QStringLiteral("Uploading")))
                                               .arg(static_cast<double>(progress) * 100.0, 0, 'f', 0));
}

void ExportMenuActions::youtubeVideoUploadVCDidSuccess(YouTubeVideoUploadVC*)
{
    ActivityView::stopAnimation();
    alert(QStringLiteral("VideoUpload"), LocalizedString(QStringLiteral("UploadSuccessfully")));
}

void ExportMenuActions::youtubeVideoUploadVCDidFail(YouTubeVideoUploadVC*)
{
    ActivityView::stopAnimation();
    alert(QStringLiteral("VideoUpload"), LocalizedString(QStringLiteral("UploadFailure")));
}

void ExportMenuActions::youtubeVideoUploadVCDidCancel(YouTubeVideoUploadVC*)
{
    ActivityView::stopAnimation();
}

void ExportMenuActions::encode(const std::shared_ptr<ProjectDataModel>& project, const QString& path,
                               AfterEncode then)
{
    if (m_editor)
        m_editor->saveData();
    const QString title = LocalizedString(QStringLiteral("Encoding..."));
    ActivityView::beginAnimationWithTitle(title);
    setExportEnabled(false);
    m_afterEncode = std::move(then);
    // The progress reporter uses the same title as the indicator started just above.
    m_encodeTask.start(project, path, ActivityView::progressReporter(title));
}

void ExportMenuActions::encodeFinished(const MovieEncodeTask::Result& result)
{
    setExportEnabled(true);
    // The callback is cleared before it runs, so it can start another encoding and set a new
    // callback without that one being wiped afterwards.
    if (const AfterEncode then = std::exchange(m_afterEncode, nullptr))
        then(result);
}

void ExportMenuActions::setExportEnabled(bool enabled)
{
    // When no menu carries the Export tag, nothing is switched.
    if (QMenu* menu = PTMenuUpdate::menuWithTag(MenuTagExport))
        menu->menuAction()->setEnabled(enabled);
}

void ExportMenuActions::alert(const QString& titleKey, const QString& message)
{
    AlertView::alertViewWithTitle(LocalizedString(titleKey), message, LocalizedString(QStringLiteral("OK")),
                                  QString(), nullptr, {})
        ->showOverWindow(m_mainWindow);
}

JxFacebook* ExportMenuActions::facebook() const
{
    return m_fb;
}

void ExportMenuActions::exportVideoToFacebook()
{
    if (m_encodeTask.isRunning() || !checkVideoSizeFor(QStringLiteral("Facebook"), true))
        return;
    // Every export replaces the client: the previous one is deleted and a new one signs in afresh,
    // using the app id kept in the settings.
    delete m_fb;
    m_fb = new JxFacebook(Settings::string(QString::fromLatin1(JxFacebook::kAppIDSetting)), this, this);
    m_fb->getAccessTokenForPermissions({QStringLiteral("status_update"), QStringLiteral("export_stream"),
                                        QStringLiteral("publish_stream"), QStringLiteral("offline_access"),
                                        QStringLiteral("video_upload")},
                                       false);
}

QVariantMap ExportMenuActions::videoPostParameters(const QByteArray& movie, const ProjectDataModel& project)
{
    // The movie's bytes go under the file name key, and a missing description is sent as an empty
    // string.
    return {{QStringLiteral("video.mov"), movie},
            {QStringLiteral("contentType"), QStringLiteral("video/quicktime")},
            {QStringLiteral("title"), project.curProjectName()},
            {QStringLiteral("description"), project.description().value_or(QString())}};
}

void ExportMenuActions::facebookLoginDidSuccess(JxFacebook* client)
{
    const std::shared_ptr<ProjectDataModel> project = exportProject();
    if (!project)
        return;
    // The project is captured here, so the post's title and description come from the project
    // chosen at sign-in.
    encodeUploadMovie([this, project, client = QPointer<JxFacebook>(client)](const QString& path) {
        if (path.isEmpty())
            return;
        QFile movie(path);
        // A client deleted during encoding, or a movie that cannot be read, ends the upload
        // quietly after stopping the indicator and removing the folder.
        if (!client || !movie.open(QIODevice::ReadOnly)) {
            ActivityView::stopAnimation();
            endUploadMovie();
            return;
        }
        ActivityView::changeAnimationWithTitle(LocalizedString(QStringLiteral("Uploading...")));
        // The whole movie is read into memory first, so the folder can be removed before the
        // request is sent.
        const QByteArray bytes = movie.readAll();
        movie.close();
        endUploadMovie();
        client->sendRequest(QStringLiteral("me/videos"), videoPostParameters(bytes, *project), true);
    });
}

void ExportMenuActions::facebookLoginDidFail(JxFacebook* client)
{
    alert(QStringLiteral("Error"), LocalizedString(JxFacebook::loginFailureMessageKey(client->loginFailure())));
}

void ExportMenuActions::facebookRequestDidFinish(JxFacebook* client, const QVariant&, const FBError* error)
{
    ActivityView::stopAnimation();
    // A null error counts as a successful upload.
    alert(QStringLiteral("VideoUpload"),
          LocalizedString(error ? QStringLiteral("UploadFailure") : QStringLiteral("UploadSuccessfully")));
    // The next upload asks for a sign-in again.
    client->invalidateCachedToken();
}

void ExportMenuActions::facebookCancel(JxFacebook* client)
{
    // Cancelling only forgets the token; the client itself stays until the next export replaces
    // it.
    client->invalidateCachedToken();
}
