#pragma once

#include "model/ProjectDataModel.h"

#include <QSet>
#include <QStringList>

// The shape every page operation keeps. Answers one line per broken rule; empty when all hold:
// - the page list is never empty, and at most kMaxTemporaryPages pages are set aside;
// - in both lists each key frame is followed by exactly its duplicates (repeat count - 1 of them, naming
//   its lays), and no duplicate stands without a key frame;
// - every lay a page names has a record, and each lay's marks are exactly the page-list pages naming it;
// - every file of `written` (names in the working folder) that a page still names exists.
class ProjectInvariants {
public:
    ProjectInvariants() = delete;

    static QStringList violations(const ProjectDataModel& model, const QSet<QString>& written);
};
