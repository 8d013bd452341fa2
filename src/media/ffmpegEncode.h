#pragma once

#include "platform/AtomicFile.h"

#include <QSizeF>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class ProjectDataModel;
class QIODevice;
struct ExportContainer;
struct ExportPlan;

// The frame size every caller passes.
inline constexpr QSizeF ExportFrameSize(640, 480);
// Video frames per second of every export.
inline constexpr int VideoTickRate = 25;

// Renders one project into a video file with the project's sound: each page composed over the backdrop and
// the project's background, converted to YUV 4:2:0 and encoded; the container and codecs follow the file's
// extension. The file appears only complete: it is written beside its final name and renamed into place once
// the trailer is on disk, so a failure leaves nothing behind.
//
// encoder() reads the project once at its start and then works on its own copy, so it may run on a worker
// thread while the user goes on editing. One exporter runs one export at a time.
class ffmpegEncode {
public:
    ffmpegEncode();
    ~ffmpegEncode();
    ffmpegEncode(const ffmpegEncode&) = delete;
    ffmpegEncode& operator=(const ffmpegEncode&) = delete;

    void setProjDataModel(std::shared_ptr<ProjectDataModel> model) { m_projDataModel = std::move(model); }
    std::shared_ptr<ProjectDataModel> projDataModel() const { return m_projDataModel; }
    // Whether an audio stream is added (silent when the project has no sound file). True by default.
    void setNeedAudio(bool need) { m_needAudio = need; }
    bool needAudio() const { return m_needAudio; }

    // Writes the whole video file; true only when it is complete at `path`. On false, errorString() says why
    // and no file (complete or partial) is left at `path` or beside it.
    bool encoder(const QString& path, QSizeF size);
    QString errorString() const { return m_error; }
    // Why the file could not be written (a full disk), when that was the failure; None otherwise.
    AtomicFile::Failure writeFailure() const { return m_writeFailure; }

    // Called after each video frame with (frames done, frames in all); answering false cancels the export,
    // which then fails like any other.
    void setProgressHandler(std::function<bool(qint64, qint64)> handler) { m_progress = std::move(handler); }

private:
    bool fail(const QString& why);
    bool writeFile(QIODevice& file, const ExportPlan& plan, const ExportContainer& container, int width,
                   int height);

    std::shared_ptr<ProjectDataModel> m_projDataModel;
    bool m_needAudio = true;
    QString m_error;
    AtomicFile::Failure m_writeFailure = AtomicFile::Failure::None;
    int m_fileError = 0;  // the error number of the first write of the file that failed
    std::function<bool(qint64, qint64)> m_progress;
};
