/*
 * Runs each kind of change the undo manager records once against a fresh project: the change is
 * recorded and made, saved, then undone and redone. A state string of the fields these changes
 * touch is compared in memory and, through stateOnDisk, after reading the project back, while
 * cuPage is checked against the page each case expects after the change, the undo and the redo.
 */
#include "ProjectTestSupport.h"

#include "model/PTUndoManager.h"
#include "model/ProjectDataModel.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Folds what the five kinds of change touch into one string, so a single comparison checks them
// all: the page count, page 2's repeat count, whether lay 1 on page 2 is open and whether the
// background is open.
QString state(ProjectDataModel& model)
{
    return QStringLiteral("pages %1, repeat %2, lay %3, background %4")
        .arg(model.imageCount())
        .arg(model.keyFrameDupCountWithPage(2))
        .arg(model.isOpenWithPage(2, 1))
        .arg(model.isOpenOfBackground());
}

QString stateOnDisk(const ProjectDataModel& model)
{
    // Writes are awaited before the project is read back from its files, so the reread reflects
    // the undo or redo just made.
    ProjectTestSupport::waitForWrites();
    const auto reread = ProjectDataModel::initWithProjectName(model.curProjectName());
    // On a failed read the failure is recorded without stopping the case, and the empty string
    // returned then fails the comparison that follows.
    if (!reread) {
        ADD_FAILURE() << "the project cannot be read again";
        return {};
    }
    return state(*reread);
}

// Each change is recorded first and then made, as its caller does; undo brings back the state before it and
// redo the state after it, in memory and in "Project.plist", and leaves the page to show in cuPage.
TEST(UndoSettings, UndoAndRedoEachKind)
{
    using Change = std::function<void(PTUndoManager&, ProjectDataModel&)>;
    const struct {
        const char* what;
        Change change;
        // pageBefore is set as the shown page before the change; pageAfterChange is expected once
        // the change is made and again after redo, pageAfterUndo after undo. For "new page at 4"
        // that is 3, then 4, then 3 again.
        qint64 pageBefore, pageAfterChange, pageAfterUndo;
    } cases[] = {
        {"page change", [](PTUndoManager& m, ProjectDataModel&) { m.addTempWithPageSet(2, 5); }, 2, 5, 2},
        {"new page at 4",
         [](PTUndoManager& m, ProjectDataModel& p) {
             m.addTempWithPageNew(4);
             p.createImageAtPage(4);
         },
         3, 4, 3},
        {"lay hidden",
         [](PTUndoManager& m, ProjectDataModel& p) {
             m.addTempWithLayposition(1, false, 2);
             p.setPage(2, 1, false);
         },
         2, 2, 2},
        {"repeat count",
         [](PTUndoManager& m, ProjectDataModel& p) {
             m.addTempWithKeyFrameDupCountChange(3, 2);
             p.setKeyFrameDupCount(3, 2);
         },
         2, 2, 2},
        {"background shown",
         [](PTUndoManager& m, ProjectDataModel& p) {
             m.addTempWithBackgroundOpen(true);
             p.setBackgroundOpen(true);
         },
         2, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds its own four-page project and manager, so no case's undo history
        // reaches another.
        auto model = ProjectTestSupport::projectWithPages(4);
        ASSERT_NE(model, nullptr);
        PTUndoManager manager;
        manager.resetWithJobName(model->curProjectName(), model);
        manager.setCuPage(c.pageBefore);
        const QString before = state(*model);
        c.change(manager, *model);
        // Saving after the change makes the file hold the after-state, so the reread after redo
        // compares against a saved state.
        ASSERT_TRUE(model->saveData());
        const QString after = state(*model);
        EXPECT_EQ(manager.cuPage(), c.pageAfterChange);

        // Undo writes the property list even when the entry changes nothing in the project.
        model->setAnimationSpeed(0.5f);
        ASSERT_TRUE(manager.undo());
        EXPECT_EQ(state(*model), before);
        EXPECT_EQ(stateOnDisk(*model), before);
        const auto reread = ProjectDataModel::initWithProjectName(model->curProjectName());
        ASSERT_NE(reread, nullptr);
        EXPECT_EQ(reread->animationSpeed(), 0.5f);
        EXPECT_EQ(manager.cuPage(), c.pageAfterUndo);

        ASSERT_TRUE(manager.redo());
        EXPECT_EQ(state(*model), after);
        EXPECT_EQ(stateOnDisk(*model), after);
        EXPECT_EQ(manager.cuPage(), c.pageAfterChange);
        // Only one entry was recorded, so once it is redone there is nothing left to redo.
        EXPECT_FALSE(manager.redo());
    }
}

}  // namespace
