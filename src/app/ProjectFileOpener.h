#pragma once

#include <QString>
#include <QUrl>

#include <memory>

class PTDataModel;
class ProjectDataModel;

// The roads of project files into the project list. Opened from outside, a file the list already holds
// (the same file, or a project of the same name) is only made current; any other is unpacked into a new
// project that is listed with its file and made current; no file at all makes a new empty project "test".
// Added from the Project menu, a file is listed without becoming current, and skipped when the list holds
// it. A file whose name cannot be a project's, or that does not open, changes nothing and is never listed,
// so a later Save cannot write to it. Main thread; the caller tells the editor and the project manager.
class ProjectFileOpener {
public:
    enum class Outcome {
        Listed,       // already listed: made current when opened, skipped when added
        Opened,       // unpacked and listed (and current when opened)
        Created,      // no file: a new empty project is current
        RefusedName,  // not a safe project name; nothing read
        Failed,       // not a readable project file; nothing listed
    };
    struct Result {
        Outcome outcome;
        QString message;  // why, for the refusals
    };

    explicit ProjectFileOpener(PTDataModel& model);

    Result open(const QUrl& url);
    Result append(const QString& path);

private:
    qint64 listedIndex(const QString& path, const QString& name) const;
    // Unpacks and lists the file; the project, or null with the refusal in `result`.
    std::shared_ptr<ProjectDataModel> load(const QString& path, Result& result);

    PTDataModel& m_model;
};
