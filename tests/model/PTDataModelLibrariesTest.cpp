#include "PTDataModelFixture.h"

#include "model/ProjectDataModel.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace {

QStringList strings(const QVariant& list)
{
    QStringList result;
    for (const QVariant& entry : list.toList())
        result.append(entry.toString());
    return result;
}

using PTDataModelLibrariesTest = PTDataModelFixture;

}  // namespace

// The libraries reach the model's background-editing state and save the model's defaults.
TEST_F(PTDataModelLibrariesTest, EditedBackgroundCannotBeDeletedAndChangesAreSaved)
{
    startWithProjects({"A"});
    const QString name = model().backgroundLibrary().createEmptyBackground(true);
    ASSERT_TRUE(name.startsWith("US"));
    EXPECT_TRUE(model().editBackground());
    EXPECT_EQ(model().editBackgroundName(), name);
    EXPECT_EQ(model().editedBackgroundName(), name);
    const PTDataModel::BackgroundEditing editing = model().backgroundEditing();
    EXPECT_TRUE(editing.editing);
    EXPECT_EQ(editing.name, name);
    EXPECT_TRUE(strings(defaultsOnDisk().value("BackgroundsNameArrayKey")).contains(name));

    EXPECT_FALSE(model().backgroundLibrary().deleteBackgroundWithName(name));
    model().setEditBackground(false);
    EXPECT_EQ(model().editedBackgroundName(), "");
    EXPECT_TRUE(model().backgroundLibrary().deleteBackgroundWithName(name));
    EXPECT_FALSE(model().backgroundLibrary().backgroundsNameArray().contains(name));
    EXPECT_FALSE(strings(defaultsOnDisk().value("BackgroundsNameArrayKey")).contains(name));
}

TEST_F(PTDataModelLibrariesTest, ProjectsGetTheirOwnCopiesOfStaticBackgrounds)
{
    start();
    const auto project = model().currentProjectDataModel();
    const QString copy = projectFolder("test") + "/background.png";

    model().setBackground("SSBackground001", {project});
    EXPECT_EQ(project->backgroundType(), 1);
    const BackgroundLibrary& library = model().backgroundLibrary();
    EXPECT_EQ(TestFiles::read(copy), TestFiles::read(library.backgroundFullPathWithBackgroundName("SSBackground001")));
    EXPECT_EQ(TestFiles::read(projectFolder("test") + "/backgroundIcon.png"),
              TestFiles::read(library.backgroundIconFullPathWithBackgroundName("SSBackground001")));
    EXPECT_EQ(ProjectDataModel::initWithProjectName("test")->curBackgroundName(),
              std::optional<QString>("SSBackground001"));

    // An animated background is read from the library page by page: nothing is copied.
    const auto files = QDir(projectFolder("test")).entryList(QDir::Files);
    model().setBackground("SDBackground001_", {project});
    EXPECT_EQ(project->backgroundType(), 3);
    EXPECT_EQ(QDir(projectFolder("test")).entryList(QDir::Files), files);

    // A user background's copies follow the library after it was edited.
    QImage red(8, 6, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const QString user = model().backgroundLibrary().createBackgroundWithImage(red, false);
    model().setBackground(user, {project});
    EXPECT_EQ(project->backgroundType(), 2);
    QImage blue(red);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(library.backgroundFullPathWithBackgroundName(user)));
    model().updateProjectsWithBGName(user);
    EXPECT_EQ(TestFiles::read(copy), TestFiles::read(library.backgroundFullPathWithBackgroundName(user)));

    // A name that cannot be a file name changes nothing.
    model().setBackground("US/../../x", {project});
    EXPECT_EQ(project->curBackgroundName(), std::optional<QString>(user));
}
