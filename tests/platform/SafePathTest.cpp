#include "platform/SafePath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(SafePathTest, SafeComponents)
{
    const struct {
        QString name;
        bool safe;
    } cases[] = {
        {"", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"/abs", false},
        {"..\\x", false},
        {"a\\b", false},
        {QString::fromUtf16(u"a\0b", 3), false},
        {".hidden", false},
        {QString(SafePath::kMaxComponentLength, QLatin1Char('a')), true},
        {QString(SafePath::kMaxComponentLength + 1, QLatin1Char('a')), false},
        {QString(128, QChar(0x00E9)), false},  // 128 characters, but 256 bytes on disk
        {"20240102030405006", true},
        {"page 1.png", true},
        {"a..b", true},
        {QString::fromUtf8("Zeichnung \xC3\xBC"), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SafePath::isSafeComponent(c.name), c.safe) << "name of length " << c.name.size() << ": "
                                                             << c.name.toStdString();
}

// root/ with sub/, a link to sub, a link leading out, a dangling link leading out; outside/ beside it
// with a file that must survive every removal.
class SafePathTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        base = QDir(temp.path()).canonicalPath();
        root = base + "/root";
        outside = base + "/outside";
        ASSERT_TRUE(QDir().mkpath(root + "/sub/deeper"));
        ASSERT_TRUE(QDir().mkpath(outside));
        ASSERT_TRUE(QDir().mkpath(base + "/root2"));
        QFile precious(outside + "/precious");
        ASSERT_TRUE(precious.open(QIODevice::WriteOnly));
        ASSERT_TRUE(QFile::link(root + "/sub", root + "/inner"));
        ASSERT_TRUE(QFile::link(outside, root + "/escape"));
        ASSERT_TRUE(QFile::link(outside + "/missing", root + "/dangling"));
        ASSERT_TRUE(QFile::link(root, base + "/rootLink"));
    }

    bool outsideIntact() const { return QFile::exists(outside + "/precious"); }

    QTemporaryDir temp;
    QString base;
    QString root;
    QString outside;
};

TEST_F(SafePathTreeTest, ChildPathStaysInsideTheRoot)
{
    const struct {
        QString name;
        bool allowed;
    } cases[] = {
        {"new", true},      // not there yet
        {"sub", true},
        {"inner", true},    // a link, but to a folder inside
        {"escape", false},  // a link to a folder outside
        {"dangling", false},
        {"..", false},
        {"../outside", false},
    };
    for (const auto& c : cases) {
        const std::optional<QString> path = SafePath::childPath(root, c.name);
        EXPECT_EQ(path.has_value(), c.allowed) << c.name.toStdString();
        if (path) {
            EXPECT_EQ(*path, root + "/" + c.name);
        }
    }
    // The root itself may be reached through a link.
    EXPECT_EQ(SafePath::childPath(base + "/rootLink", "new"), base + "/rootLink/new");
    EXPECT_EQ(SafePath::childPath(base + "/rootLink", "sub"), base + "/rootLink/sub");
    EXPECT_FALSE(SafePath::childPath(base + "/rootLink", "escape"));
    EXPECT_FALSE(SafePath::childPath("", "new"));
}

TEST_F(SafePathTreeTest, ChildPathOfANameNotThereYetDependsOnTheRoot)
{
    const struct {
        QString root;
        bool allowed;
    } cases[] = {
        {"/root", true},
        {"/root/sub/../sub", true},  // steps the path takes
        {"/rootLink", true},
        {"/root/escape", true},      // a link as the root is the root
        {"/root/none", true},        // a folder not made yet
        {"/root/dangling", false},   // a link to nothing as the root
        {"/root/dangling/below", false},
    };
    for (const auto& c : cases) {
        const std::optional<QString> path = SafePath::childPath(base + c.root, "new");
        EXPECT_EQ(path.has_value(), c.allowed) << c.root.toStdString();
        if (path) {
            EXPECT_EQ(*path, QDir(base + c.root).filePath("new"));
        }
    }
    EXPECT_TRUE(outsideIntact());
}

TEST_F(SafePathTreeTest, IsInsideIsStrict)
{
    const struct {
        QString path;
        bool inside;
    } cases[] = {
        {root, false},
        {root + "/", false},
        {root + "/sub", true},
        {root + "/sub/../sub/deeper", true},
        {root + "/missing/deeper", true},
        {root + "/inner/deeper", true},
        {root + "2", false},  // shares the prefix, but is a sibling
        {root + "2/x", false},
        {root + "/../outside", false},
        {root + "/escape/precious", false},
        {root + "/dangling", false},
        {base, false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SafePath::isInside(root, c.path), c.inside) << c.path.toStdString();
}

TEST_F(SafePathTreeTest, RemoveRecursivelyRefusesAnythingButTheInside)
{
    for (const QString& path : {root, root + "/", base + "/root2", root + "/../outside", outside, base})
        EXPECT_FALSE(SafePath::removeRecursively(root, path)) << path.toStdString();
    EXPECT_TRUE(QDir(root + "/sub").exists());
    EXPECT_TRUE(QDir(base + "/root2").exists());
    EXPECT_TRUE(outsideIntact());
}

TEST_F(SafePathTreeTest, RemoveRecursivelyNeverFollowsLinksOut)
{
    // A link at the top is removed as a link.
    EXPECT_TRUE(SafePath::removeRecursively(root, root + "/escape"));
    EXPECT_FALSE(QFileInfo(root + "/escape").isSymLink());
    EXPECT_TRUE(outsideIntact());

    // A link deeper down is removed with its folder, its target left alone.
    ASSERT_TRUE(QFile::link(outside, root + "/sub/deeper/escape"));
    EXPECT_TRUE(SafePath::removeRecursively(root, root + "/sub"));
    EXPECT_FALSE(QFileInfo::exists(root + "/sub"));
    EXPECT_TRUE(outsideIntact());

    EXPECT_TRUE(SafePath::removeRecursively(root, root + "/dangling"));
    EXPECT_FALSE(QFileInfo(root + "/dangling").isSymLink());
    EXPECT_TRUE(SafePath::removeRecursively(root, root + "/never-existed"));
    EXPECT_TRUE(QDir(root).exists());
}

TEST(SafePath, SafeComponentsKeepTheUsableNamesInOrder)
{
    const QStringList stored{"Walk", "../x", "", "Run", ".hidden", "a/b", "Jump"};
    EXPECT_EQ(SafePath::safeComponents(stored, "test list"), QStringList({"Walk", "Run", "Jump"}));
}
