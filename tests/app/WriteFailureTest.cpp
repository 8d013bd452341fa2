#include "ShellFixture.h"

#include "app/TerminationSignals.h"
#include "app/WriteFailureReporter.h"
#include "canvas/Quartz2DDrawView.h"
#include "model/StoreQueue.h"
#include "panels/AlertQueue.h"
#include "platform/AppPaths.h"
#include "platform/SerialQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/QuitBudget.h"
#include "support/FileSizeLimit.h"
#include "support/QueueGate.h"
#include "support/TestTimeOuts.h"

#include <QDir>
#include <QTest>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <csignal>
#include <functional>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Failure = AtomicFile::Failure;

class WriteFailureTest : public ShellFixture {
protected:
    // A write of `path` that failed (for want of space unless told), as the atomic writer tells it.
    static void postFailure(const QString& path, Failure failure = Failure::NoSpace,
                            const QString& reason = QStringLiteral("No space left on device"))
    {
        NotificationCenter::defaultCenter().postNotification(
            kFileWriteFailedNotification, nullptr,
            {{QStringLiteral("Path"), path},
             {QStringLiteral("Failure"), static_cast<int>(failure)},
             {QStringLiteral("Reason"), reason}});
    }

    // The alerts on screen.
    static int shownAlerts()
    {
        int shown = 0;
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            const QList<LXButton*> buttons = window->findChildren<LXButton*>();
            shown += window->isVisible() && std::any_of(buttons.cbegin(), buttons.cend(), [window](const LXButton* b) {
                         return b->window() == window;
                     });
        }
        return shown;
    }

    // The alert that names `fragment` is on screen, belongs to the main window and has the keyboard.
    void expectShownOverTheMainWindow(const QString& fragment)
    {
        LXButton* button = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (button = alertButtonNaming(fragment)) && button->window()->isVisible(); }));
        QWidget* alert = button->window();
        EXPECT_EQ(alert->windowModality(), Qt::WindowModal);
        ASSERT_NE(alert->windowHandle(), nullptr);
        EXPECT_EQ(alert->windowHandle()->transientParent(), delegate->mainWindow()->windowHandle());
        EXPECT_TRUE(waitUntil([alert] { return QGuiApplication::focusWindow() == alert->windowHandle(); }));
    }
};

// What the process writes to its standard error while it lives goes to a pipe, which no full disk stops; read
// by take().
class StandardErrorCapture {
public:
    StandardErrorCapture()
    {
        if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) == 0) {
            std::fflush(stderr);
            m_saved = ::dup(STDERR_FILENO);
            ::dup2(m_pipe[1], STDERR_FILENO);
        }
    }
    ~StandardErrorCapture()
    {
        restore();
        for (const int fd : m_pipe) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    QString take()
    {
        restore();
        QByteArray said;
        char chunk[4096];
        for (ssize_t n = 0; m_pipe[0] >= 0 && (n = ::read(m_pipe[0], chunk, sizeof chunk)) > 0;)
            said.append(chunk, n);
        return QString::fromUtf8(said);
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    int m_pipe[2] = {-1, -1};
    int m_saved = -1;
};

// Sees every window that shows a text.
class ShownTextSpy : public QObject {
public:
    explicit ShownTextSpy(QString fragment) : m_fragment(std::move(fragment)) { qApp->installEventFilter(this); }
    ~ShownTextSpy() override { qApp->removeEventFilter(this); }
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            for (const QLabel* label : static_cast<QWidget*>(watched)->findChildren<QLabel*>())
                seen = seen || label->text().contains(m_fragment);
        }
        return false;
    }

private:
    QString m_fragment;
};

TEST(WriteFailureMessageTest, NamesWhatWasNotSavedAndWhy)
{
    const QString page = QDir(AppPaths::projectsDir()).filePath(QStringLiteral("Walk/20260101120000000.png"));
    const QString file = QStringLiteral("/home/a/Walk.pt");
    const struct {
        QString path;
        Failure failure;
        const char* subject;
        const char* cause;
    } cases[] = {
        {page, Failure::NoSpace, "The last change to “Walk”", "no space left on the disk"},
        {AppPaths::defaultsPath(), Failure::NoPermission, "The preferences", "no permission to write"},
        {file, Failure::ReadOnly, "“Walk.pt”", "the disk is read-only"},
        {file, Failure::Other, "“Walk.pt”", "The system said: Input/output error"},
    };
    for (const auto& c : cases) {
        const QString message = WriteFailureReporter::messageFor(c.path, c.failure, QStringLiteral("Input/output error"));
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.subject))) << qPrintable(message);
        EXPECT_TRUE(message.contains(QLatin1String(c.cause))) << qPrintable(message);
        EXPECT_TRUE(message.contains(QLatin1String("What was saved before is kept"))) << qPrintable(message);
    }
}

// Failures of one cause name each subject once, with the number of its files, and past a dozen subjects count
// the rest: a project of 2,000 pages on a full disk is one line, not 2,000.
TEST(WriteFailureMessageTest, ASubjectOfManyFilesIsOneLineWithTheirNumber)
{
    const auto pageOf = [](const QString& project, int page) {
        return QDir(AppPaths::projectsDir()).filePath(QStringLiteral("%1/%2.png").arg(project).arg(page));
    };
    const auto subjectOf = [](const QString& path) {
        // The first line names what was not saved; the lines after it list the subjects.
        return WriteFailureReporter::messageFor(path, Failure::NoSpace, QString()).section(QStringLiteral(" could"), 0, 0);
    };
    const struct {
        const char* label;
        QStringList paths;
        QStringList lines;  // the message's lines after the first
        const char* first;  // how it begins
    } cases[] = {
        {"one file", {pageOf("Walk", 1)}, {}, "The last change to “Walk” could not be saved"},
        {"2,000 files of one project", QStringList(2000, pageOf("Walk", 1)), {},
         "The last change to “Walk” (2000 files) could not be saved"},
        {"two projects", {pageOf("Walk", 1), pageOf("Run", 1), pageOf("Walk", 2)},
         {"• The last change to “Walk” (2 files)", "• The last change to “Run”"}, "The following could not be saved"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QStringList subjects;
        for (const QString& path : c.paths)
            subjects.append(subjectOf(path));
        const QStringList lines = WriteFailureReporter::messageFor(subjects, Failure::NoSpace, QString()).split(u'\n');
        EXPECT_TRUE(lines.first().startsWith(QString::fromUtf8(c.first))) << lines.first().toStdString();
        EXPECT_EQ(lines.mid(1), c.lines);
    }
    // Up to the limit every subject is named; from one past it the rest are counted.
    constexpr int kLimit = WriteFailureReporter::kNamedLimit;
    for (const int projects : {kLimit, kLimit + 1, 2000}) {
        SCOPED_TRACE(projects);
        QStringList many;
        for (int project = 0; project < projects; ++project)
            many.append(subjectOf(pageOf(QStringLiteral("P%1").arg(project), 1)));
        const QStringList lines = WriteFailureReporter::messageFor(many, Failure::NoSpace, QString()).split(u'\n');
        if (projects == kLimit) {
            ASSERT_EQ(lines.size(), 1 + kLimit);
            EXPECT_EQ(lines.last(), QStringLiteral("• ") + many.last());
        } else {
            ASSERT_EQ(lines.size(), 1 + kLimit + 1);
            EXPECT_EQ(lines.last(), QStringLiteral("• and %1 more").arg(projects - kLimit));
        }
    }
}

// 2,000 files of one project fail on a full disk, as a restart does with a project of 2,000 pages: the alert
// names the project once with their number, and it stands whole on the screen with its button in reach.
TEST_F(WriteFailureTest, TwoThousandFailuresAreOneAlertNoTallerThanTheScreen)
{
    launch();
    const QString name = model.currentProjectName();
    const QString folder = QDir(AppPaths::projectsDir()).filePath(name);
    for (int page = 0; page < 2000; ++page)
        postFailure(QDir(folder).filePath(QStringLiteral("%1.png").arg(page)));
    const QString subject = QStringLiteral("The last change to “%1”").arg(name);
    // The first failure may show at once; those that come while it is on screen wait in one alert after it.
    int alerts = 0;
    const AlertQueue& queue = AlertQueue::of(delegate->mainWindow());
    while (queue.shown() || !queue.waiting().isEmpty()) {
        ASSERT_LE(++alerts, 2);
        LXButton* button = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (button = alertButtonNaming(subject)) && button->window()->isVisible(); }));
        QWidget* alert = button->window();
        const QRect screen = alert->screen()->availableGeometry();
        EXPECT_LE(alert->height(), screen.height());
        EXPECT_TRUE(screen.contains(alert->frameGeometry())) << "whole on the screen";
        EXPECT_TRUE(screen.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size()))) << "its button too";
        const QList<QLabel*> labels = alert->findChildren<QLabel*>();
        const auto message = std::find_if(labels.cbegin(), labels.cend(),
                                          [&](const QLabel* label) { return label->text().contains(subject); });
        ASSERT_NE(message, labels.cend());
        EXPECT_EQ((*message)->text().count(subject), 1) << (*message)->text().toStdString();
        EXPECT_TRUE(closeAlertNaming(subject));
        QCoreApplication::processEvents();
    }
    EXPECT_GE(alerts, 1);
}

TEST_F(WriteFailureTest, APageOperationOnAFullDiskIsToldOnce)
{
    launch();
    const std::shared_ptr<ProjectDataModel> project = model.currentProjectDataModel();
    ASSERT_TRUE(project);
    const QString name = project->curProjectName();
    {
        const FileSizeLimit full(0);
        // The operations hand "Project.plist" to the store worker, whose writes fail on the full disk.
        project->createImageAtPage(1);
        StoreQueue::shared().waitForIdle();
        project->moveImageFrom(1, 2);
        StoreQueue::shared().waitForIdle();
    }
    ASSERT_TRUE(waitUntil([&] { return alertButtonNaming(QStringLiteral("no space left")) != nullptr; }));
    EXPECT_NE(alertButtonNaming(QStringLiteral("The last change to “%1”").arg(name)), nullptr);
    int shown = 0;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        const QList<QLabel*> labels = window->findChildren<QLabel*>();
        shown += window->isVisible()
            && std::any_of(labels.cbegin(), labels.cend(), [window](const QLabel* label) {
                   return label->window() == window && label->text().contains(QLatin1String("no space left"));
               });
    }
    EXPECT_EQ(shown, 1) << "every failure of the operation is told by one alert";
    EXPECT_TRUE(closeAlertNaming(QStringLiteral("no space left")));
}

TEST_F(WriteFailureTest, AStoreThatFailsOnAWorkerIsToldOnTheMainThread)
{
    launch();
    const auto current = model.currentProjectDataModel();
    ASSERT_NE(current, nullptr);
    const QString name = current->curProjectName();
    const QString lay = current->layFullPathAtPage(1, false, 2);
    {
        const FileSizeLimit full(0);
        // As the store queue of the editor writes a stroke.
        std::thread store([&] { EXPECT_FALSE(AtomicFile::write(lay, QByteArray(100, 'x'))); });
        store.join();
    }
    ASSERT_TRUE(waitUntil([&] { return alertButtonNaming(QStringLiteral("no space left")) != nullptr; }));
    EXPECT_TRUE(closeAlertNaming(QStringLiteral("The last change to “%1”").arg(name)));
}

// A store failed on the worker just before the quit: its notice is still on its way to the window when the
// quit reports, which tells it all the same before the program ends.
TEST_F(WriteFailureTest, AQuitTellsAFailureTheWorkerHadJustQueued)
{
    launch();
    // The way out waits for the alerts however slowly a loaded machine brings them.
    delegate->setQuitWaitLimit(std::chrono::milliseconds(TestTimeOuts::kNeverMsec));
    const auto current = model.currentProjectDataModel();
    ASSERT_NE(current, nullptr);
    const QString lay = current->layFullPathAtPage(1, false, 2);
    {
        const FileSizeLimit full(0);
        std::thread store([&] { EXPECT_FALSE(AtomicFile::write(lay, QByteArray(100, 'x'))); });
        store.join();
    }
    bool told = false;
    const QObject reader;
    QTimer::singleShot(0, &reader, [&] {
        told = alertButtonNaming(QStringLiteral("no space left")) != nullptr;
        closeAlertNaming(QString());  // whatever it says: the quit goes on once it is closed
    });
    delegate->applicationWillTerminate();
    EXPECT_TRUE(told);
}

TEST_F(WriteFailureTest, AQuitThatCannotSaveSaysSoBeforeItEnds)
{
    launch();
    // The way out waits for the alerts however slowly a loaded machine brings them.
    delegate->setQuitWaitLimit(std::chrono::milliseconds(TestTimeOuts::kNeverMsec));
    bool told = false;
    // The quit waits for the alerts; the person reads each and closes it.
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&told] {
        told = told || alertButtonNaming(QStringLiteral("could not be saved")) != nullptr;
        closeAlertNaming(QString());
    });
    reader.start(10);
    {
        const FileSizeLimit full(0);
        delegate->applicationWillTerminate();
    }
    EXPECT_TRUE(told);
}

// An alert belongs to the window the person sees, also when its failure comes before that window shows: it is
// modal to the main window, stands above it and has the keyboard, never under an unmapped window.
TEST_F(WriteFailureTest, AnAlertBelongsToTheMainWindowAlsoWhenItComesBeforeTheWindowShows)
{
    delegate = std::make_unique<AppActionDelegate>(model, undo, &router);
    postFailure(root.filePath(QStringLiteral("Early.plist")));
    delegate->applicationDidFinishLaunching();
    expectShownOverTheMainWindow(QStringLiteral("Early.plist"));
    EXPECT_TRUE(closeAlertNaming(QStringLiteral("Early.plist")));

    postFailure(root.filePath(QStringLiteral("Later.plist")));
    expectShownOverTheMainWindow(QStringLiteral("Later.plist"));
    EXPECT_TRUE(closeAlertNaming(QStringLiteral("Later.plist")));
}

// A failure that comes while another is on screen is told after it; one about a file already named is not
// told twice.
TEST_F(WriteFailureTest, FailuresThatComeWhileOneIsShownAreToldAfterItOncePerFile)
{
    launch();
    postFailure(root.filePath(QStringLiteral("First.plist")));
    ASSERT_TRUE(waitUntil([] { return alertButtonNaming(QStringLiteral("First.plist")) != nullptr; }));
    for (const char* name : {"Second.plist", "First.plist", "Second.plist"})
        postFailure(root.filePath(QLatin1String(name)));
    QCoreApplication::processEvents();
    EXPECT_EQ(shownAlerts(), 1);
    EXPECT_EQ(alertButtonNaming(QStringLiteral("Second.plist")), nullptr);

    EXPECT_TRUE(closeAlertNaming(QStringLiteral("First.plist")));
    ASSERT_TRUE(waitUntil([] { return alertButtonNaming(QStringLiteral("Second.plist")) != nullptr; }));
    EXPECT_EQ(shownAlerts(), 1);
    EXPECT_TRUE(closeAlertNaming(QStringLiteral("Second.plist")));
    ASSERT_TRUE(waitUntil([] { return shownAlerts() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(shownAlerts(), 0) << "each file was told once";
}

// Failures that come while an alert is on screen wait in one alert only with those of the same cause: the same
// kind of failure, and for a failure the system names in its own words, the same words. Each alert gives the
// reason of what it names.
TEST_F(WriteFailureTest, FailuresWaitingBehindAnAlertJoinOnlyThoseOfTheSameCause)
{
    launch();
    const struct {
        const char* label;
        Failure second;
        const char* secondReason;
        Failure third;
        const char* thirdReason;
        bool together;
    } cases[] = {
        {"no space for both", Failure::NoSpace, "No space left on device", Failure::NoSpace, "No space left on device", true},
        {"a read-only disk and no space", Failure::ReadOnly, "Read-only file system", Failure::NoSpace,
         "No space left on device", false},
        {"the same words", Failure::Other, "Input/output error", Failure::Other, "Input/output error", true},
        {"other words", Failure::Other, "Input/output error", Failure::Other, "Stale file handle", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString second = uniqueName(QStringLiteral("Second")) + QStringLiteral(".plist");
        const QString third = uniqueName(QStringLiteral("Third")) + QStringLiteral(".plist");
        postFailure(root.filePath(QStringLiteral("Shown.plist")));
        ASSERT_TRUE(waitUntil([] { return alertButtonNaming(QStringLiteral("Shown.plist")) != nullptr; }));
        postFailure(root.filePath(second), c.second, QString::fromLatin1(c.secondReason));
        postFailure(root.filePath(third), c.third, QString::fromLatin1(c.thirdReason));
        QCoreApplication::processEvents();
        EXPECT_TRUE(closeAlertNaming(QStringLiteral("Shown.plist")));
        ASSERT_TRUE(waitUntil([&] { return alertButtonNaming(second) != nullptr; }));
        EXPECT_EQ(alertButtonNaming(third) != nullptr, c.together);
        if (c.second == Failure::Other) {
            EXPECT_EQ(alertButtonNaming(QString::fromLatin1(c.secondReason)), alertButtonNaming(second));
        }
        EXPECT_TRUE(closeAlertNaming(second));
        if (!c.together) {
            ASSERT_TRUE(waitUntil([&] { return alertButtonNaming(third) != nullptr; }));
            if (c.third == Failure::Other) {
                EXPECT_EQ(alertButtonNaming(QString::fromLatin1(c.thirdReason)), alertButtonNaming(third));
            }
            EXPECT_TRUE(closeAlertNaming(third));
        }
        ASSERT_TRUE(waitUntil([] { return shownAlerts() == 0; }));
    }
}

// The way out waits for the person to read what was not saved only so long: a session that ends the program
// (a termination signal) is not held up by an alert nobody answers.
TEST_F(WriteFailureTest, AQuitThatCannotSaveEndsAfterItsWaitOnceTheAlertHasToldIt)
{
    launch();
    delegate->setQuitWaitLimit(std::chrono::milliseconds(0));
    const ShownTextSpy told(QStringLiteral("could not be saved"));
    {
        const FileSizeLimit full(0);
        delegate->applicationWillTerminate();
    }
    EXPECT_TRUE(told.seen);
    EXPECT_EQ(alertButtonNaming(QStringLiteral("could not be saved")), nullptr) << "it ended with the wait";
}

// A termination signal on a disk that stays full, as the program wires it, or a close of the window: the way
// out runs with the window still on screen, so the alert of what it could not save shows over the window and a person can answer it,
// and then the program ends. Left open past the wait (no time at all here), the alerts are cancelled and
// what they said goes to the standard error, the failed store of the stroke whose alert nobody answered with
// the rest.
TEST_F(WriteFailureTest, ATerminationSignalDuringAQuitThatCannotSaveTellsWhatWasNotSavedThenEnds)
{
    const struct {
        const char* label;
        std::function<void(QWidget* window)> end;
        bool answered;
    } cases[] = {
        {"a signal, the person answers", [](QWidget*) { std::raise(SIGTERM); }, true},
        {"a signal, nobody answers", [](QWidget*) { std::raise(SIGTERM); }, false},
        {"the window manager closes the window", [](QWidget* window) { window->windowHandle()->close(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        launch();
        TerminationSignals terminations;
        ASSERT_TRUE(terminations.isInstalled());
        QObject::connect(&terminations, &TerminationSignals::terminationRequested, delegate.get(),
                         &AppDelegate::quitApplication);
        // Answered, the way out waits for the person however slowly a loaded machine brings the alerts; not
        // answered, it waits no longer at all.
        delegate->setQuitWaitLimit(c.answered ? std::chrono::milliseconds(TestTimeOuts::kNeverMsec)
                                              : std::chrono::milliseconds(0));
        Quartz2DDrawView* view = delegate->mainWindow()->drawView();
        ASSERT_TRUE(waitUntil([&] { return view->width() > 100; }));
        const QString project = model.currentProjectName();
        StandardErrorCapture errors;
        int answeredOnScreen = 0;
        // The stroke's layer cannot be written: a folder stands where it goes.
        const QString lay = model.currentProjectDataModel()->layFullPathAtPage(1, false, model.layPosition());
        QFile::remove(lay);
        ASSERT_TRUE(QDir().mkpath(QDir(lay).filePath(QStringLiteral("in-the-way"))));
        {
            stroke(view);
            ASSERT_TRUE(waitUntil([&] { return alertButtonNaming(project) != nullptr; }));
            const FileSizeLimit full(0);
            // The person reads each alert of the way out over the window and answers it with Return. Each look
            // is a timer of its own, set before the key: the key lets the way out run, which waits for the
            // person in a loop of its own, where a repeating timer still inside its call would never fire again.
            const QObject personAround;
            std::function<void()> look = [&] {
                QTimer::singleShot(10, &personAround, look);
                if (QWindow* focus = QGuiApplication::focusWindow(); focus && alertButtonNaming(QStringLiteral("could not be saved"))
                    && delegate->mainWindow()->isVisible()) {
                    ++answeredOnScreen;
                    QTest::keyClick(focus, Qt::Key_Return);
                }
            };
            if (c.answered) {
                ASSERT_TRUE(closeAlertNaming(project));
                QTimer::singleShot(10, &personAround, look);
            }
            QTimer::singleShot(0, [&] { c.end(delegate->mainWindow()); });
            EXPECT_EQ(QApplication::exec(), 0);
        }
        const QString said = errors.take();
        EXPECT_FALSE(delegate->mainWindow()->isVisible()) << "the program quit";
        if (c.answered) {
            EXPECT_GT(answeredOnScreen, 0);
            EXPECT_FALSE(said.contains(QStringLiteral("could not be saved"))) << said.toStdString();
        } else {
            EXPECT_TRUE(said.contains(project)) << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("no space left"))) << said.toStdString();
        }
        delegate.reset();
    }
}

// Asked again while the way out waits for the person to read what it could not save, the program ends at once,
// what nobody read going to the standard error. The first quit is Ctrl+Q in the window; the second comes as the
// session or the terminal sends it, a termination signal: the window's menu and keys do not reach Quit while the
// alert shows, which is modal to the window.
TEST_F(WriteFailureTest, ASecondQuitWhileTheAlertHoldsTheQuitEndsTheWaitAtOnce)
{
    launch();
    TerminationSignals terminations;
    ASSERT_TRUE(terminations.isInstalled());
    QObject::connect(&terminations, &TerminationSignals::terminationRequested, delegate.get(),
                     &AppDelegate::quitApplication);
    // The wait would end only with the person, or after this long.
    delegate->setQuitWaitLimit(std::chrono::milliseconds(TestTimeOuts::kNeverMsec));
    QWidget* window = delegate->mainWindow();
    window->activateWindow();
    ASSERT_TRUE(waitUntil([window] { return QGuiApplication::focusWindow() == window->windowHandle(); }));
    StandardErrorCapture errors;
    bool askedAgain = false;
    bool closedForThePerson = false;
    {
        // The disk fills as the person quits, so that no failure before it stands over the window and takes
        // its keys; the way out, which runs after the key is taken, cannot save.
        std::optional<FileSizeLimit> full;
        QObject::connect(PTMenuUpdate::menuItemWithTag(MenuTagApp, 0), &QAction::triggered, &terminations,
                         [&full] { full.emplace(0); });
        QTimer session;
        QObject::connect(&session, &QTimer::timeout, [&] {
            if (!askedAgain && QuitBudget::hasBegun() && alertButtonNaming(QStringLiteral("could not be saved"))) {
                askedAgain = true;
                std::raise(SIGTERM);
            }
        });
        session.start(10);
        // Only a bound for a failure: the alert is closed as the person would, since the wait would not end.
        QTimer bound;
        QObject::connect(&bound, &QTimer::timeout,
                         [&] { closedForThePerson = closeAlertNaming(QString()) || closedForThePerson; });
        bound.start(60000);
        quitByKeys();
        full.reset();
    }
    const QString said = errors.take();
    EXPECT_TRUE(askedAgain) << "the way out told what it could not save";
    EXPECT_FALSE(closedForThePerson) << "the second quit did not end the wait";
    EXPECT_TRUE(said.contains(QStringLiteral("could not be saved"))) << said.toStdString();
    EXPECT_FALSE(window->isVisible()) << "the program quit";
}

// A store of a drawing not over when the way out can wait no longer is named on the standard error, and its
// earlier files stay. (The quit has no time at all to wait here, and the store queue is held until the way out
// is over.)
TEST_F(WriteFailureTest, AStoreNotOverWhenTheQuitCanWaitNoLongerIsNamedOnTheStandardError)
{
    std::optional<QueueGate> held;
    // Let go as the program's loop ends, before the editor's own wait then.
    const QObject context;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &context, [&held] { held.reset(); });
    launch();
    delegate->setQuitWaitLimit(std::chrono::milliseconds(0));
    Quartz2DDrawView* view = delegate->mainWindow()->drawView();
    ASSERT_TRUE(waitUntil([&] { return view->width() > 100; }));
    const QString project = model.currentProjectName();
    StandardErrorCapture errors;
    held.emplace(StoreQueue::shared());
    stroke(view);
    quitByKeys();
    const QString said = errors.take();
    EXPECT_TRUE(said.contains(QStringLiteral("The last change to “%1” could not be saved: the program ended "
                                             "before it was written. What was saved before is kept.")
                                  .arg(project)))
        << said.toStdString();
}

}  // namespace
