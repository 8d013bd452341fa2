// The shell's two small utilities: the event dispatcher for registered targets and the volume sizes.

#include "app/FileManagerMemory.h"
#include "app/ShortcutKeyManager.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Fixture shared by each test: two shown windows whose widgets set one `reached` flag on a key
// press, two objects to register as targets, and a log of the handlers' calls.
class ShortcutKeyManagerTest : public testing::Test {
protected:
    ShortcutKeyManagerTest()
    {
        // Showing each window gives it a platform window: press() sends to windowHandle(), which
        // Qt leaves null for a widget never shown.
        for (QWidget* window : {&first, &second}) {
            window->resize(50, 50);
            window->show();
        }
    }
    // Releasing the shared manager after each test keeps one test's registrations out of the next.
    ~ShortcutKeyManagerTest() override { ShortcutKeyManager::releaseKeyManager(); }

    // A key press as the platform delivers it: to the window first. True when it reached the window's widget.
    bool press(QWidget& window)
    {
        // Both windows write the same flag, so it is cleared before each press; sendEvent is
        // synchronous, so it can be read right after.
        reached = false;
        QKeyEvent event(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(window.windowHandle(), &event);
        return reached;
    }

    // Records every call in `calls` as "<name>" and answers `goOn`.
    ShortcutKeyManager::Handler recorder(const QString& name, bool goOn = true)
    {
        // The handler ignores the event it gets; its answer tells the manager whether the walk
        // goes on.
        return [this, name, goOn](QEvent*) {
            calls << name;
            return goOn;
        };
    }

    class Window : public QWidget {
    public:
        explicit Window(bool* reached) : m_reached(reached) {}

    protected:
        void keyPressEvent(QKeyEvent*) override { *m_reached = true; }

    private:
        bool* m_reached;
    };

    bool reached = false;
    Window first{&reached};
    Window second{&reached};
    QObject target;
    QObject other;
    QStringList calls;
};

// Both registrations share target, window and type, so only their order differs: the newer runs
// first, and the older still runs because "later" answered true.
TEST_F(ShortcutKeyManagerTest, TheLaterRegistrationRunsFirstAndAFalseAnswerConsumesTheEvent)
{
    const uint keyPress = QEvent::KeyPress;
    ShortcutKeyManager& manager = ShortcutKeyManager::sharedKeyManager();
    manager.addTarget(&target, &first, keyPress, QStringLiteral("earlier"), recorder(QStringLiteral("earlier")));
    manager.addTarget(&target, &first, keyPress, QStringLiteral("later"), recorder(QStringLiteral("later")));
    EXPECT_TRUE(press(first));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("later"), QStringLiteral("earlier")}));

    // Another window's events reach only the registrations without a window.
    calls.clear();
    // A null window hears every window; on `second` this is the only registration, so it alone
    // runs.
    manager.addTarget(&other, nullptr, keyPress, QStringLiteral("any"), recorder(QStringLiteral("any")));
    EXPECT_TRUE(press(second));
    EXPECT_EQ(calls, QStringList{QStringLiteral("any")});

    calls.clear();
    // Registered last, it runs first on `first`; its false answer ends the walk before "any",
    // "later" and "earlier" and keeps the key from the widget.
    manager.addTarget(&other, &first, keyPress, QStringLiteral("stop"), recorder(QStringLiteral("stop"), false));
    EXPECT_FALSE(press(first)) << "consumed";
    EXPECT_EQ(calls, QStringList{QStringLiteral("stop")});

    // A released manager hears nothing; the next one starts empty.
    ShortcutKeyManager::releaseKeyManager();
    calls.clear();
    EXPECT_TRUE(press(first));
    EXPECT_TRUE(calls.isEmpty());
    // The next sharedKeyManager() call makes a fresh manager with no registrations.
    EXPECT_EQ(ShortcutKeyManager::sharedKeyManager().registrationCount(), 0);
}

TEST_F(ShortcutKeyManagerTest, RemovalsTakeTheTargetsRegistrationsThatMatch)
{
    const uint keyPress = QEvent::KeyPress;
    const uint keyRelease = QEvent::KeyRelease;
    // A local manager, not the shared one, so its counts hold only these registrations.
    ShortcutKeyManager manager;
    // After fill there are five registrations (four for `target`, one for `other`), as the no-op
    // "another type" case expects; each count is five minus what the removal took, e.g. "one
    // operation" matches `target`'s key-press "a" on `first` and `second`, leaving 3.
    const auto fill = [&] {
        manager.initLocalMonitor();
        manager.addTarget(&target, &first, keyPress, QStringLiteral("a"), recorder(QStringLiteral("a")));
        manager.addTarget(&target, &first, keyPress, QStringLiteral("b"), recorder(QStringLiteral("b")));
        manager.addTarget(&target, &second, keyPress, QStringLiteral("a"), recorder(QStringLiteral("a")));
        manager.addTarget(&target, nullptr, keyRelease, QStringLiteral("a"), recorder(QStringLiteral("a")));
        manager.addTarget(&other, &first, keyPress, QStringLiteral("a"), recorder(QStringLiteral("a")));
    };
    const struct {
        const char* removal;
        std::function<void()> remove;
        qsizetype left;
    } cases[] = {
        {"target", [&] { manager.removeTarget(&target); }, 1},
        {"target in a window", [&] { manager.removeTarget(&target, &first); }, 3},
        {"target, any window, one type", [&] { manager.removeTarget(&target, nullptr, keyPress); }, 2},
        {"target, window, type", [&] { manager.removeTarget(&target, &second, keyPress); }, 4},
        {"one operation", [&] { manager.removeTarget(&target, nullptr, keyPress, QStringLiteral("a")); }, 3},
        {"another type", [&] { manager.removeTarget(&target, nullptr, QEvent::MouseButtonPress); }, 5},
    };
    for (const auto& c : cases) {
        // Names the case in any failure inside this pass.
        SCOPED_TRACE(c.removal);
        fill();
        c.remove();
        EXPECT_EQ(manager.registrationCount(), c.left);
    }

    // A target that goes takes its registrations out of the walk.
    fill();
    {
        // `passing` is destroyed at the block's end, before the press; its handler would consume
        // the event had it stayed.
        QObject passing;
        manager.addTarget(&passing, nullptr, keyPress, QStringLiteral("gone"), recorder(QStringLiteral("gone"), false));
    }
    // The remaining handlers on `first` all answer true, so the key still reaches the widget.
    EXPECT_TRUE(press(first));
    EXPECT_FALSE(calls.contains(QStringLiteral("gone")));
}

TEST(FileManagerMemoryTest, VolumesAndTheirSizesInEachUnit)
{
    const QStringList disks = FileManagerMemory::allDisks();
    ASSERT_FALSE(disks.isEmpty());
    for (const QString& root : disks) {
        const std::optional<QStorageInfo> info = FileManagerMemory::infoOfDirectory(root);
        ASSERT_TRUE(info.has_value()) << root.toStdString();
        EXPECT_FALSE(info->isReadOnly());
    }
    // The volume of the user's temporary folder, which the user can write, is among them.
    const std::optional<QStorageInfo> temp = FileManagerMemory::infoOfDirectory(QDir::tempPath());
    ASSERT_TRUE(temp.has_value());
    EXPECT_TRUE(disks.contains(temp->rootPath()));

    const double total = static_cast<double>(temp->bytesTotal());
    for (int n = 0; n <= 3; ++n) {
        SCOPED_TRACE(n);
        // Unit n divides the byte count by 1000 to the power n, not 1024: 500,000,000,000 bytes
        // give 500,000,000 at n = 1 and 500 at n = 3.
        EXPECT_DOUBLE_EQ(FileManagerMemory::memoryOfDisk(QDir::tempPath(), n), total / std::pow(1000.0, n));
        const double free = FileManagerMemory::freeMemoryOfDisk(QDir::tempPath(), n);
        EXPECT_GE(free, 0.0);
        // Free space is bounded by the volume's total in the same unit.
        EXPECT_LE(free, total / std::pow(1000.0, n));
    }
    // A path that does not exist and an empty path both give no info and a size of 0.
    for (const QString& missing : {QStringLiteral("/no/such/folder/anywhere"), QString()}) {
        EXPECT_FALSE(FileManagerMemory::infoOfDirectory(missing).has_value());
        EXPECT_EQ(FileManagerMemory::memoryOfDisk(missing, 0), 0.0);
    }
    // A negative unit gives 0 rather than a scaled size.
    EXPECT_EQ(FileManagerMemory::memoryOfDisk(QDir::tempPath(), -1), 0.0);
}

}  // namespace
