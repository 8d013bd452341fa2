/*
 * Tests that a project with no recorded file is not written by a plain Save, that naming a file
 * records it as the current project's file for later Saves, and that a save which fails records no
 * path.
 */
#include "PTDataModelFixture.h"

#include "model/ProjectDataModel.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QUrl>

namespace {

class PTDataModelProjectFilesTest : public PTDataModelFixture {};

} // namespace

TEST_F(PTDataModelProjectFilesTest, AProjectWithoutAFileIsNotWrittenUntilTheUserNamesOne)
{
    // Index 1 makes "Run" current, and the empty path list leaves both projects with no file yet.
    PTDataModel& m = startWithProjects({"Walk", "Run"}, {}, 1);
    QString error;
    EXPECT_FALSE(m.saveToPtFile(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(m.saveToPtFileWithIndex(0));
    // Index 7 is past the two-project list, so it fails as well as the unsaved index 0.
    EXPECT_FALSE(m.saveToPtFileWithIndex(7));

    const QString file = QDir(root()).filePath("Run.pt");
    ASSERT_TRUE(m.saveToPtFileWithURL(QUrl::fromLocalFile(file), &error)) << error.toStdString();
    EXPECT_EQ(m.cuttentPTFilePath(), file);
    // Only the current project, at index 1, takes the named file; "Walk" at index 0 keeps none.
    EXPECT_EQ(m.ptFilePathWithIndex(0), "");

    // The recorded file is what a plain Save writes from then on, and it opens as the project.
    const QByteArray first = TestFiles::read(file);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(m.saveToPtFile());
    EXPECT_TRUE(ProjectDataModel::initWithPTFilePath(file) != nullptr);
}

TEST_F(PTDataModelProjectFilesTest, AFailedSaveReportsFailureAndRecordsNoPath)
{
    PTDataModel& m = startWithProjects({"Walk"});
    const QString folderInTheWay = QDir(root()).filePath("Walk.pt");
    // A folder already at the target path makes the write fail.
    ASSERT_TRUE(QDir().mkpath(folderInTheWay));

    QString error;
    EXPECT_FALSE(m.saveToPtFileWithURL(QUrl::fromLocalFile(folderInTheWay), qint64{0}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(m.ptFilePathWithIndex(0), "");
    // A URL that is not a local file is also refused.
    EXPECT_FALSE(m.saveToPtFileWithURL(QUrl(QStringLiteral("https://example.invalid/Walk.pt")), qint64{0}));
    EXPECT_EQ(m.ptFilePathWithIndex(0), "");
}
