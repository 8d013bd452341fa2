#pragma once

#include <QString>

// The library's Projects folder held open while every project is looked at in turn (a quit's save of a library
// of thousands): a project's list is then found from the folder itself, not by walking the folder's whole path
// again for each project. One holder, on one thread at a time.
class ProjectsFolder {
public:
    explicit ProjectsFolder(const QString& path);
    ~ProjectsFolder();
    ProjectsFolder(const ProjectsFolder&) = delete;
    ProjectsFolder& operator=(const ProjectsFolder&) = delete;

    // Whether the folder `name` in it holds `file` as a plain file, `file` itself no link (the folder is gone
    // through as the kernel finds it). False for a name that is no single folder name, and when the folder
    // could not be opened.
    bool holdsFile(const QString& name, const QString& file) const;

private:
    int m_fd = -1;
};
