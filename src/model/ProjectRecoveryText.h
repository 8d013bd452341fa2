#pragma once

#include "model/ProjectDataModel.h"

#include <QString>

// What loading a project repaired or rebuilt, in sentences for the person at the desk: told with the other
// repairs of a start for a listed project, and when a project file opens.
namespace ProjectRecoveryText {

struct Sentences {
    QString recovered;  // what was repaired or rebuilt
    QString setAside;   // where the list as it was is kept; empty when nothing was kept or needed keeping
};

Sentences of(const QString& projectName, const ProjectDataModel::Recovery& recovery);

}  // namespace ProjectRecoveryText
