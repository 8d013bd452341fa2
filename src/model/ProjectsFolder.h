#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The library's Projects folder held open while every project is looked at in turn (a quit's save of a library
// of thousands): a project's list is then found from the folder itself, not by walking the folder's whole path
// again for each project, and the looks at every project can be taken at once beforehand, spread over the
// machine's cores. One holder, on one thread at a time.
class ProjectsFolder {
public:
    explicit ProjectsFolder(const QString& path);
    ~ProjectsFolder();
    ProjectsFolder(const ProjectsFolder&) = delete;
    ProjectsFolder& operator=(const ProjectsFolder&) = delete;

    // Whether the folder `name` in it holds `file` as a plain file, `file` itself no link (the folder is gone
    // through as the kernel finds it). False for a name that is no single folder name, and when the folder
    // could not be opened. Taken from lookAhead's looks where it took one.
    bool holdsFile(const QString& name, const QString& file) const;
    // Takes holdsFile's look at `file` in each of the folders `names` now, side by side; the caller's thread
    // takes its share, so the looks end however busy the shared threads are.
    void lookAhead(const QStringList& names, const QString& file);

private:
    bool look(const QString& name, const QString& file) const;

    int m_fd = -1;
    QString m_lookedFile;
    QHash<QString, bool> m_looked;
};
