#pragma once

#include "model/ProjectDataModel.h"
#include "model/UnreadablePictures.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What opening a project file repaired, and which of its pages show blank because a picture could not be read,
// told once it is open: the project opens all the same, and the person knows where to look. Every part is
// bounded, so the alert fits on the screen whatever the file holds.
class OpenedProjectReport {
public:
    OpenedProjectReport() = delete;

    // Page numbers past so many runs are counted, not written.
    static constexpr int kRunLimit = 12;
    // Files added together: so many are told in full, the rest counted.
    static constexpr int kToldLimit = 3;

    // Ascending page numbers as runs, "3, 7–9, 12"; past kRunLimit runs, "…, 23 and 40 more".
    static QString pageRuns(const QList<qint64>& pages);
    // The message for a file opened as the project `name`; empty when it read whole.
    static QString message(const QString& name, const std::optional<ProjectDataModel::Recovery>& recovery,
                           const UnreadablePictures& unreadable);
    // One message for the files of one addition (each a message()), the first kToldLimit in full.
    static QString combined(const QStringList& messages);
};
