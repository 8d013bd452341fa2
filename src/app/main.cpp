#include "app/AppActionDelegate.h"
#include "app/AppStyle.h"
#include "app/DocumentOpenRouter.h"
#include "app/LibraryHandOver.h"
#include "app/LibraryLock.h"
#include "app/SessionBusChoice.h"
#include "app/TerminationSignals.h"
#include "model/PTDataModel.h"
#include "model/PTUndoManager.h"
#include "platform/AppPaths.h"
#include "platform/LocalizedString.h"
#include "platform/QuitBudget.h"
#include "platform/Resources.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFontMetrics>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QStringList>
#include <QThreadPool>

#include <cstdio>

#include <unistd.h>

namespace {

// The program's icon, 256 pixels square: decoding it takes the main thread 3-4 ms, so it is decoded with the
// first frame's artwork and handed to the windows once they are built, before the first of them is shown.
const QString kWindowIcon = QStringLiteral("peltra.png");

// The artwork the first frame shows, in the order the window's build asks for it: decoded on worker threads
// while the main thread builds the window. A name missing here is decoded when it is asked for, as before.
const QStringList kFirstFrameArtwork = {
    kWindowIcon, QStringLiteral("desk_bg.png"), QStringLiteral("slider_horizontal.png"),
    QStringLiteral("slider_line_horizontal.png"), QStringLiteral("brushImage1.png"), QStringLiteral("roll_back_down.png"),
    QStringLiteral("roll_back.png"), QStringLiteral("roll_forward_down.png"), QStringLiteral("roll_forward.png"),
    QStringLiteral("rolling01.png"), QStringLiteral("slider_vertical.png"), QStringLiteral("slider_line_vertical_pure.png"),
    QStringLiteral("pressure_off.png"), QStringLiteral("pressure_on.png"), QStringLiteral("alert_button.png"),
    QStringLiteral("alert_button_down.png"), QStringLiteral("eraser01.png"), QStringLiteral("brush01.png"),
    QStringLiteral("brush02.png"), QStringLiteral("brush03.png"), QStringLiteral("brush04.png"),
    QStringLiteral("brush05.png"), QStringLiteral("brush06.png"), QStringLiteral("fill_tool01.png"),
    QStringLiteral("button_layer_visable01.png"), QStringLiteral("button_layer_visable02.png"),
    QStringLiteral("layer_bar01.png"), QStringLiteral("desktop_layer_bg.png"), QStringLiteral("navigator_bg.png"),
    QStringLiteral("navi_zoom_mode_down.png"), QStringLiteral("navi_zoom_mode.png"),
    QStringLiteral("navi_zoom_more_down.png"), QStringLiteral("navi_zoom_more.png"),
    QStringLiteral("navi_zoom_less_down.png"), QStringLiteral("navi_zoom_less.png"),
    QStringLiteral("color_swatch_mark.png"), QStringLiteral("color_swatch.png"), QStringLiteral("swatches_button.png"),
    QStringLiteral("color_swatches_bg.png"), QStringLiteral("fullscreen_panel.png"),
    QStringLiteral("color_swatches_full_bg.png"), QStringLiteral("layer_bar02.png"),
    QStringLiteral("desktop_Roller01.png"), QStringLiteral("scroll_h_bg.png"), QStringLiteral("scroll_h_left.png"),
    QStringLiteral("scroll_h_right.png"), QStringLiteral("scroll_h_knob.png"), QStringLiteral("scroll_v_bg.png"),
    QStringLiteral("scroll_v_up.png"), QStringLiteral("scroll_v_down.png"), QStringLiteral("scroll_v_knob.png"),
    QStringLiteral("Thumbnail01.png"), QStringLiteral("icon_background_tag.png"), QStringLiteral("file_pause02.png"),
    QStringLiteral("file_play02.png"), QStringLiteral("button_delete.png"), QStringLiteral("repeat_bg.png"),
    QStringLiteral("repeat_dec_down.png"), QStringLiteral("repeat_dec.png"), QStringLiteral("repeat_add_down.png"),
    QStringLiteral("repeat_add.png"),
};

// The side panels stand at fixed places on the screen, which only an X11 client may ask for; under Wayland
// sessions the program runs through XWayland. A platform the user chose is left alone.
bool choosePlatform()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fputs("peltra: no display found (DISPLAY is not set)\n", stderr);
        return false;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

// The first text a process measures makes Qt read every installed font's description, some 15-20 ms; the
// window's build measures its first title well after this has finished on a worker.
void readFontsAhead()
{
    QThreadPool::globalInstance()->start([font = QApplication::font()] {
        QFontMetrics(font).horizontalAdvance(QStringLiteral("Peltra"));
    });
}

// The string table is a property list of several hundred entries, some 1.5 M instructions to read; the
// window's build asks for its first string well after this has read it on a worker.
void readStringsAhead()
{
    QThreadPool::globalInstance()->start([] { LocalizedString(QString()); });
}

// The first widget given an accessible name starts Qt's accessibility bridge, which asks for the session bus,
// and connecting took the window's build 20-50 ms. Qt keeps the one connection for the whole program, failed
// or not: asking for it on a worker as Qt starts, the build later finds it made. (Where the environment names
// no bus, SessionBusChoice has made sure the answer is a quick no, never a bus launched and waited for.)
void connectSessionBusAhead()
{
    QThreadPool::globalInstance()->start([] { QDBusConnection::sessionBus(); });
}

// The way out's limit has passed with work still under way (QuitBudget): the program ends there. A store of
// a drawing not over by then was named on the standard error already; every other such piece of work leaves
// the files it replaces as they were, and the next start finishes or sweeps what it had begun.
[[noreturn]] void endAtTheQuitLimit()
{
    static constexpr char kSaid[] = "peltra: the quit's time is up; work still under way was cut short\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kSaid, sizeof kSaid - 1);
    ::_exit(0);
}

void setWindowIcon()
{
    if (const QImage icon = Resources::image(kWindowIcon); !icon.isNull())
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));
}

// A start that does not run: the standard error names each file it leaves unopened, and the person reads why.
int refuseStart(const QStringList& notOpened, const QString& message)
{
    for (const QString& file : notOpened)
        std::fprintf(stderr, "peltra: not opened: %s\n", qUtf8Printable(file));
    std::fprintf(stderr, "peltra: %s\n", qUtf8Printable(message));
    setWindowIcon();
    QMessageBox::critical(nullptr, QStringLiteral("Peltra"), message);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (!choosePlatform())
        return 1;
    SessionBusChoice::apply();
    // No organisation name: the data and settings folders are then ~/.local/share/Peltra and ~/.config/Peltra,
    // the same folders that AppPaths uses.
    QApplication::setApplicationName(QStringLiteral("Peltra"));
    QApplication::setApplicationVersion(QStringLiteral(PELTRA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("peltra"));
    // The menus stand in the window. Offering them to a desktop's global menu costs a session-bus connection
    // before the window shows, and where no bus answers (a bare X session whose bus autolaunch stalls) the
    // window never showed at all.
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication app(argc, argv);
    QApplication::setStyle(new AppStyle);

    QStringList files = DocumentOpenRouter::pathsFromArguments(QApplication::arguments().mid(1));

    // One program at a time on a library, whichever runtime folder each has: the lock is taken before anything
    // of the library is settled, swept or written, and before any socket. A start that meets it never listens:
    // it hands its files to the program that holds it, or else says which it could not and leaves the library
    // alone. A holder that quits meanwhile leaves it the library, and the files it did not hand over.
    const QString folder = AppPaths::libraryDir();
    QDir().mkpath(folder);
    LibraryLock lock(folder);
    switch (lock.take()) {
    case LibraryLock::State::Held:
        break;
    case LibraryLock::State::InUse: {
        QStringList left;
        const LibraryHandOver::Outcome handOver = LibraryHandOver::toHolder(lock, files, &left);
        if (handOver == LibraryHandOver::Outcome::HandedOver)
            return 0;
        if (handOver == LibraryHandOver::Outcome::NotHandedOver)
            return refuseStart(left, lock.inUseMessage(left));
        files = left;
        break;
    }
    case LibraryLock::State::Unavailable:
        return refuseStart(files, QStringLiteral("Peltra cannot open its library in \u201c%1\u201d.")
                                      .arg(QDir::toNativeSeparators(folder)));
    }

    // Only the library's holder takes hand-overs, and says where beside the lock.
    DocumentOpenRouter router;
    if (router.listen())
        lock.publishAddress(router.serverName());
    else
        std::fprintf(stderr, "peltra: another program answers at %s; files opened later from the desktop will not "
                             "reach this one\n", qUtf8Printable(router.serverName()));
    router.enqueue(files);
    connectSessionBusAhead();
    readFontsAhead();
    readStringsAhead();
    Resources::prefetchImages(kFirstFrameArtwork);

    if (!AppPaths::ensureFolders()) {
        std::fprintf(stderr, "peltra: cannot create the data folders in %s\n", qUtf8Printable(folder));
        setWindowIcon();
        QMessageBox::critical(nullptr, QStringLiteral("Peltra"),
                              QStringLiteral("Peltra cannot create its data folders in %1.").arg(folder));
        return 1;
    }

    // A termination signal takes the way out of the Quit command, so the delegate's saving runs, and the
    // program ends at that way's limit whatever it still does then.
    QuitBudget::setEnd(endAtTheQuitLimit);
    TerminationSignals terminations;
    if (!terminations.isInstalled())
        std::fputs("peltra: a termination signal will end the program without saving\n", stderr);

    // The application-wide model loads the project list, the libraries and the preferences first.
    AppActionDelegate delegate(PTDataModel::sharedModel(), PTUndoManager::sharedManager(), &router);
    QObject::connect(&terminations, &TerminationSignals::terminationRequested, &delegate,
                     &AppDelegate::quitApplication);
    setWindowIcon();
    delegate.applicationDidFinishLaunching();
    return QApplication::exec();
}
