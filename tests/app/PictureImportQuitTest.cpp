// A quit while pictures are imported as pages.

#include "ShellFixture.h"

#include "app/WriteFailureReporter.h"
#include "model/ImageData.h"
#include "model/TestFiles.h"
#include "model/TestPictures.h"
#include "platform/RenameHook.h"
#include "support/QuitGate.h"

#include <QDir>

#include <atomic>

namespace {

using PictureImportQuitTest = ShellFixture;

// Ctrl+Q while Import Pictures is under way, the import held once its first picture has become a page, until the
// program quits: the quit does not wait for the rest, the import stops before the next picture, the page made
// stays whole, and the next start says how many of how many pictures came in.
TEST_F(PictureImportQuitTest, AQuitStopsTheImportBetweenTwoPicturesAndTheNextStartSaysHowFarItCame)
{
    launch();
    const QString folder = root.filePath(QStringLiteral("Pictures"));
    ASSERT_TRUE(QDir().mkpath(folder));
    constexpr int kPictures = 20;
    QList<QByteArray> pictures;
    for (int i = 0; i < kPictures; ++i) {
        pictures.append(ImageData::dataOfPNGFile(TestPictures::filled(QSize(64, 48), QColor::fromHsv(i * 15, 255, 255))));
        TestFiles::write(QStringLiteral("%1/%2.png").arg(folder).arg(i, 2, 10, QLatin1Char('0')), pictures.last());
    }
    const std::shared_ptr<ProjectDataModel> project = editor()->prjModel();
    ASSERT_NE(project, nullptr);
    const qint64 pagesBefore = project->imageCount();
    std::atomic<int> made{0};
    const std::shared_ptr<QuitGate> gate = QuitGate::make();
    RenameHook::set([&made, gate, list = project->plistFilePath()](const QString& path) {
        if (path == list && ++made == 1)
            gate->hold();
    });
    const std::shared_ptr<void> release(nullptr, [gate](void*) {
        gate->release();
        RenameHook::set({});
    });

    // The person chooses Import Pictures and the folder.
    answerNextFileDialog(folder);
    QAction* import = PTMenuUpdate::menuItemWithTag(MenuTagEdit, 6);
    ASSERT_NE(import, nullptr);
    import->trigger();
    ASSERT_TRUE(waitUntil([&] { return made.load() > 0; }));

    // Only a bound for a failure: the quit waits for no picture after the one under way.
    const QDeadlineTimer limit(WriteFailureReporter::kQuitWaitLimit);
    quitByKeys();
    delegate.reset();
    RenameHook::set({});
    EXPECT_FALSE(limit.hasExpired()) << "the quit and the end of the program waited for the import";
    EXPECT_EQ(made.load(), 1) << "no picture became a page once the program quit";
    ASSERT_EQ(project->imageCount(), pagesBefore + 1);
    EXPECT_EQ(TestFiles::read(project->layFullPathAtPage(pagesBefore + 1, false, model.layPosition())), pictures.first());

    UserDefaults defaultsRead(root.filePath(QStringLiteral("Defaults.plist")));
    PTDataModel next(defaultsRead);
    const QString told = next.takeStartReport().cutShort.join(QLatin1Char('\n'));
    EXPECT_TRUE(told.contains(QStringLiteral("\u201c%1\u201d was cut short when the program quit: 1 of %2 pictures came in")
                                  .arg(project->curProjectName())
                                  .arg(kPictures)))
        << told.toStdString();
}

}  // namespace
