/*
 * Runs three seeded sequences of 150 random page edits on a four-page project and checks the
 * project's invariants after every step. The set `written` is shared by the setup, the invariant
 * check and drawMissingFiles, which adds to it, so the check knows which files should be on disk.
 * At the end the project is saved, read back from disk and compared with the one in memory.
 */
#include "ProjectInvariants.h"
#include "ProjectTestSupport.h"
#include "RandomPageEditor.h"

#include "model/ProjectDataModel.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ProjectRandomSequence, EveryStepKeepsTheProjectWhole)
{
    QTemporaryDir pictures;
    const QString picture = pictures.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(ProjectTestSupport::writePng(picture, ProjectTestSupport::filledImage(QSize(8, 6), Qt::magenta)));
    for (unsigned seed : {1u, 2u, 3u}) {
        QSet<QString> written;
        // A fresh project for each seed, so one seed's edits never carry over into the next seed's
        // run.
        auto model = ProjectTestSupport::projectWithPages(4, &written);
        ASSERT_NE(model, nullptr);
        RandomPageEditor editor(model, seed, picture);
        for (int i = 0; i < 150; ++i) {
            const QString what = editor.step();
            const QStringList problems = ProjectInvariants::violations(*model, written);
            // The message gives the seed, the step index and the editor's own description of the
            // step, so a failing run can be replayed with the same seed.
            ASSERT_TRUE(problems.isEmpty()) << "seed " << seed << " step " << i << " (" << what.toStdString()
                                            << "):\n" << problems.join(u'\n').toStdString();
            // Draws the files the last edit left undrawn before the next step runs.
            ProjectTestSupport::drawMissingFiles(*model, &written);
        }
        // What is on disk is what was in memory.
        ASSERT_TRUE(model->saveData());
        const auto reread = ProjectDataModel::initWithProjectName(model->curProjectName());
        ASSERT_NE(reread, nullptr);
        EXPECT_EQ(reread->imagesArray(), model->imagesArray()) << "seed " << seed;
        EXPECT_EQ(reread->temporarysArray(), model->temporarysArray()) << "seed " << seed;
        const QStringList problems = ProjectInvariants::violations(*reread, written);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    }
}

}  // namespace
