#include "model/ProjectsFolder.h"

#include "support/TestFolders.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

void writeFile(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("list");
}

// A project's list is found only where a write of it would land as a plain file; a name from the list of
// projects that is no folder name never leads out of the folder.
TEST(ProjectsFolderTest, AListIsHeldOnlyAsAPlainFileInTheNamedFolder)
{
    const QDir root(TestFolders::root());
    ASSERT_TRUE(root.mkpath(QStringLiteral("Projects/plain")));
    writeFile(root.filePath(QStringLiteral("Projects/plain/Project.plist")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("Projects/empty")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("Projects/folderInPlace/Project.plist")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("Projects/linkedList")));
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("Projects/plain/Project.plist")),
                            root.filePath(QStringLiteral("Projects/linkedList/Project.plist"))));
    // Gone through as the kernel finds it, as a write of the list goes.
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("Projects/plain")), root.filePath(QStringLiteral("Projects/linkedFolder"))));
    writeFile(root.filePath(QStringLiteral("Project.plist")));

    const struct {
        const char* name;
        bool held;
    } cases[] = {
        {"plain", true},         {"empty", false},  {"folderInPlace", false}, {"linkedList", false},
        {"linkedFolder", true},  {"missing", false}, {"..", false},           {"", false},
        {"plain/../..", false},
    };
    // Looked at one by one, and all at once beforehand (every name but the last, which is looked at then).
    for (const bool ahead : {false, true}) {
        ProjectsFolder projects(root.filePath(QStringLiteral("Projects")));
        if (ahead) {
            QStringList names;
            for (const auto& c : cases)
                names.append(QString::fromUtf8(c.name));
            names.removeLast();
            projects.lookAhead(names, QStringLiteral("Project.plist"));
        }
        for (const auto& c : cases) {
            EXPECT_EQ(projects.holdsFile(QString::fromUtf8(c.name), QStringLiteral("Project.plist")), c.held)
                << c.name << (ahead ? " looked at ahead" : "");
        }
        EXPECT_FALSE(projects.holdsFile(QStringLiteral("plain"), QStringLiteral("Other.plist")));
    }

    EXPECT_FALSE(ProjectsFolder(root.filePath(QStringLiteral("NoSuchFolder"))).holdsFile(QStringLiteral("plain"), QStringLiteral("Project.plist")));
}

}  // namespace
