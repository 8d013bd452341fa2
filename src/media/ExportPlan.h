#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

class ProjectDataModel;

// What an export needs of a project, read once on the caller's thread, and the export's timing: one page
// lasts F = 2 / speed video frames at 25 frames per second (F need not be whole), so frame n shows page
// trunc(n / F + 1) and the video holds ceil(pages x F) frames, L = pages x F / 25 seconds.
struct ExportPlan {
    QStringList snapshotPaths;            // page i + 1's snapshot
    QStringList animatedBackgroundPaths;  // page i + 1's background frame (animated backgrounds only)
    QString staticBackgroundPath;         // the named static picture, else empty
    std::optional<QColor> backgroundColor;
    QString soundPath;
    float animationSpeed = 0.0f;

    static ExportPlan fromProject(const ProjectDataModel& project);

    qint64 pageCount() const { return snapshotPaths.size(); }
    // The speed widened from float, as the player and earlier exports compute it.
    double framesPerPage() const { return 2.0 / static_cast<double>(animationSpeed); }
    // False for a speed that is not a positive finite number or a video beyond any sensible length.
    bool isExportable() const;
    qint64 frameCount() const;
    double duration() const;
    // 1-based; clamped to the page list.
    qint64 pageForFrame(qint64 frame) const;
    QString snapshotForFrame(qint64 frame) const;
    QString animatedBackgroundForFrame(qint64 frame) const;
};
