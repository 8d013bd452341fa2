// What a start rebuilt from damaged or lost lists reaches the person at the desk once, over the window.

#include "ShellFixture.h"

#include "app/StartRecoveryReport.h"
#include "managers/DescriptionLabel.h"
#include "managers/PTProjectView.h"
#include "platform/LocalizedString.h"

#include <QFile>
#include <QSemaphore>

#include <algorithm>

namespace {

// The button of the alert on screen that says `fragment`; null when none does.
LXButton* alertSaying(const QString& fragment)
{
    // A window matches when any of its labels contains the fragment; the first visible LXButton
    // among its children is then returned, in findChildren order.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Hidden windows are skipped, so a dismissed alert stops matching.
        if (!window->isVisible())
            continue;
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            if (!label->text().contains(fragment))
                continue;
            for (LXButton* button : window->findChildren<LXButton*>()) {
                if (button->isVisible())
                    return button;
            }
        }
    }
    return nullptr;
}

// Each report lists rebuilt names first and set-aside names second; its other three lists stay
// empty here.
TEST(StartRecoveryReportTest, SaysWhatWasRebuiltThenWhatWasSetAside)
{
    const struct {
        const char* label;
        PTDataModel::StartReport report;
        QStringList expectedOrder;
    } cases[] = {
        {"both", {{"one", "two"}, {"kept"}, {}, {}, {}}, {"RecoveredIntro", "\u2022 one", "\u2022 two", "SetAsideIntro", "\u2022 kept"}},
        {"rebuilt only", {{"one"}, {}, {}, {}, {}}, {"RecoveredIntro", "\u2022 one"}},
        {"set aside only", {{}, {"kept"}, {}, {}, {}}, {"SetAsideIntro", "\u2022 kept"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString message = StartRecoveryReport::message(c.report);
        qsizetype at = 0;
        // The intros are keys, localized before the search; the bulleted names are searched as
        // written.
        for (QString part : c.expectedOrder) {
            if (part.endsWith(QLatin1String("Intro")))
                part = LocalizedString(part);
            // Each search starts one past the previous match, so the parts must appear in the
            // listed order; a missing part gives -1, which fails the check against `at`.
            const qsizetype found = message.indexOf(part, at);
            EXPECT_GE(found, at) << part.toStdString() << " in " << message.toStdString();
            at = found + 1;
        }
        // The set-aside intro appears exactly when something was set aside: absent for "rebuilt
        // only".
        EXPECT_EQ(message.contains(LocalizedString(QStringLiteral("SetAsideIntro"))), !c.report.setAside.isEmpty());
    }
    // An empty report gives an empty message, which leaves nothing to show.
    EXPECT_TRUE(StartRecoveryReport::message({}).isEmpty());
}

// A start over a preferences file cut short: the launched window shows what was rebuilt and where the file
// was kept, once.
TEST(StartRecoveryTest, WhatTheStartRebuiltIsToldOnceOverTheWindow)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    {
        QFile file(root.filePath(QStringLiteral("Defaults.plist")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The write stops inside a string with no closing tags, so the preferences cannot be read
        // whole.
        file.write("<?xml version=\"1.0\"?><plist><dict><key>ProjectsNameArrayKey</key><array><string>Wa");
    }
    UserDefaults defaults(root.filePath(QStringLiteral("Defaults.plist")));
    PTDataModel model(defaults);
    model.waitForLibraries();
    PTUndoManager undo(root.filePath(QStringLiteral("Undo")));
    DocumentOpenRouter router(root.filePath(QStringLiteral("peltra.socket")));
    {
        // Scoped so the delegate goes before the model, undo manager and router it was given.
        AppActionDelegate delegate(model, undo, &router);
        delegate.applicationDidFinishLaunching();
        const QString kept = QStringLiteral("Defaults.plist.unreadable");
        // Waited for rather than checked at once, since the alert is looked for among the shown
        // windows.
        ASSERT_TRUE(waitUntil([&] { return alertSaying(kept) != nullptr; }));
        EXPECT_NE(alertSaying(LocalizedString(QStringLiteral("SetAsideIntro"))), nullptr);
        LXButton* ok = alertSaying(kept);
        // Emitting the button's own signal stands for the user's tap on OK.
        Q_EMIT ok->tapped(ok);
        EXPECT_TRUE(waitUntil([&] { return alertSaying(kept) == nullptr; })) << "told once";
        // The report is taken once; nothing is left for another taker.
        EXPECT_TRUE(model.takeStartReport().isEmpty());
        delegate.applicationWillTerminate();
    }
}

// A listed project is read on a worker after the start lists it. Held in their reading, listed projects hold
// neither the launch nor the window: their cards show their names at once and the rest once they are read.
TEST(StartRecoveryTest, AListedProjectStillBeingReadNeverHoldsTheWindow)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    UserDefaults defaults(root.filePath(QStringLiteral("Defaults.plist")));
    const QStringList heldNames{QStringLiteral("Held"), QStringLiteral("Kept")};
    {
        // Scoped so this model is gone before the second one reads the same defaults.
        PTDataModel first(defaults);
        first.waitForLibraries();
        for (const QString& name : heldNames)
            ASSERT_TRUE(first.createProject(name, QStringLiteral("a note")));
        // The current project is the editor's, read first and waited for: the held ones are others.
        ASSERT_TRUE(first.createProject(QStringLiteral("Desk"), std::nullopt));
    }
    // Starts with no permits, so each reading of "Held" or "Kept" waits until released or for at
    // most 60 seconds.
    QSemaphore held;
    ProjectDataModel::setReadListedHook([&](const QString& name) {
        if (heldNames.contains(name))
            held.tryAcquire(1, 60000);
    });
    PTDataModel model(defaults);
    model.waitForLibraries();
    PTUndoManager undo(root.filePath(QStringLiteral("Undo")));
    DocumentOpenRouter router(root.filePath(QStringLiteral("peltra.socket")));
    {
        AppActionDelegate delegate(model, undo, &router);
        delegate.applicationDidFinishLaunching();
        const auto cards = [](const std::shared_ptr<ProjectDataModel>& project) {
            QList<PTProjectView*> shown;
            for (QWidget* window : QApplication::topLevelWidgets()) {
                for (PTProjectView* card : window->findChildren<PTProjectView*>()) {
                    if (card->model() == project)
                        shown.append(card);
                }
            }
            return shown;
        };
        const auto saying = [](PTProjectView* card, const QString& text) {
            for (const QLabel* label : card->findChildren<QLabel*>()) {
                if (label->text() == text)
                    return true;
            }
            return false;
        };
        QList<std::shared_ptr<ProjectDataModel>> projects;
        for (const QString& name : heldNames) {
            SCOPED_TRACE(name.toStdString());
            const std::shared_ptr<ProjectDataModel> project = model.projectDataModelWithProjectName(name);
            ASSERT_NE(project, nullptr);
            // Still unread here shows the launch returned while both readers were held.
            EXPECT_FALSE(project->isRead()) << "the launch waited for the reading";
            ASSERT_FALSE(cards(project).isEmpty());
            for (PTProjectView* card : cards(project)) {
                EXPECT_TRUE(saying(card, name));
                // "1 Frames" appears only once the project is read, so a held card shows its name
                // without it.
                EXPECT_FALSE(saying(card, QStringLiteral("1 Frames")));
            }
            projects.append(project);
        }

        // One permit per held name lets both readers finish.
        held.release(heldNames.size());
        model.waitForProjects();
        // Every card of every project read fills in.
        ASSERT_TRUE(waitUntil([&] {
            return std::all_of(projects.begin(), projects.end(), [&](const std::shared_ptr<ProjectDataModel>& project) {
                const QList<PTProjectView*> shown = cards(project);
                return !shown.isEmpty() && std::all_of(shown.begin(), shown.end(), [&](PTProjectView* card) {
                    // A card counts as filled only when both its frame count and its note have
                    // arrived.
                    return saying(card, QStringLiteral("1 Frames")) && card->descriptionView()->text() == QStringLiteral("a note");
                });
            });
        }));
        // Clearing the hook keeps later reads in this process from being held.
        ProjectDataModel::setReadListedHook({});
        delegate.applicationWillTerminate();
    }
}

}  // namespace
