#pragma once

#include "app/MovieEncodeTask.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class DesktopViewController;
class PTDataModel;
class PTFileManagerViewController;
class ProjectDataModel;
class QWidget;

// The Export menu: a video file of the chosen animation, written by the exporter on a worker thread while
// the busy indicator runs. The chosen animation is the last one selected in the project manager, else the
// current one; that one project is encoded and gives the length test, title and description of uploads.
// Main thread only.
class ExportMenuActions : public QObject {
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

    std::shared_ptr<ProjectDataModel> exportProject() const;
    // Whether the chosen project lasts more than one second at its frames per second.
    bool checkVideoSize() const;
    static bool checkVideoSize(qint64 imageCount, float animationSpeed);
    // The warning for a project that checkVideoSize refuses, naming the service it was meant for.
    static QString videoTooShortMessage(float animationSpeed, const QString& service);

    MovieEncodeTask& encodeTask() { return m_encodeTask; }

private:
    using AfterEncode = std::function<void(const MovieEncodeTask::Result&)>;

    // Starts encoding `project` into `path` under the busy indicator with the Export menu switched off;
    // `then` runs on the main thread with the outcome. The editor's pending change is stored first, so that
    // the video shows the page as it was last drawn.
    void encode(const std::shared_ptr<ProjectDataModel>& project, const QString& path, AfterEncode then);
    void encodeFinished(const MovieEncodeTask::Result& result);
    void setExportEnabled(bool enabled);
    void alert(const QString& titleKey, const QString& message);

    PTDataModel& m_model;
    QPointer<DesktopViewController> m_editor;
    QPointer<PTFileManagerViewController> m_files;
    QPointer<QWidget> m_mainWindow;
    MovieEncodeTask m_encodeTask;
    AfterEncode m_afterEncode;
};
