/*
 * Drives the export menu end to end: its length check, its save panel and its movie, Facebook and
 * YouTube paths against the real window. Each fixture test launches the shell with a three-page
 * red project, then triggers a menu item or calls the export actions directly. It waits on the
 * encode task, the busy indicator and alert buttons, since encoding and uploads finish
 * asynchronously. Uploads are sent to a loopback HTTP server whose address is written into
 * Settings. TearDown closes the alerts left over and reloads Settings.
 */
#include "ShellFixture.h"

#include "app/VideoFileDialog.h"
#include "media/ExportContainerTable.h"
#include "managers/PTFileManagerViewController.h"
#include "managers/PTProjectView.h"
#include "panels/ActivityView.h"
#include "panels/PTMenuUpdate.h"
#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/LocalizedString.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/HttpRequest.h"
#include "platform/MemorySecretStore.h"
#include "platform/Settings.h"
#include "sharing/BrowserOpener.h"
#include "sharing/JxFacebook.h"
#include "sharing/JxWebViewController.h"
#include "sharing/YouTubeVideoUploadVC.h"
#include "sharing/YoutubeServerInterface.h"
#include "support/FileSizeLimit.h"
#include "support/LoopbackHttpServer.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QMenu>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>
#include <QWindow>

#include <dlfcn.h>

namespace {

TEST(ExportLengthTest, AProjectMustLastMoreThanOneSecond)
{
    // One row per project: page count, animation speed, and whether the movie passes the length
    // check.
    struct Case {
        qint64 pages;
        float speed;
        bool longEnough;
    };
    // The frame rate is 12 times the speed, and a movie must last strictly more than one second.
    // At speed 0.5 the rate is 6 frames per second, so 6 pages is exactly one second and 7 pages
    // is the first to pass. At speed 2 the rate is 24, so 25 pages are needed.
    const Case cases[] = {
        {12, 1.0f, false},  // exactly one second at 12 frames per second
        {13, 1.0f, true},
        {0, 1.0f, false},
        {1, 1.0f, false},
        {6, 0.5f, false},
        {7, 0.5f, true},
        {24, 2.0f, false},
        {25, 2.0f, true},
        {2, 1.0f / 12.0f, true},  // one frame per second
        {1, 1.0f / 12.0f, false},
    };
    for (const Case& c : cases) {
        // Without the trace, a failing row could not be told apart from the others in the output.
        SCOPED_TRACE(testing::Message() << c.pages << " pages at speed " << c.speed);
        EXPECT_EQ(ExportMenuActions::checkVideoSize(c.pages, c.speed), c.longEnough);
    }
}

TEST(ExportLengthTest, TheWarningNamesTheFramesNeededAndTheService)
{
    // At speed 1 the rate is 12 frames per second, so 13 frames is the least that lasts more than
    // a second.
    const QString message = ExportMenuActions::videoTooShortMessage(1.0f, QStringLiteral("Facebook"));
    EXPECT_TRUE(message.contains(QStringLiteral("at least 13 frames"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("12 frames per second"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Facebook"))) << message.toStdString();
    // The frames per second are truncated, as the editor's speed bar shows them.
    EXPECT_TRUE(ExportMenuActions::videoTooShortMessage(0.45f, QStringLiteral("Youtube"))
                    .contains(QStringLiteral("at least 6 frames")));
}

TEST(VideoFileDialogTest, ANameTypedWithoutExtensionBecomesAQuickTimeMovie)
{
    QTemporaryDir folder;
    // The panel opens in the home folder with "Movie.mov" proposed.
    const std::unique_ptr<QFileDialog> dialog = VideoFileDialog::exportDialog(nullptr);
    EXPECT_EQ(dialog->directory().absolutePath(), QDir::homePath());
    EXPECT_EQ(QFileInfo(dialog->selectedFiles().value(0)).fileName(), QStringLiteral("Movie.mov"));
    for (const char* typed : {"Walk", "Walk.mp4", "Run.AVI"}) {
        SCOPED_TRACE(typed);
        // The Qt panel is used so that invoking accept completes the choice without a native
        // window waiting for the user.
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setDirectory(folder.path());
        dialog->selectFile(QString::fromLatin1(typed));
        QMetaObject::invokeMethod(dialog.get(), "accept");
        // A name with any dot keeps its extension as typed, upper case included. A bare name gains
        // ".mov".
        const QString expected = QString::fromLatin1(typed).contains(u'.') ? QString::fromLatin1(typed)
                                                                           : QString::fromLatin1(typed) + ".mov";
        ASSERT_EQ(dialog->selectedFiles().size(), 1);
        EXPECT_EQ(QFileInfo(dialog->selectedFiles().constFirst()).fileName(), expected);
    }
}

// The movie types offered are those the export writes as their names say (each checked by the media tests),
// in both cases, as the panel matches names as they are written.
TEST(VideoFileDialogTest, TheMovieTypesOfferedAreThoseTheExportWrites)
{
    const std::unique_ptr<QFileDialog> dialog = VideoFileDialog::exportDialog(nullptr);
    const QStringList filters = dialog->nameFilters();
    ASSERT_EQ(filters.size(), 2);
    const QString movies = filters.constFirst();
    const qsizetype open = movies.indexOf(u'(');
    ASSERT_GE(open, 0);
    // Takes the text after the first '(' without its last character, taken to be ')', and splits
    // it at spaces into patterns like "*.mov".
    const QStringList patterns = movies.mid(open + 1).chopped(1).split(u' ');
    QSet<QString> offered;
    // Each offered extension is expected in lower and upper case.
    for (const QString& extension : ExportContainerTable::offeredExtensions())
        offered << QStringLiteral("*.") + extension << QStringLiteral("*.") + extension.toUpper();
    EXPECT_EQ(QSet<QString>(patterns.cbegin(), patterns.cend()), offered) << movies.toStdString();
    EXPECT_FALSE(ExportContainerTable::offeredExtensions().contains(QStringLiteral("mk4"))) << "no container has that name";
}

class ExportMenuTest : public ShellFixture {
protected:
    void SetUp() override
    {
        // Looks the FFmpeg symbol up across everything already loaded. It must run before launch
        // builds the window, or the window's own loading could not be told apart.
        ffmpegBeforeLaunch = dlsym(RTLD_DEFAULT, "avformat_version") != nullptr;
        launch();
        const auto current = model.currentProjectDataModel();
        ASSERT_NE(current, nullptr);
        // Three pages are fewer than the 13 the uploads need, so upload tests add pages of their
        // own.
        setPages(*current, 3, Qt::red);
    }

    void TearDown() override
    {
        // Loops until closeAlertNaming reports nothing closed, letting each close take effect
        // before the next. This keeps one test's alerts from answering another's waits.
        while (closeAlertNaming(QString()))
            QApplication::processEvents();
        // Runs after the alerts are gone, so values a test wrote, such as serveYoutube's hosts,
        // are read again.
        Settings::reload();
    }

    // Points the video service at a loopback server that takes every sign-in and upload.
    void serveYoutube()
    {
        ASSERT_TRUE(server.listen());
        // The trailing slash is stripped so that appending "/login" gives a single slash.
        const QString base = server.url(QStringLiteral("/")).toString(QUrl::StripTrailingSlash);
        Settings::setValue(QString::fromLatin1(YoutubeServerInterface::kLoginUrlSetting),
                           base + QStringLiteral("/login"));
        Settings::setValue(QString::fromLatin1(YoutubeServerInterface::kDataHostSetting), base);
        Settings::setValue(QString::fromLatin1(YoutubeServerInterface::kUploadHostSetting), base);
        LoopbackHttpServer::Reply signedIn;
        // The sign-in is answered with a session line and the default status. The upload is
        // answered with 201 and an Atom entry carrying an id and a link.
        signedIn.body = "Auth=session\n";
        server.setReply(QStringLiteral("/login"), signedIn);
        LoopbackHttpServer::Reply uploaded;
        uploaded.status = 201;
        uploaded.body = "<entry xmlns='http://www.w3.org/2005/Atom'><id>v</id>"
                        "<link rel='alternate' href='https://example.invalid/v'/></entry>";
        server.setReply(QStringLiteral("/feeds/api/users/default/uploads"), uploaded);
    }

    // Opens the upload dialog from the menu and presses Upload with an account filled in.
    YouTubeVideoUploadVC* uploadToYoutube()
    {
        // Item 3 of the export menu is the YouTube upload.
        PTMenuUpdate::menuItemWithTag(MenuTagExport, 3)->trigger();
        YouTubeVideoUploadVC* dialog = actions().youtubeDialog();
        // Null when no dialog was made or it is hidden, as when the length check refuses the
        // project before asking.
        if (!dialog || !dialog->view()->isVisible())
            return nullptr;
        dialog->userNameTF()->setText(QStringLiteral("ann"));
        dialog->passWordTF()->setText(QStringLiteral("pw"));
        dialog->uploadBtn()->click();
        return dialog;
    }

    static bool alertShows(const char* key)
    {
        // Waits up to 60 seconds, as rendering and uploading run in the background.
        return waitUntil([key] { return alertButtonNaming(LocalizedString(QString::fromLatin1(key))) != nullptr; },
                         60000);
    }

    static QStringList uploadFolders()
    {
        // Hidden entries are listed too, so an empty list means that no rendered movie or folder
        // is left in the temporary directory.
        return QDir(AppPaths::temporaryDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    LoopbackHttpServer server;
    // Read in the export test to decide whether FFmpeg's absence before the export can be checked.
    bool ffmpegBeforeLaunch = false;  // FFmpeg was in the process before this test built its window

    ExportMenuActions& actions() { return delegate->exportActions(); }
    // Item 1 of the export menu writes a movie file; the whole menu's action is what the export
    // disables.
    static QAction* exportItem() { return PTMenuUpdate::menuItemWithTag(MenuTagExport, 1); }
    static bool exportMenuEnabled() { return PTMenuUpdate::menuWithTag(MenuTagExport)->menuAction()->isEnabled(); }

    // Pages in one colour, with snapshots the exporter reads.
    static void setPages(ProjectDataModel& project, qint64 count, const QColor& color)
    {
        // Only grows the project: pages beyond count are kept. Pages are numbered from 1. An
        // ASSERT failing here returns from this helper alone, though the test is still marked
        // failed.
        while (project.imageCount() < count)
            ASSERT_TRUE(project.createImageAtPage(project.imageCount() + 1));
        QImage snapshot(QSize(80, 60), QImage::Format_ARGB32);
        snapshot.fill(color);
        // Every page from 1 to count gets the same 80×60 picture, so pages made earlier are
        // repainted too.
        for (qint64 page = 1; page <= count; ++page)
            ASSERT_TRUE(snapshot.save(project.snapshotFullPathAtPage(page, false), "PNG"));
    }

    // True once the encode task stops within 60 seconds, whether it succeeded or failed.
    bool waitForExport() { return waitUntil([&] { return !actions().encodeTask().isRunning(); }, 60000); }

    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        // An unreadable or missing file gives an empty array, which fails the size and content
        // checks instead of throwing.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(ExportMenuTest, TheMenuItemWritesAQuickTimeMovieOfTheProjectWhileTheBusyIndicatorRuns)
{
    ASSERT_NE(exportItem(), nullptr);
    // Linked as the program is, the suite has FFmpeg only once an export loads it: the window is built without.
    // Only a process that had not loaded it before the window was built can tell (ctest runs each test in its
    // own; in a repeated or shuffled run an earlier test may have exported).
    if (!ffmpegBeforeLaunch) {
        EXPECT_EQ(dlsym(RTLD_DEFAULT, "avformat_version"), nullptr);
    }
    // Queued before the trigger, so it runs inside the modal panel's event loop that trigger
    // enters.
    QTimer::singleShot(0, [this] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(root.path());
        // A bare name, so the panel turns it into "Clip.mov".
        dialog->selectFile(QStringLiteral("Clip"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    exportItem()->trigger();

    // Checked right after the panel closes: the export is still running, with the indicator
    // animating and the export menu disabled.
    EXPECT_TRUE(ActivityView::sharedInstance()->isAnimating());
    EXPECT_EQ(ActivityView::sharedInstance()->message(), LocalizedString(QStringLiteral("Encoding...")));
    EXPECT_FALSE(exportMenuEnabled());
    ASSERT_TRUE(waitForExport());
    ASSERT_TRUE(waitUntil([] { return !ActivityView::sharedInstance()->isAnimating(); }));
    EXPECT_TRUE(exportMenuEnabled());

    const QByteArray movie = readAll(root.filePath(QStringLiteral("Clip.mov")));
    ASSERT_GT(movie.size(), 1000);
    // Bytes 4 to 7 of an ISO or QuickTime file are the type of its first box; "ftyp" there marks a
    // movie container.
    EXPECT_EQ(movie.mid(4, 4), QByteArray("ftyp"));
    EXPECT_EQ(alertButtonNaming(LocalizedString(QStringLiteral("VideoEncodeErrorAlertInfo"))), nullptr);
    // The export has now loaded FFmpeg into the process.
    EXPECT_NE(dlsym(RTLD_DEFAULT, "avformat_version"), nullptr);
}

TEST_F(ExportMenuTest, ACancelledPanelShowsNoBusyIndicator)
{
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Rejecting the panel must start nothing and leave no movie in the folder.
        dialog->reject();
    });
    exportItem()->trigger();
    EXPECT_FALSE(ActivityView::sharedInstance()->isAnimating());
    EXPECT_FALSE(actions().encodeTask().isRunning());
    EXPECT_TRUE(QDir(root.path()).entryList({QStringLiteral("*.mov")}, QDir::Files).isEmpty());
}

TEST_F(ExportMenuTest, AFailedExportLeavesTheEarlierFileAndSaysSo)
{
    // A playlist is written as files of its own beside it, which the export cannot move into place whole.
    const QString path = root.filePath(QStringLiteral("Clip.m3u8"));
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("the earlier movie");
    }
    // Hidden entries are included so that a leftover temporary file would show as a difference.
    const QStringList before = QDir(root.path()).entryList(QDir::Files | QDir::Hidden);

    actions().exportVideoToPath(path);
    ASSERT_TRUE(waitForExport());
    ASSERT_TRUE(waitUntil(
        [] { return alertButtonNaming(LocalizedString(QStringLiteral("VideoEncodeErrorAlertInfo"))) != nullptr; }));
    EXPECT_FALSE(ActivityView::sharedInstance()->isAnimating());
    EXPECT_TRUE(exportMenuEnabled());
    // The failed export must not touch the earlier file or leave any file beside it.
    EXPECT_EQ(readAll(path), QByteArray("the earlier movie"));
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files | QDir::Hidden), before);
}

TEST_F(ExportMenuTest, AFullDiskDuringAnExportIsToldOnceWithItsCause)
{
    // A short movie stays in the file's buffer until it is finished, so the disk refuses it only then, and
    // the failed write is told with its cause; the encoder's own alert would tell the same mishap again.
    const QString path = root.filePath(QStringLiteral("Full.mov"));
    {
        // Scoped, so the limit holds only while the export runs and waits, and is lifted before
        // the alerts are checked.
        const FileSizeLimit full(512);
        actions().exportVideoToPath(path);
        ASSERT_TRUE(waitForExport());
    }
    ASSERT_TRUE(waitUntil([] { return alertButtonNaming(LocalizedString(QStringLiteral("WriteFailedTitle"))) != nullptr; }));
    EXPECT_TRUE(waitUntil([] { return !ActivityView::sharedInstance()->isAnimating(); }));
    // Only the write failure is told; the encoder's alert would name the same mishap a second
    // time.
    EXPECT_EQ(alertButtonNaming(LocalizedString(QStringLiteral("VideoEncodeErrorAlertInfo"))), nullptr);
    // The failed movie is not left half-written.
    EXPECT_FALSE(QFile::exists(path));
}

// A longer movie meets the full disk while the encoder streams it: the user reads the cause, as for every
// failed write, not the encoder's "Input/output error".
TEST_F(ExportMenuTest, AFullDiskInTheMiddleOfAnExportIsToldByItsCause)
{
    const std::shared_ptr<ProjectDataModel> project = model.currentProjectDataModel();
    ASSERT_NE(project, nullptr);
    setPages(*project, 12, Qt::red);
    // Pictures that do not compress: the movie passes every buffer long before its end.
    for (qint64 page = 1; page <= 12; ++page) {
        QImage noise(QSize(640, 480), QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(noise.scanLine(y));
            for (int x = 0; x < noise.width(); ++x)
                row[x] = qRgb((x * 7919 + y * 104729 + page * 31) % 251, (x * y + page) % 253, (x ^ y) % 255);
        }
        ASSERT_TRUE(noise.save(project->snapshotFullPathAtPage(page, false), "PNG"));
    }
    // At the slowest speed each page lasts about a second: some eleven seconds of movie at the export's bit rate.
    project->setAnimationSpeed(1.0f / 12.0f);
    const QString path = root.filePath(QStringLiteral("Long.mov"));
    {
        // 100 KiB, below what the noisy movie needs, so the write fails partway through.
        const FileSizeLimit full(100 * 1024);
        actions().exportVideoToPath(path);
        ASSERT_TRUE(waitForExport());
    }
    // The alert must give the cause in plain words and not the encoder's error text.
    ASSERT_TRUE(waitUntil([] { return alertButtonNaming(QStringLiteral("no space left on the disk")) != nullptr; }));
    EXPECT_EQ(alertButtonNaming(QStringLiteral("Input/output error")), nullptr);
    EXPECT_TRUE(waitUntil([] { return !ActivityView::sharedInstance()->isAnimating(); }));
    EXPECT_FALSE(QFile::exists(path));
}

// A failed export that comes while another failure is on screen is told after it, not dropped.
TEST_F(ExportMenuTest, AFailedExportWhileAnotherFailureIsShownIsToldAfterIt)
{
    // Imitates a failed save of another file, so a write-failure alert is on screen before the
    // export fails.
    NotificationCenter::defaultCenter().postNotification(
        kFileWriteFailedNotification, nullptr,
        {{QStringLiteral("Path"), root.filePath(QStringLiteral("Elsewhere.plist"))},
         {QStringLiteral("Failure"), static_cast<int>(AtomicFile::Failure::NoSpace)},
         {QStringLiteral("Reason"), QStringLiteral("No space left on device")}});
    ASSERT_TRUE(waitUntil([] { return alertButtonNaming(QStringLiteral("Elsewhere.plist")) != nullptr; }));
    // A playlist is written as files of its own beside it, which the export refuses.
    actions().exportVideoToPath(root.filePath(QStringLiteral("Clip.m3u8")));
    ASSERT_TRUE(waitForExport());
    EXPECT_TRUE(waitUntil([] { return !ActivityView::sharedInstance()->isAnimating(); }));
    // The export's failure is held back while the first alert is open, and appears only once that
    // alert is closed.
    EXPECT_TRUE(closeAlertNaming(QStringLiteral("Elsewhere.plist")));
    EXPECT_TRUE(waitUntil(
        [] { return alertButtonNaming(LocalizedString(QStringLiteral("VideoEncodeErrorAlertInfo"))) != nullptr; }));
}

TEST_F(ExportMenuTest, TheLastSelectedProjectIsExportedElseTheCurrentOne)
{
    // With nothing chosen in the file manager, the current project is exported.
    EXPECT_EQ(actions().exportProject(), model.currentProjectDataModel());
    model.createProject(uniqueName(QStringLiteral("Walk")), std::nullopt);
    model.createProject(uniqueName(QStringLiteral("Run")), std::nullopt);
    // Captured after both projects are made, as creating a project changes which one is current.
    const std::shared_ptr<ProjectDataModel> current = model.currentProjectDataModel();
    PTFileManagerViewController* files = delegate->fileViewController();
    files->reloadData();
    const QList<PTProjectView*> cards = files->projectArray();
    // The starting project and the two new ones.
    ASSERT_GE(cards.size(), 3);
    EXPECT_EQ(actions().exportProject(), current);

    // Chosen with clicks in combine mode, which chooses the opened project first: its choice taken back, two
    // others chosen.
    const auto clickCard = [](PTProjectView* card) { QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(100, 30)); };
    // Switches the file manager into combine mode, where clicks choose and unchoose cards.
    files->cobStateBtn()->click();
    QList<PTProjectView*> others;
    for (PTProjectView* card : cards) {
        ASSERT_NE(card, nullptr);
        // Clicking the current card takes back the choice combine mode made for it.
        if (card->model() == current)
            clickCard(card);
        else
            others.append(card);
    }
    clickCard(others[0]);
    clickCard(others[1]);
    // Of several chosen projects, the last one clicked is exported.
    EXPECT_EQ(actions().exportProject(), others[1]->model());
    EXPECT_NE(actions().exportProject(), current);

    // That one project also gives the length test.
    setPages(*others[1]->model(), 13, Qt::blue);
    EXPECT_TRUE(actions().checkVideoSize());
    // A second click unchooses that card, so the export falls back to others[0].
    clickCard(others[1]);
    EXPECT_FALSE(actions().checkVideoSize());  // others[0], one page
}

TEST_F(ExportMenuTest, QuittingDuringAnExportStopsItAndLeavesNoFile)
{
    const auto current = model.currentProjectDataModel();
    ASSERT_NE(current, nullptr);
    // 0.1 speed is 1.2 frames per second, so 40 pages make about 33 seconds of movie, still
    // encoding when the window goes.
    current->setAnimationSpeed(0.1f);
    setPages(*current, 40, Qt::green);
    const QString path = root.filePath(QStringLiteral("Long.mov"));
    actions().exportVideoToPath(path);
    EXPECT_TRUE(actions().encodeTask().isRunning());
    // Destroying the delegate must stop the export before returning, as the checks follow at once.
    delegate.reset();
    EXPECT_FALSE(QFile::exists(path));
    // Hidden files are listed too, so a temporary file named after the movie would also fail.
    EXPECT_TRUE(QDir(root.path()).entryList({QStringLiteral("Long*")}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(ExportMenuTest, AnUploadOfOneSecondOrLessIsRefused)
{
    const auto current = model.currentProjectDataModel();
    ASSERT_NE(current, nullptr);
    // 12 pages at speed 1 last exactly one second, which the length check refuses.
    setPages(*current, 12, Qt::red);
    PTMenuUpdate::menuItemWithTag(MenuTagExport, 3)->trigger();
    ASSERT_TRUE(alertShows("Warning"));
    EXPECT_NE(alertButtonNaming(QStringLiteral("at least 13 frames")), nullptr);
    EXPECT_NE(alertButtonNaming(QStringLiteral("Youtube")), nullptr);
    // The refusal comes before any dialog is made and starts no busy indicator.
    EXPECT_EQ(actions().youtubeDialog(), nullptr);
    EXPECT_FALSE(ActivityView::sharedInstance()->isAnimating());
}

TEST_F(ExportMenuTest, AYouTubeUploadSignsInRendersUploadsAndRemovesTheMovie)
{
    serveYoutube();
    const auto current = model.currentProjectDataModel();
    ASSERT_NE(current, nullptr);
    setPages(*current, 13, Qt::red);
    PTMenuUpdate::menuItemWithTag(MenuTagExport, 3)->trigger();
    ASSERT_NE(actions().youtubeDialog(), nullptr);
    // Nothing is under way while the dialog asks: no busy indicator sits behind it.
    EXPECT_FALSE(ActivityView::sharedInstance()->isAnimating());
    // The dialog's title field is filled with the project's name.
    EXPECT_EQ(actions().youtubeDialog()->titleTF()->text(), current->curProjectName());
    // Cancelling through the delegate method leaves the dialog in place for uploadToYoutube to
    // open again.
    actions().youtubeVideoUploadVCDidCancel(actions().youtubeDialog());

    YouTubeVideoUploadVC* dialog = uploadToYoutube();
    ASSERT_NE(dialog, nullptr);
    // From the sign-in on, the indicator runs in the main window, where the user looks once the dialog is gone.
    EXPECT_FALSE(dialog->view()->isVisible());
    EXPECT_TRUE(ActivityView::sharedInstance()->isAnimating());
    EXPECT_EQ(ActivityView::sharedInstance()->window(), delegate->mainWindow());
    ASSERT_TRUE(alertShows("UploadSuccessfully"));
    EXPECT_FALSE(ActivityView::sharedInstance()->isAnimating());
    const QList<LoopbackHttpServer::Request> requests = server.requests();
    // Exactly two requests reach the server: the sign-in, then the upload.
    ASSERT_EQ(requests.size(), 2);
    // "ftypqt" is the QuickTime brand at the start of a .mov file, so the body carries the
    // rendered movie.
    EXPECT_TRUE(requests[1].body.contains("ftypqt")) << "a QuickTime movie travels";
    EXPECT_EQ(requests[1].headers.value("slug"), QByteArray("movie.mov"));
    // The rendered movie and its folder are removed once the upload succeeds.
    EXPECT_TRUE(uploadFolders().isEmpty()) << uploadFolders().join(u' ').toStdString();

    // The progress of the upload is shown in the busy indicator.
    actions().youtubeVideoUploadVCProcess(dialog, 0.5f);
    EXPECT_EQ(ActivityView::sharedInstance()->message(), LocalizedString(QStringLiteral("Uploading")) + "(50%)");
}

TEST_F(ExportMenuTest, AFailedRenderingOfAnUploadIsToldAndNothingIsSent)
{
    serveYoutube();
    // Long enough for the length test, but no exporter takes a speed of 0.
    const auto current = model.currentProjectDataModel();
    ASSERT_NE(current, nullptr);
    setPages(*current, 13, Qt::red);
    // A speed of 0 passes the length check but makes the rendering fail.
    current->setAnimationSpeed(0.0f);
    ASSERT_NE(uploadToYoutube(), nullptr);
    ASSERT_TRUE(alertShows("VideoEncodeErrorAlertInfo"));
    EXPECT_FALSE(ActivityView::sharedInstance()->isAnimating());
    // The upload path is never requested when the rendering fails.
    EXPECT_EQ(server.requestCount(QStringLiteral("/feeds/api/users/default/uploads")), 0);
    EXPECT_TRUE(uploadFolders().isEmpty());
}

TEST_F(ExportMenuTest, AFailedSignInIsToldAndTheNextUploadReusesTheDialog)
{
    serveYoutube();
    LoopbackHttpServer::Reply refused;
    refused.status = 403;
    refused.body = "Error=BadAuthentication\n";
    // Replaces the sign-in reply set by serveYoutube with a 403 refusal.
    server.setReply(QStringLiteral("/login"), refused);
    const auto current = model.currentProjectDataModel();
    ASSERT_NE(current, nullptr);
    setPages(*current, 13, Qt::red);
    YouTubeVideoUploadVC* dialog = uploadToYoutube();
    ASSERT_NE(dialog, nullptr);
    // The dialog is of a fixed size: its frame offers closing, not minimising or maximising.
    const Qt::WindowFlags frame = dialog->view()->windowHandle()->flags();
    EXPECT_TRUE(frame.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(frame & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    ASSERT_TRUE(alertShows("UserOrPasswordError"));
    EXPECT_FALSE(ActivityView::sharedInstance()->isAnimating());
    // The dialog is hidden after the failure, and the indicator is stopped.
    EXPECT_FALSE(dialog->view()->isVisible());

    PTMenuUpdate::menuItemWithTag(MenuTagExport, 3)->trigger();
    // Triggering the item again shows the same dialog, keeping the account name typed before.
    EXPECT_EQ(actions().youtubeDialog(), dialog);
    EXPECT_TRUE(dialog->view()->isVisible());
    EXPECT_EQ(dialog->userNameTF()->text(), QStringLiteral("ann"));
    EXPECT_FALSE(ActivityView::sharedInstance()->isAnimating());
    dialog->view()->close();
    // Closing the dialog does not start the indicator.
    EXPECT_FALSE(ActivityView::sharedInstance()->isAnimating());
}

TEST_F(ExportMenuTest, ASignInWithoutNetworkIsToldAsANetworkFailure)
{
    serveYoutube();
    // Nothing answers at the sign-in's address, as without a network.
    QTcpServer closed;
    // Listening and then closing frees a port on which nothing answers, so the connection is
    // refused.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    Settings::setValue(QString::fromLatin1(YoutubeServerInterface::kLoginUrlSetting),
                       QStringLiteral("http://127.0.0.1:%1/login").arg(port));
    const auto current = model.currentProjectDataModel();
    ASSERT_NE(current, nullptr);
    setPages(*current, 13, Qt::red);
    ASSERT_NE(uploadToYoutube(), nullptr);
    ASSERT_TRUE(alertShows("check the network"));
    // A refused connection is told as a network failure, not as a wrong password.
    EXPECT_EQ(alertButtonNaming(LocalizedString(QStringLiteral("UserOrPasswordError"))), nullptr);
    EXPECT_FALSE(ActivityView::sharedInstance()->isAnimating());
    // The upload host is still the loopback server, so no request at all shows that nothing was
    // uploaded after the failed sign-in.
    EXPECT_EQ(server.requests().size(), 0);
    EXPECT_TRUE(uploadFolders().isEmpty());
}

TEST_F(ExportMenuTest, TheEncodingsProgressShowsInTheBusyIndicatorOverTheMainWindow)
{
    const auto current = model.currentProjectDataModel();
    ASSERT_NE(current, nullptr);
    setPages(*current, 6, Qt::blue);
    // The indicator is checked right after the call, before the event loop runs.
    actions().exportVideoToPath(root.filePath(QStringLiteral("Progress.mov")));
    ActivityView* indicator = ActivityView::sharedInstance();
    EXPECT_EQ(indicator->window(), delegate->mainWindow());
    EXPECT_TRUE(indicator->isVisible());
    EXPECT_EQ(indicator->message(), LocalizedString(QStringLiteral("Encoding...")));
    // Held until the export is done, the main thread then takes the worker's reports before the outcome.
    actions().encodeTask().waitForFinished();
    // Delivers those queued calls, bringing the message to 100% while the indicator still animates
    // because the outcome has not been handled yet.
    QCoreApplication::sendPostedEvents(qApp, QEvent::MetaCall);
    EXPECT_EQ(indicator->message(), LocalizedString(QStringLiteral("Encoding...")) + QStringLiteral(" 100%"));
    EXPECT_TRUE(indicator->isAnimating());
    ASSERT_TRUE(waitUntil([&] { return !indicator->isAnimating(); }));
    EXPECT_TRUE(QFile::exists(root.filePath(QStringLiteral("Progress.mov"))));
}

TEST_F(ExportMenuTest, AFacebookUploadSignsInInTheBrowserRendersAndPostsTheChosenProject)
{
    // A memory store keeps the Facebook token out of the system keychain, and the opener records
    // URLs instead of opening a browser.
    SecretStore::setShared(std::make_unique<MemorySecretStore>());
    QList<QUrl> opened;
    BrowserOpener::setOpener([&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    ASSERT_TRUE(server.listen());
    Settings::setValue(QString::fromLatin1(JxFacebook::kGraphHostSetting), server.url(QStringLiteral("/")).toString());
    LoopbackHttpServer::Reply posted;
    posted.body = "{\"id\": \"10150\"}";
    server.setReply(QStringLiteral("/me/videos"), posted);
    const auto current = model.currentProjectDataModel();
    ASSERT_NE(current, nullptr);
    setPages(*current, 13, Qt::red);
    // No description, so the post must send an empty field.
    current->setDescription(std::nullopt);

    // Item 2 of the export menu is the Facebook upload, which opens the sign-in URL through the
    // opener.
    PTMenuUpdate::menuItemWithTag(MenuTagExport, 2)->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(alertButtonNaming(LocalizedString(QStringLiteral("FacebookNoBrowserAlert"))), nullptr);
    EXPECT_EQ(QUrlQuery(opened[0]).queryItemValue(QStringLiteral("scope"), QUrl::FullyDecoded),
              QStringLiteral("status_update,export_stream,publish_stream,offline_access,video_upload"));
    const QUrlQuery query(opened[0]);
    const QUrl redirect(query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
    // Plays the browser's part. The path "/" with the token and the returned state is resolved
    // against the redirect URI, keeping its scheme, host and port, so the request reaches the
    // app's own listener.
    HttpRequest browser(redirect.resolved(QUrl(QStringLiteral("/?access_token=fbtoken&state=%1")
                                                   .arg(query.queryItemValue(QStringLiteral("state"))))));
    ASSERT_TRUE(browser.startSynchronous());
    ASSERT_TRUE(alertShows("UploadSuccessfully"));
    EXPECT_FALSE(ActivityView::sharedInstance()->isAnimating());

    // The last request is the video post, which is multipart form data.
    const LoopbackHttpServer::Request post = server.requests().constLast();
    EXPECT_TRUE(post.body.contains("ftypqt"));
    EXPECT_TRUE(post.body.contains("name=\"title\"\r\n\r\n" + current->curProjectName().toUtf8()));
    // The empty description is followed directly by the part's closing line break.
    EXPECT_TRUE(post.body.contains("name=\"description\"\r\n\r\n\r\n"));  // empty, never "(null)"
    EXPECT_TRUE(post.body.contains("name=\"access_token\"\r\n\r\nfbtoken\r\n"));
    EXPECT_TRUE(uploadFolders().isEmpty());
    // The next upload signs in again.
    EXPECT_FALSE(SecretStore::shared().readSecret(QString::fromLatin1(JxFacebook::kTokenKey)).has_value());
    EXPECT_FALSE(actions().facebook()->isSessionValid());

    // Restores the default opener and store so later tests do not use this one's.
    BrowserOpener::setOpener({});
    SecretStore::setShared(nullptr);
}

TEST_F(ExportMenuTest, AFacebookUploadWithoutABrowserSaysSo)
{
    SecretStore::setShared(std::make_unique<MemorySecretStore>());
    int tries = 0;
    // The opener reports failure, as when no browser can be started.
    BrowserOpener::setOpener([&](const QUrl&) {
        ++tries;
        return false;
    });
    const auto current = model.currentProjectDataModel();
    ASSERT_NE(current, nullptr);
    setPages(*current, 13, Qt::red);
    PTMenuUpdate::menuItemWithTag(MenuTagExport, 2)->trigger();
    // The browser is tried only once.
    EXPECT_EQ(tries, 1);
    ASSERT_TRUE(alertShows("FacebookNoBrowserAlert"));
    EXPECT_FALSE(ActivityView::sharedInstance()->isAnimating());
    ASSERT_NE(actions().facebook(), nullptr);
    // With no browser, the sign-in web view's window is not shown either, and nothing is rendered
    // into the temporary folder.
    EXPECT_FALSE(actions().facebook()->webViewController()->window()->isVisible());
    EXPECT_TRUE(uploadFolders().isEmpty());
    BrowserOpener::setOpener({});
    SecretStore::setShared(nullptr);
}

}  // namespace
