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

TEST(PTDataModelRights, TypeFolderAndRightsFollowThePrefix)
{
    struct Case {
        const char* name;
        int type;
        bool inCaches, canEdit, canDuplicate;
    };
    const Case cases[] = {
        {"SSBackground000", 1, true, false, true},   {"US20240102030405678", 2, false, true, true},
        {"SDBackground000_", 3, true, false, false}, {"UDmine", 4, true, false, false},
        {"SCBackground000_", 5, true, false, false}, {"UCmine", 6, true, false, false},
        {"ssBackground000", 0, false, false, false}, {"XY", 0, false, false, false},
        {"S", 0, false, false, false},               {"", 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PTDataModel::backgroundTypeWithBackgroundName(c.name), c.type);
        EXPECT_EQ(PTDataModel::backgroundInCaches(c.name), c.inCaches);
        EXPECT_EQ(PTDataModel::canEdit(c.name), c.canEdit);
        EXPECT_EQ(PTDataModel::canDuplicate(c.name), c.canDuplicate);
    }
}

// The libraries reach the model's background-editing state and save the model's defaults.
TEST_F(PTDataModelLibrariesTest, EditedBackgroundCannotBeDeletedAndChangesAreSaved)
{
    startWithProjects({"A"});
    const QString name = model().createEmptyBackground(true);
    ASSERT_TRUE(name.startsWith("US"));
    EXPECT_TRUE(model().editBackground());
    EXPECT_EQ(model().editBackgroundName(), name);
    EXPECT_EQ(model().editedBackgroundName(), name);
    EXPECT_TRUE(strings(defaultsOnDisk().value("BackgroundsNameArrayKey")).contains(name));

    EXPECT_FALSE(model().deleteBackgroundWithName(name));
    model().setEditBackground(false);
    EXPECT_EQ(model().editedBackgroundName(), "");
    EXPECT_TRUE(model().deleteBackgroundWithName(name));
    EXPECT_FALSE(model().backgroundsNameArray().contains(name));
    EXPECT_FALSE(strings(defaultsOnDisk().value("BackgroundsNameArrayKey")).contains(name));
}

TEST_F(PTDataModelLibrariesTest, ProjectsGetTheirOwnCopiesOfStaticBackgrounds)
{
    start();
    const auto project = model().currentProjectDataModel();
    const QString copy = projectFolder("test") + "/background.png";

    model().setBackground("SSBackground001", {project});
    EXPECT_EQ(project->backgroundType(), 1);
    EXPECT_EQ(TestFiles::read(copy), TestFiles::read(model().backgroundFullPathWithBackgroundName("SSBackground001")));
    EXPECT_EQ(TestFiles::read(projectFolder("test") + "/backgroundIcon.png"),
              TestFiles::read(model().backgroundIconFullPathWithBackgroundName("SSBackground001")));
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
    const QString user = model().createBackgroundWithImage(red, false);
    model().setBackground(user, {project});
    EXPECT_EQ(project->backgroundType(), 2);
    QImage blue(red);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(model().backgroundFullPathWithBackgroundName(user)));
    model().updateProjectsWithBGName(user);
    EXPECT_EQ(TestFiles::read(copy), TestFiles::read(model().backgroundFullPathWithBackgroundName(user)));

    // A name that cannot be a file name changes nothing.
    model().setBackground("US/../../x", {project});
    EXPECT_EQ(project->curBackgroundName(), std::optional<QString>(user));
}
