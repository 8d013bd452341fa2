// The running window's alerts, as a person meets them: files handed over from the desktop that do not open, a
// write that failed, questions left open while another project comes. One alert is on screen at a time and it
// is the one that takes the click and the keys; what waits behind it shows once it is answered; files refused
// together are named in one alert; and afterwards the desk takes keys again.

#include "DeskFixture.h"

#include "panels/DeleteAlertView.h"
#include "panels/ImageButton.h"
#include "platform/AtomicFile.h"
#include "platform/LocalizedString.h"
#include "support/FileSizeLimit.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <functional>
#include <optional>

namespace {

class DeskAlertsTest : public DeskFixture {
protected:
    // Launched, with the hand-over socket a later start of the program reaches.
    void launchListening()
    {
        ASSERT_TRUE(router.listen());
        launchDesk();
        QObject::connect(&delegate->opener(), &ProjectFileOpener::opened, &handled, [this] { ++handledCount; });
    }

    // A file that is no project at all, as any file may be given the extension.
    QString damagedFile(const QString& name)
    {
        const QString path = root.filePath(name + QStringLiteral(".pt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray noise(5000, Qt::Uninitialized);
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
        file.write(noise);
        return path;
    }

    // A later start of the program hands `paths` over, as `peltra <paths>` does.
    void handOver(const QStringList& paths)
    {
        const DocumentOpenRouter second(root.filePath(QStringLiteral("peltra.socket")));
        ASSERT_TRUE(second.handOver(paths));
        handedCount += paths.size();
    }

    // Every file handed over has arrived, has been read and is handled.
    bool roadIsQuiet() const
    {
        return handledCount == handedCount && router.pendingPaths().isEmpty() && delegate->opener().isIdle();
    }

    // The one alert on screen, once it shows, names every fragment and has the keyboard; null otherwise.
    static LXButton* theOneAlertNaming(const QStringList& fragments)
    {
        LXButton* button = nullptr;
        const bool shown = waitUntil([&] {
            const QList<QWidget*> alerts = shownWindowsHolding<LXButton>();
            button = alertButtonNaming(fragments.first());
            return alerts.size() == 1 && button && button->window() == alerts.first()
                && QGuiApplication::focusWindow() == alerts.first()->windowHandle();
        });
        if (!shown)
            return nullptr;
        for (const QString& fragment : fragments) {
            if (alertButtonNaming(fragment) != button)
                return nullptr;
        }
        return button;
    }

    // No alert is left on screen, the desk has the keyboard back, and "n" adds a page.
    void expectTheDeskTakesKeysAgain()
    {
        ASSERT_TRUE(waitUntil([this] {
            return shownWindowsHolding<LXButton>().isEmpty()
                && QGuiApplication::focusWindow() == delegate->mainWindow()->windowHandle();
        }));
        const std::shared_ptr<ProjectDataModel> project = editor()->prjModel();
        ASSERT_NE(project, nullptr);
        const qint64 pages = project->imageCount();
        type('n');
        EXPECT_EQ(project->imageCount(), pages + 1);
    }

    QObject handled;
    int handedCount = 0;
    int handledCount = 0;
};

// With an alert on screen (a file that did not open, a write that failed), more damaged files are handed over,
// each by a start of its own: they wait behind it, and once it is answered (a click on its button) one alert
// names them all, which Return answers.
TEST_F(DeskAlertsTest, FilesRefusedWhileAnAlertShowsAreToldTogetherOnceItIsAnswered)
{
    launchListening();
    const struct {
        const char* first;
        std::function<void()> tell;
        const char* told;
    } cases[] = {
        {"a file that does not open", [this] { handOver({damagedFile(QStringLiteral("Bad0"))}); }, "Bad0.pt"},
        {"a write that failed",
         [this] {
             NotificationCenter::defaultCenter().postNotification(
                 kFileWriteFailedNotification, nullptr,
                 {{QStringLiteral("Path"), root.filePath(QStringLiteral("Walk.pt"))},
                  {QStringLiteral("Failure"), static_cast<int>(AtomicFile::Failure::NoSpace)},
                  {QStringLiteral("Reason"), QStringLiteral("No space left on device")}});
         },
         "Walk.pt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        c.tell();
        LXButton* first = theOneAlertNaming({QString::fromLatin1(c.told)});
        ASSERT_NE(first, nullptr);
        const QString stem = uniqueName(QStringLiteral("Bad"));
        const QStringList names = {stem + QStringLiteral("a.pt"), stem + QStringLiteral("b.pt"),
                                   stem + QStringLiteral("c.pt")};
        for (const QString& name : names)
            handOver({damagedFile(QFileInfo(name).completeBaseName())});
        ASSERT_TRUE(waitUntil([this] { return roadIsQuiet(); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(theOneAlertNaming({QString::fromLatin1(c.told)}), first) << "the first stays, alone";

        click(first);
        LXButton* together = theOneAlertNaming(names);
        ASSERT_NE(together, nullptr) << "one alert names every file refused meanwhile";
        type(Qt::Key_Return);
        expectTheDeskTakesKeysAgain();
    }
}

// Eight hostile files handed over at once: one alert names them all, Escape answers it.
TEST_F(DeskAlertsTest, ManyFilesHandedOverAtOnceAreToldInOneAlert)
{
    launchListening();
    QStringList files;
    QStringList names;
    for (int i = 0; i < 8; ++i) {
        const QString name = uniqueName(QStringLiteral("Hostile"));
        files.append(damagedFile(name));
        names.append(name + QStringLiteral(".pt"));
    }
    const qsizetype listed = model.projectsNameArray().size();
    handOver(files);
    ASSERT_TRUE(waitUntil([this] { return roadIsQuiet(); }));
    ASSERT_NE(theOneAlertNaming(names), nullptr);
    EXPECT_EQ(model.projectsNameArray().size(), listed);
    type(Qt::Key_Escape);
    expectTheDeskTakesKeysAgain();
}

// A question about the page on the desk, left open while a file handed over from the desktop opens another
// project, goes away with the project it asked about: nothing of either project is touched, and the desk takes
// keys again.
TEST_F(DeskAlertsTest, OpeningAnotherProjectCancelsTheQuestionsAboutThePageLeft)
{
    launchListening();
    const struct {
        const char* question;
        std::function<void()> ask;
        QList<QWidget*> (*shown)();
    } cases[] = {
        {"the delete question", [] { type(Qt::Key_Delete); }, &shownWindowsHolding<LXButton>},
        {"the clear question", [] { type('c'); }, &shownWindowsHolding<LXButton>},
        {"the chooser", [this] { click(outlets().frameDeleteBtn); }, &shownWindowsHolding<DeleteAlertView>},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        type('n');
        drawAcrossCanvas();
        const std::shared_ptr<ProjectDataModel> left = editor()->prjModel();
        ASSERT_NE(left, nullptr);
        const QStringList leftPages = pageLays(*left);
        c.ask();
        ASSERT_TRUE(waitUntil([&] { return c.shown().size() == 1; }));

        const QString name = uniqueName(QStringLiteral("Arrived"));
        handOver({projectFile(name)});
        ASSERT_TRUE(waitUntil([&] { return roadIsQuiet() && editor()->prjModel()->curProjectName() == name; }));
        EXPECT_TRUE(waitUntil([&] { return c.shown().isEmpty(); })) << "cancelled with the project it asked about";
        EXPECT_EQ(pageLays(*left), leftPages);
        EXPECT_EQ(editor()->prjModel()->imageCount(), 1);
        expectTheDeskTakesKeysAgain();
        EXPECT_EQ(pageLays(*left), leftPages);
    }
}

// The disk is full from the moment the program starts: every file grows no further, held before the model is
// made.
struct DiskFullFromTheStart {
    std::optional<FileSizeLimit> full{std::in_place, 0};
};

class ColdStartOnAFullDiskTest : public DiskFullFromTheStart, public DeskAlertsTest {};

// A first start on a full disk: the first project's list, the preferences, the drawing preferences, the
// built-in backgrounds and the stamp set all fail before the window is there. Once it shows, one alert over it
// names them all; answered, the desk takes keys (the disk has room again by then).
TEST_F(ColdStartOnAFullDiskTest, WhatFailedBeforeTheWindowShowedIsToldOnceItShows)
{
    full.reset();
    launch();
    const QStringList failed = {QStringLiteral("\u201ctest\u201d"), QFileInfo(defaults.path()).fileName(),
                                QStringLiteral("ExtendUserInfo.plist"),
                                LocalizedString(QStringLiteral("WriteFailedBuiltInBackgrounds")),
                                QStringLiteral("\u201cShapes\u201d"), QStringLiteral("no space left")};
    LXButton* told = theOneAlertNaming(failed);
    ASSERT_NE(told, nullptr);
    EXPECT_TRUE(delegate->mainWindow()->isVisible());
    EXPECT_EQ(told->window()->windowHandle()->transientParent(), delegate->mainWindow()->windowHandle());
    type(Qt::Key_Return);
    expectTheDeskTakesKeysAgain();
}

}  // namespace
