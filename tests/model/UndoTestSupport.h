#pragma once

#include "model/ProjectDataModel.h"

#include <QByteArray>
#include <QColor>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// Pictures with an identity, so that a page brought back by undo can be told from any other page whatever
// its files are called now.
class UndoTestSupport {
public:
    UndoTestSupport() = delete;

    static std::optional<QByteArray> fileBytes(const QString& path);
    static QByteArray pngOf(const QColor& color, QSize size = QSize(4, 3));
    // Writes every lay of every key frame (both lists) in a colour of its own, and every icon and snapshot
    // that has no file yet; adds the file names to `written`.
    static void paintDistinctLays(ProjectDataModel& model, QSet<QString>* written);
    // One line per page of a list: its kind, repeat count and the contents of its lays.
    static QStringList pageContents(const ProjectDataModel& model, bool mark);
    // The names of the files in a folder.
    static QSet<QString> filesIn(const QString& folder);
    // The files in "UndoDirectory" or "RedoDirectory" of the default undo folder.
    static QSet<QString> undoFiles(const QString& folder);
};
