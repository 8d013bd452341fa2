#include "ManagersFixture.h"
#include "canvas/Quartz2DDrawView.h"
#include "editor/DesktopViewController.h"
#include "managers/PTProjectView.h"
#include "model/ImageData.h"
#include "model/PTUndoManager.h"
#include "panels/ElidedLabel.h"
#include "panels/ImageButton.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

using ProjectRenameTest = ManagersFixture;

// Renaming the project the editor has open moves its folder under a stroke that is still pending: the stroke
// lands in the project, the editor shows the new name, and the history keeps its steps.
TEST_F(ProjectRenameTest, TheEditorsPendingStrokeAndHistorySurviveARenameOfItsProject)
{
    listProjects({QStringLiteral("Walk")}, 0);
    const QTemporaryDir undoRoot;
    PTUndoManager undo(undoRoot.filePath(QStringLiteral("Undo")));
    DesktopViewController editor(model(), undo);
    editor.view()->resize(1280, 750);
    editor.layOutDesk(QRect(100, 100, 800, 600));
    editor.currentDataModelUpdataNotification();
    editor.outlets().frameNewBtn->click();
    const auto walkProject = project(0);
    ASSERT_NE(walkProject, nullptr);
    ASSERT_EQ(walkProject->imageCount(), 2);
    // A stroke the canvas has not handed over yet.
    QImage stroke(editor.outlets().drawView->canvas().layer().size(), QImage::Format_ARGB32_Premultiplied);
    stroke.fill(Qt::transparent);
    QPainter(&stroke).fillRect(QRect(10, 10, 50, 50), Qt::red);
    editor.outlets().drawView->pasteImage(stroke);

    PTProjectView card(model(), project(0), 0);
    ASSERT_TRUE(card.renameProjectTo(QStringLiteral("Sprint")));
    EXPECT_EQ(editor.outlets().jobNameTF->text(), QStringLiteral("Sprint"));
    EXPECT_EQ(undo.currentJobName(), QStringLiteral("Sprint"));
    const QImage stored = ImageData::imageWithContentsOfFile(
        walkProject->layFullPathAtPage(editor.cuPage(), false, model().layPosition()));
    ASSERT_FALSE(stored.isNull());
    EXPECT_EQ(stored.pixelColor(20, 20), QColor(Qt::red));

    // Every step is still there to undo under the new name, back to before the new page.
    const qsizetype steps = undo.undoArray().size();
    ASSERT_GE(steps, 2);
    for (qsizetype step = 0; step < steps; ++step) {
        ASSERT_TRUE(editor.outlets().undoBtn->isEnabled()) << step;
        editor.outlets().undoBtn->click();
    }
    editor.waitForStores();
    EXPECT_EQ(walkProject->imageCount(), 1);
}

}  // namespace
