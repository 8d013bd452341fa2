#pragma once

#include "app/MovieEncodeTask.h"
#include "sharing/JxFacebookDelegate.h"
#include "sharing/YouTubeVideoUploadVCDelegate.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class DesktopViewController;
class PTDataModel;
class PTFileManagerViewController;
class ProjectDataModel;
class QTemporaryDir;
class QWidget;
class JxFacebook;
class YouTubeVideoUploadVC;

// The Export menu: a video file of the chosen animation, written by the exporter on a worker thread while
// the busy indicator runs, and the upload to the video service. The chosen animation is the last one
// selected in the project manager, else the current one; that one project is encoded and gives the length
// test, title and description of uploads. An upload's movie is rendered into a private folder of its own
// and removed as soon as the uploader has read it. Main thread only.
class ExportMenuActions : public QObject, public YouTubeVideoUploadVCDelegate, public JxFacebookDelegate {
    Q_OBJECT
public:
    ExportMenuActions(PTDataModel& model, DesktopViewController* editor, PTFileManagerViewController* files,
                      QWidget* mainWindow, QObject* parent = nullptr);
    ~ExportMenuActions() override;

    // The save panel, then exportVideoToPath with the chosen file; a cancelled panel does nothing more.
    void exportVideoTo();
    // Encodes the chosen project into `path`. The file there is replaced only by a complete video; after a
    // failure it is as it was, and an alert says so.
    void exportVideoToPath(const QString& path);

    // Refuses an animation of one second or less; else shows the upload dialog (made at the first use and
    // kept with its fields). The busy indicator runs from the sign-in on, with the encoding's progress.
    void exportVideoToYoutube();

    // Refuses an animation of one second or less; else signs in to the social network in the browser with a
    // new client, then renders the movie and posts it with the chosen project's name and description. A
    // sign-in that gives no token is told with its cause (no browser, say).
    void exportVideoToFacebook();

    void facebookLoginDidSuccess(JxFacebook* client) override;
    void facebookLoginDidFail(JxFacebook* client) override;
    void facebookRequestDidFinish(JxFacebook* client, const QVariant& result, const FBError* error) override;
    void facebookCancel(JxFacebook* client) override;
    // The parameters of the video post: the movie's bytes, its type, the project's name and description.
    static QVariantMap videoPostParameters(const QByteArray& movie, const ProjectDataModel& project);

    void youtubeVCLoginDidBegin(YouTubeVideoUploadVC* dialog) override;
    void youtubeVCLoginSuccess(YouTubeVideoUploadVC* dialog) override;
    void youtubeVCLoginFail(YouTubeVideoUploadVC* dialog) override;
    void youtubeVideoUploadVCDidSuccess(YouTubeVideoUploadVC* dialog) override;
    void youtubeVideoUploadVCProcess(YouTubeVideoUploadVC* dialog, float progress) override;
    void youtubeVideoUploadVCDidFail(YouTubeVideoUploadVC* dialog) override;
    void youtubeVideoUploadVCDidCancel(YouTubeVideoUploadVC* dialog) override;

    std::shared_ptr<ProjectDataModel> exportProject() const;
    // Whether the chosen project lasts more than one second at its frames per second.
    bool checkVideoSize() const;
    static bool checkVideoSize(qint64 imageCount, float animationSpeed);
    // The warning for a project that checkVideoSize refuses, naming the service it was meant for.
    static QString videoTooShortMessage(float animationSpeed, const QString& service);

    // Where a failed encoding is told: the write failures' reporter, which merges it into the alert that
    // tells the failed write of the same file with its cause (one mishap gets one alert) and queues it
    // behind any other. Without one the encoding's own alert shows.
    using FailureAlert = std::function<void(const QString& title, const QString& message, const QString& path)>;
    void setFailureAlert(FailureAlert alert) { m_failureAlert = std::move(alert); }

    MovieEncodeTask& encodeTask() { return m_encodeTask; }
    YouTubeVideoUploadVC* youtubeDialog() const { return m_ytVC; }
    JxFacebook* facebook() const;

private:
    using AfterEncode = std::function<void(const MovieEncodeTask::Result&)>;

    // Starts encoding `project` into `path` under the busy indicator with the Export menu switched off;
    // `then` runs on the main thread with the outcome. The editor's pending change is stored first, so that
    // the video shows the page as it was last drawn.
    void encode(const std::shared_ptr<ProjectDataModel>& project, const QString& path, AfterEncode then);
    void encodeFinished(const MovieEncodeTask::Result& result);
    // Renders the chosen project into a fresh private folder; `then` gets the movie's path, or an empty
    // path after the failure has been told. The folder goes with the next call or endUploadMovie.
    void encodeUploadMovie(std::function<void(const QString& path)> then);
    void endUploadMovie();
    // The too-short warning; true when the chosen project is long enough.
    bool checkVideoSizeFor(const QString& service, bool overMainWindow);
    void encodeFailed(const QString& reason, const QString& path);
    void encodeFailed(const MovieEncodeTask::Result& result, const QString& path);
    // Through the failure reporter when there is one, so a failure shown meanwhile queues this one.
    void showEncodeFailure(const QString& message, const QString& path);
    void setExportEnabled(bool enabled);
    void alert(const QString& titleKey, const QString& message);

    PTDataModel& m_model;
    QPointer<DesktopViewController> m_editor;
    QPointer<PTFileManagerViewController> m_files;
    QPointer<QWidget> m_mainWindow;
    MovieEncodeTask m_encodeTask;
    FailureAlert m_failureAlert;
    AfterEncode m_afterEncode;
    std::unique_ptr<QTemporaryDir> m_uploadFolder;
    YouTubeVideoUploadVC* m_ytVC = nullptr;  // made at the first upload, a child
    QPointer<JxFacebook> m_fb;  // the newest client, a child
};
