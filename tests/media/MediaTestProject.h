#pragma once

#include "model/PTDataModel.h"
#include "model/ProjectDataModel.h"
#include "platform/UserDefaults.h"

#include <QColor>
#include <QList>
#include <QTemporaryDir>

#include <memory>

// A shared model of its own with one current project whose pages are plain colours: snapshots in the
// colour given, icons in a darker shade (so a test sees which of the two a view shows).
class MediaTestProject {
public:
    MediaTestProject();
    ~MediaTestProject();
    MediaTestProject(const MediaTestProject&) = delete;
    MediaTestProject& operator=(const MediaTestProject&) = delete;

    ProjectDataModel& project() const { return *m_project; }
    std::shared_ptr<ProjectDataModel> shared() const { return m_project; }
    QString folder() const { return m_project->projectDicPath(); }
    // A folder for exports, emptied with the fixture.
    QString outputDir() const { return m_dir.filePath("out"); }

    // Makes the page list exactly these pages (snapshots of `snapshotSize`).
    void setPages(const QList<QColor>& colors, QSize snapshotSize = QSize(80, 60));
    // The same, with snapshots whose left half is the colour and whose right half is left transparent, as a
    // page drawn on one side only: what lies under a page shows through on the right.
    void setHalfDrawnPages(const QList<QColor>& colors);
    static QColor iconColor(const QColor& c) { return QColor(c.red() / 2, c.green() / 2, c.blue() / 2); }

private:
    void setPages(const QList<QColor>& colors, QSize snapshotSize, bool leftHalfOnly);

    QTemporaryDir m_dir;
    std::unique_ptr<UserDefaults> m_defaults;
    std::shared_ptr<ProjectDataModel> m_project;
};
