#pragma once

#include "model/PTDataModel.h"

#include <QString>

class QWidget;

// Tells the person at the desk, once, what the start had to rebuild from the folders on disk and what it kept
// aside, in one alert over the window it speaks for; in an alert of its own, the listed projects whose project
// file is not where it was, which is no damage; in another, the changes of projects that the end of the
// last run cut short, and what became of them; and in another, the project folders it did not open (links).
// Main thread.
class StartRecoveryReport {
public:
    StartRecoveryReport() = delete;

    // The alert's message: what was rebuilt, then what was set aside, one line each.
    static QString message(const PTDataModel::StartReport& report);
    // The message of the alert of project files not found.
    static QString missingFilesMessage(const PTDataModel::StartReport& report);
    // The message of the alert of changes cut short.
    static QString cutShortMessage(const PTDataModel::StartReport& report);
    // The message of the alert of project folders not opened.
    static QString notOpenedMessage(const PTDataModel::StartReport& report);
    // Takes the model's report and shows it; nothing when there is nothing to tell.
    static void tell(PTDataModel& model, QWidget* window);
};
