#pragma once

#include <QDeadlineTimer>
#include <QFutureWatcher>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class PTUndoManager;
class ProjectDataModel;

// Imports pictures as new pages on a worker thread: the chosen files and folders become the sorted picture
// paths, each is read and checked whole (a file that is no whole picture is skipped and named in the
// result), the insertion page moves to the end of the run that holds it, the history records the import, and
// the project inserts one page per picture, reporting its progress as it goes. The answer reaches the
// owner's thread. One import at a time.
//
// Once the program quits (QuitBudget), or the owner goes, the import stops between two pictures: the pages
// made stay, each whole, and the answer says it was cut short. No wait for it outlasts the quit's deadline.
class PictureImport {
public:
    struct Result {
        std::shared_ptr<ProjectDataModel> project;
        qint64 beginPage = 0;   // the pictures follow this page
        qint64 count = 0;       // pages inserted
        qint64 pictures = 0;    // whole pictures found: a page each, unless cut short
        bool cutShort = false;  // stopped between two pictures
        QStringList skipped;    // each file that is no whole picture: its name and why
    };
    using Done = std::function<void(const Result& result)>;

    PictureImport() = default;
    ~PictureImport();
    PictureImport(const PictureImport&) = delete;
    PictureImport& operator=(const PictureImport&) = delete;

    // From the start until the answer has been handed over.
    bool isRunning() const { return m_running; }
    // False, starting nothing, while an import runs.
    bool start(std::shared_ptr<ProjectDataModel> project, PTUndoManager& undoManager, const QStringList& chosen,
               quint64 beginPage, qint64 layPosition, Done done);
    // The way out: waits until `deadline` for the import under way, which the quit stops. Answers its result,
    // once, when it ended cut short by then; nothing for one that ran to its end, still runs, or none at all.
    std::optional<Result> cutShortBy(QDeadlineTimer deadline);
    // The whole import on the calling thread, asking `stop` before each picture. `beginPage` counts from 0
    // (before the first page) and is brought within the project's pages.
    static Result run(const std::shared_ptr<ProjectDataModel>& project, PTUndoManager& undoManager,
                      const QStringList& chosen, quint64 beginPage, qint64 layPosition,
                      const std::function<bool()>& stop = {});

private:
    struct Work;

    QFutureWatcher<Result> m_watcher;
    // The last import started, shared with its worker.
    std::shared_ptr<Work> m_work;
    bool m_running = false;
};
