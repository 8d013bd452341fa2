#pragma once

#include "model/ProjectDataModel.h"
#include "model/UnreadablePictures.h"
#include "platform/SerialQueue.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class PTDataModel;

// The roads of project files into the project list. Opened from outside, a file the list already holds
// (the same file) is only made current; any other is unpacked into a new project that is listed with its
// file and made current, under a name of its own when a listed project has the file's name (and the result
// says so: the listed project is another one, and showing it would hide the file's own content); no file at
// all makes a new empty project "test".
// Added from the Project menu, files whose names the list holds when they are chosen are skipped; the
// others are listed without becoming current, each under a name of its own, so two chosen files of one
// name come in as two projects with two folders.
//
// Files are unpacked and read on a worker, one at a time in the order asked for, while the window stays
// live and the busy indicator tells how far the reading got; each is listed on the main thread in one
// step, with its file; a file opened from outside shows the page the editor opens it at as soon as that
// page is unpacked. A name that cannot be a folder name, or a file that does not open, changes nothing
// and is never listed, so a later Save cannot write to it. Once a file is listed, every picture its pages
// draw is tried on a worker of its own (UnreadablePictures), which takes longer than the reading: the
// window has the project meanwhile, and looked() says afterwards which pages show blank. The look stops
// between two pictures, and tells nothing, once its project is no longer listed (deleted, replaced).
// When the program quits (QuitBudget) or the opener goes, the reading and the looks stop at once, between two
// files or pictures: the files of a reading cut short are removed by the next start, and nothing of a look is
// kept anyway. Main thread; the caller tells the editor and the project manager from the signals.
class ProjectFileOpener : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Listed,         // already listed: made current when opened
        Skipped,        // added from the menu while its name is listed
        Opened,         // unpacked and listed (and current when opened)
        OpenedRenamed,  // opened from outside while its name was taken: unpacked under a name of its own
        Created,        // no file: a new empty project is current
        RefusedName,    // not a safe project name; nothing read
        Failed,         // not a readable project file; nothing listed
    };
    struct Result {
        Outcome outcome = Outcome::Failed;
        QString message;  // why, for the refusals; the name taken, for a file opened under a name of its own
        QString file;     // the path asked for (empty for a new empty project)
    };

    // What unpacks and reads a file on the worker: ProjectDataModel::initWithPTFilePath unless a test
    // puts something around it.
    using Reader = std::function<std::shared_ptr<ProjectDataModel>(
        const QString& path, const QString& name, QString* error, const std::function<void(double)>& progress,
        const std::function<void(const QImage&)>& openingPageRead)>;

    explicit ProjectFileOpener(PTDataModel& model, QObject* parent = nullptr);
    ~ProjectFileOpener() override;

    void open(const QUrl& url);
    void append(const QStringList& paths);
    // No file waits or is being read.
    bool isIdle() const { return !m_busy && m_jobs.empty(); }
    // Waits for the writes that follow each listing on the worker, for a caller about to remove projects.
    void waitForWrites() { m_worker.waitForIdle(); }
    // For files read from now on; an empty reader is the usual one, which stops with the opener.
    void setReader(Reader reader);
    // How the look tries a picture, for looks begun from now on; empty for the usual decoding.
    void setPictureCheck(UnreadablePictures::Check check) { m_pictureCheck = std::move(check); }

Q_SIGNALS:
    // The page the editor opens a file from outside at, drawn as the editor shows it, while the rest of the
    // file is still being unpacked; opened() follows, also when the file then fails.
    // `name` is the one the project will be listed under.
    void openingPageRead(const QImage& page, const QString& name);
    // A file opened from outside is handled (the list and the current index hold what they will hold).
    void opened(const ProjectFileOpener::Result& result);
    // Every file of one append is handled; one result per file, in order.
    void appended(const QList<ProjectFileOpener::Result>& results);
    // The files that opened, of a file opened from outside or of one append, are looked at (after opened()
    // or appended()): for each that held something it could not use as it was (a list repaired, pages that
    // show blank), what to tell the person at the desk (OpenedProjectReport); empty when all read whole.
    void looked(const QStringList& told);

private:
    // What is looked at of a file read: the name it is listed under, what reading it repaired and the
    // pictures its pages draw.
    struct Look {
        QString name;
        std::optional<ProjectDataModel::Recovery> recovery;
        UnreadablePictures::Drawn drawn;
        std::weak_ptr<ProjectDataModel> project;
    };
    // The looks at the files of one open or append, told together once the last is done.
    struct Looks {
        QStringList told;
        qsizetype pending = 0;
        bool closed = false;  // every file of it is handled: no look is added
        bool any = false;     // a file of it opened
    };
    struct Batch {
        QList<Result> results;
        qsizetype remaining = 0;
        std::shared_ptr<Looks> looks = std::make_shared<Looks>();
    };
    struct Job {
        QString path;
        bool makeCurrent = false;             // opened from outside
        std::shared_ptr<Batch> batch;         // added from the menu
        qsizetype slot = 0;                   // its place among the batch's results
    };

    void next();
    // The list's entry for the same file, or else for the same name when `byName`; -1 when none.
    qint64 listedIndex(const QString& path, const QString& name, bool byName = true) const;
    // `look.name` is the name the file is listed under.
    void finish(const Job& job, const std::shared_ptr<ProjectDataModel>& project, const QString& error,
                const Look& look);
    void report(const Job& job, Result result);
    // Looks at the pictures of a project just listed, on the looks' worker.
    void lookAt(const std::shared_ptr<Looks>& looks, const Look& look);
    void lookDone(const std::shared_ptr<Looks>& looks);
    // The reading and the looks are no longer wanted: the opener goes, or the program quits.
    bool isStopped() const;

    PTDataModel& m_model;
    Reader m_reader;
    UnreadablePictures::Check m_pictureCheck;
    std::atomic<bool> m_stopped{false};
    std::deque<Job> m_jobs;
    bool m_busy = false;
    // Last: they finish the file being read and the look under way (each stopped at its next file or picture)
    // before the rest of the opener goes.
    SerialQueue m_looks{QStringLiteral("ProjectFileLooks")};
    SerialQueue m_worker{QStringLiteral("ProjectFileOpener")};
};
