// A library of thousands of projects used for an afternoon, as a person has it: this build's peltra (or each
// program of PELTRA_APPS, a comma-separated list of name=path, e.g. "before=<main's build>,after=<this build>") on
// the X display named by DISPLAY (1600 x 1000, with a window manager), with libraries of 1, 2, 2,000 and 5,000
// varied projects (1 to 200 pages, most of them few; long names in Latin, Cyrillic, Greek and Japanese letters;
// descriptions), the first current, measured in the same run and in turn within each iteration (so that the
// machine's load weighs on all alike). The pointer is over the program's windows. Each launch measures:
// - start: from starting the program to its main window mapped, and the main thread's processor time until then;
// - memory and threads, once the start's work is done and the window has been quiet for 1.5 s;
// - scrolling: "P" opens the project strip; the resident memory then, and again after the list's bar has been
//   dragged a point at a time to its end and back to its top (every card passing through sight);
// - switch: the first two cards are clicked in turn, three times each; each click's longest main-thread step and
//   the bytes the program wrote meanwhile (its processes' write_bytes);
// - duplicate: the Duplicate command on the first project (40 pages) until the copy is listed; delete: the copy,
//   found at the list's end, opened and deleted with its card's button and the confirmation's Return;
// - drop: the second card dragged to the first row and dropped (from its press to the quiet after the drop);
//   combine: the first two projects chosen and combined, until the one absorbed is gone from disk;
// - quit: Ctrl+Q until the process has ended (looked at every millisecond); its wall time, and its main thread's
//   longest step.
// The longest main-thread step of each is what the person waits for (processor time plus disk waits, see
// MainThreadProbe). After each launch the library is put back as it was. Each library is started once before the
// launches measured. Counters, by library size; then the 5,000-project library's against one project's (combine,
// drop and switch: against two). The iteration's time is the largest library's start.

#include "support/MainThreadProbe.h"
#include "support/RunningApp.h"
#include "support/TestPointer.h"

#include "model/PTDataModel.h"
#include "model/ProjectDataModel.h"
#include "platform/AppPaths.h"
#include "platform/UserDefaults.h"

#include <QByteArray>
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QString>
#include <QTemporaryDir>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kScreenWidth = 1600;
constexpr int kScreenHeight = 1000;
constexpr int kSwitchRounds = 3;
// The libraries measured side by side: one project, two (the least a switch, a drop and a combine need), and
// thousands; PELTRA_LIBRARIES (e.g. "1,2,60") measures others, the first of one project and the second of two.
std::vector<int> librarySizes()
{
    std::vector<int> sizes;
    for (const QByteArray& size : qgetenv("PELTRA_LIBRARIES").split(','))
        if (const int count = size.toInt(); count > 0)
            sizes.push_back(count);
    if (sizes.size() < 3)
        sizes = {1, 2, 2000, 5000};
    return sizes;
}
// The first project, current and duplicated, and the second, which the drop moves and the combine joins.
constexpr qint64 kFirstPages = 40;
constexpr qint64 kSecondPages = 3;
constexpr qint64 kMostPages = 200;

// --- The library ---

QImage pageIcon(qint64 page)
{
    QImage icon(kPageIconSize, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(QColor::fromHsv(static_cast<int>(page * 70 % 360), 200, 220));
    painter.drawEllipse(QPointF(20 + 7 * (page % 14), 46), 14, 14);
    return icon;
}

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// The pages of project `index`: most have a dozen or fewer, one in ten up to 200.
qint64 pagesOf(int index)
{
    if (index == 0)
        return kFirstPages;
    if (index == 1)
        return kSecondPages;
    const quint32 h = static_cast<quint32>(index) * 2654435761u;
    return h % 10 == 0 ? 1 + (h / 10) % kMostPages : 1 + (h / 10) % 12;
}

// Long names in four scripts, each a folder name as the program takes them.
QString nameOf(int index)
{
    switch (index % 4) {
    case 0: return QStringLiteral("Walk cycle %1, a name longer than its card shows").arg(index);
    case 1: return QStringLiteral("\u0410\u043d\u0438\u043c\u0430\u0446\u0438\u044f %1 \u2014 \u0434\u043b\u0438\u043d\u043d\u043e\u0435 \u043d\u0430\u0437\u0432\u0430\u043d\u0438\u0435").arg(index);
    case 2: return QStringLiteral("\u52d5\u753b\u30d7\u30ed\u30b8\u30a7\u30af\u30c8%1\u30fb\u3068\u3066\u3082\u9577\u3044\u540d\u524d").arg(index);
    default: return QStringLiteral("\u0396\u03c9\u03ae %1 \u03ba\u03b9\u03bd\u03bf\u03cd\u03bc\u03b5\u03bd\u03c9\u03bd \u03c3\u03c7\u03b5\u03b4\u03af\u03c9\u03bd").arg(index);
    }
}

QString descriptionOf(int index)
{
    static const QStringList lines = {
        QStringLiteral("A bouncing ball for the class."),
        QStringLiteral("Storyboard for the second scene: the door opens, the cat looks in, and leaves again."),
        QStringLiteral("\u041d\u0430\u0431\u0440\u043e\u0441\u043a\u0438 \u0434\u043b\u044f \u0444\u0438\u043b\u044c\u043c\u0430."),
        QStringLiteral("\u96e8\u306e\u65e5\u306e\u7df4\u7fd2\u3002\n\u4e8c\u884c\u76ee\u3002"),
    };
    return lines[index % lines.size()].repeated(1 + index % 3);
}

// A library of `count` projects in a home of its own, made once per size with the program's own model: a project
// of 200 drawn pages first (lays, icons, snapshots), whose pages and files the others take as many as they have
// (their files linked, not copied), each with its name and description; the built-in libraries installed; the
// first project current. A launch changes nothing in it that the next one would notice (restoreLibrary).
struct Library {
    QString home;
    QString projects;
    QStringList names;  // as listed
};

Library makeLibrary(int count)
{
    static QTemporaryDir root;
    static std::map<int, Library> made;
    if (const auto it = made.find(count); it != made.end())
        return it->second;
    Library library;
    library.home = RunningApp::makeHome(root.filePath(QStringLiteral("library%1").arg(count)));
    const QString previousLibrary = AppPaths::libraryDir();
    const QString previousConfig = AppPaths::configDir();
    AppPaths::setLibraryDir(library.home + QStringLiteral("/.local/share/Peltra"));
    AppPaths::setConfigDir(library.home + QStringLiteral("/.config/Peltra"));
    AppPaths::ensureFolders();
    library.projects = AppPaths::projectsDir();
    {
        UserDefaults defaults(AppPaths::defaultsPath());
        PTDataModel model(defaults);
        model.waitForLibraries();
        // The pages every project takes from: 200 of them, each drawn.
        const QString masterName = QStringLiteral("Pages to share");
        const std::shared_ptr<ProjectDataModel> master = ProjectDataModel::initWithProjectName(masterName);
        for (qint64 page = 2; page <= kMostPages; ++page)
            master->createImageAtPage(page);
        master->saveData();
        QImage lay(1280, 960, QImage::Format_ARGB32_Premultiplied);
        lay.fill(Qt::transparent);
        {
            QPainter painter(&lay);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(Qt::black, 6));
            painter.drawEllipse(QPointF(640, 480), 300, 200);
        }
        const QByteArray layBytes = png(lay);
        for (qint64 page = 1; page <= kMostPages; ++page) {
            for (const int position : {1, 2})
                writeFile(master->layFullPathAtPage(page, false, position), layBytes);
        }
        // Made from the lays, so written after them.
        for (qint64 page = 1; page <= kMostPages; ++page) {
            const QByteArray icon = png(pageIcon(page));
            writeFile(master->iconFullPathAtPage(page, false), icon);
            writeFile(master->snapshotFullPathAtPage(page, false), icon);
        }
        const QList<PageInfo> pages = master->imagesArray();
        const QMap<QString, LayInfo> lays = master->laysDictionary();
        const QString masterFolder = master->projectDicPath();
        for (int i = 0; i < count; ++i) {
            const QString name = nameOf(i);
            const std::shared_ptr<ProjectDataModel> project = ProjectDataModel::initWithProjectName(name);
            const QList<PageInfo> own = pages.mid(0, pagesOf(i));
            QMap<QString, LayInfo> ownLays;
            QSet<QString> files;
            for (const PageInfo& page : own) {
                for (const QString& layName : page.laysArray) {
                    ownLays.insert(layName, lays.value(layName));
                    files.insert(layName + QStringLiteral(".png"));
                }
                files << page.iconName + QStringLiteral("Icon.png") << page.iconName + QStringLiteral("Snapshot.png");
            }
            for (const QString& file : std::as_const(files))
                ::link(QFile::encodeName(masterFolder + QLatin1Char('/') + file).constData(),
                       QFile::encodeName(project->projectDicPath() + QLatin1Char('/') + file).constData());
            project->setLaysDictionary(ownLays);
            project->setImagesArray(own);
            project->setDescription(descriptionOf(i));
            project->saveData();
            library.names.append(name);
        }
        model.saveData();
        master->closeFolder();
        QDir(masterFolder).removeRecursively();
    }
    {
        UserDefaults defaults(AppPaths::defaultsPath());
        QVariantList names;
        QVariantList files;
        for (const QString& name : std::as_const(library.names)) {
            names.append(name);
            files.append(QString());
        }
        defaults.setObject(QStringLiteral("ProjectsNameArrayKey"), names);
        defaults.setObject(QStringLiteral("DocumentPathArrayKey"), files);
        defaults.setInteger(QStringLiteral("DocumentCurrentIndexKey"), 0);
        defaults.synchronize();
    }
    // The model made its first project as it was built; the list above no longer names it, and a start would list
    // its folder again and say so in an alert that holds the window.
    const QSet<QString> listed(library.names.cbegin(), library.names.cend());
    for (const QString& entry : QDir(library.projects).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (!listed.contains(entry))
            QDir(library.projects + QLatin1Char('/') + entry).removeRecursively();
    }
    AppPaths::setLibraryDir(previousLibrary);
    AppPaths::setConfigDir(previousConfig);
    made.emplace(count, library);
    return library;
}

// --- Putting a library back after a launch ---

QString configOf(const Library& library)
{
    return library.home + QStringLiteral("/.config/Peltra");
}

void linkTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator entries(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        const QString source = entries.next();
        ::link(QFile::encodeName(source).constData(), QFile::encodeName(to + QLatin1Char('/') + entries.fileName()).constData());
    }
}

// What a launch changes: the defaults, the first two projects' folders, and the folders it adds (a copy). Kept as
// links before the launch: the program replaces files, it never writes into them.
void keepLibrary(const Library& library, const QString& kept)
{
    QDir(kept).removeRecursively();
    for (int i = 0; i < std::min<int>(2, library.names.size()); ++i)
        linkTree(library.projects + QLatin1Char('/') + library.names[i], kept + QStringLiteral("/%1").arg(i));
    linkTree(configOf(library), kept + QStringLiteral("/config"));
}

void restoreLibrary(const Library& library, const QString& kept)
{
    const QSet<QString> listed(library.names.cbegin(), library.names.cend());
    for (const QString& entry : QDir(library.projects).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (!listed.contains(entry))
            QDir(library.projects + QLatin1Char('/') + entry).removeRecursively();
    }
    for (int i = 0; i < std::min<int>(2, library.names.size()); ++i) {
        const QString folder = library.projects + QLatin1Char('/') + library.names[i];
        QDir(folder).removeRecursively();
        linkTree(kept + QStringLiteral("/%1").arg(i), folder);
    }
    QDir(configOf(library)).removeRecursively();
    linkTree(kept + QStringLiteral("/config"), configOf(library));
}

// --- The program's windows and threads ---

// The project strip slid in: of the program's shown windows 243 points wide and at the screen's left edge (the
// navigator above it and the strip), the lowest. An empty frame when there is none.
QRect projectStrip(Display* display, pid_t pid)
{
    QRect strip;
    for (const XWindow window : RunningApp::shownWindows(display, pid)) {
        const QRect frame = RunningApp::screenFrame(display, window);
        if (frame.width() == 243 && frame.x() == 0 && (strip.isNull() || frame.y() > strip.y()))
            strip = frame;
    }
    return strip;
}

int threadsNamed(pid_t pid, const QByteArray& name, int* all)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    int named = 0;
    *all = 0;
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task) + QStringLiteral("/comm"));
        if (!comm.open(QIODevice::ReadOnly))
            continue;
        ++*all;
        if (comm.readAll().trimmed() == name)
            ++named;
    }
    return named;
}

// The bytes the process has had written to the disk so far, less those it dropped before they were written.
double writtenBytes(pid_t pid)
{
    QFile io(QStringLiteral("/proc/%1/io").arg(pid));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    double written = 0;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("write_bytes:"))
            written += line.mid(12).trimmed().toDouble();
        else if (line.startsWith("cancelled_write_bytes:"))
            written -= line.mid(22).trimmed().toDouble();
    }
    return written;
}

// The project list as the program has written it (its defaults, with their small changes beside them).
QStringList listedIn(const Library& library)
{
    QStringList names;
    for (const QVariant& name : UserDefaults(configOf(library) + QStringLiteral("/Defaults.plist"))
                                    .arrayForKey(QStringLiteral("ProjectsNameArrayKey")))
        names.append(name.toString());
    return names;
}

// Says what the run does, when PELTRA_BENCH_TRACE is set.
void trace(int count, const char* step)
{
    static const bool tracing = qEnvironmentVariableIsSet("PELTRA_BENCH_TRACE");
    if (tracing)
        std::fprintf(stderr, "%d: %s\n", count, step);
}

// Waits until `done` holds, at most a minute, looking every `pollMs` milliseconds.
bool waitFor(const std::function<bool()>& done, int pollMs = 10)
{
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        TestPointer::pause(pollMs);
    }
    return true;
}

// --- The run ---

// What the launches of one library showed.
struct Figures {
    std::vector<double> startMs;
    // The main thread's processor time until the window showed, which other programs' load does not lengthen.
    std::vector<double> startCpuMs;
    double residentMb = 0;
    int threads = 0;
    int loaderThreads = 0;
    // The resident memory with the strip open, before the list was scrolled to its end and back, and after.
    std::vector<double> scrollBeforeMb;
    std::vector<double> scrollAfterMb;
    // Each switch's longest main-thread step, and the bytes it wrote.
    std::vector<double> switchSteps;
    std::vector<double> switchBytes;
    // Each command's longest main-thread step.
    std::vector<double> duplicateSteps;
    std::vector<double> deleteSteps;
    std::vector<double> dropSteps;
    std::vector<double> combineSteps;
    // The quit's wall time and its main thread's longest step.
    std::vector<double> quitMs;
    std::vector<double> quitSteps;
};

double mainThreadCpuMs(pid_t pid)
{
    QFile schedstat(QStringLiteral("/proc/%1/task/%1/schedstat").arg(pid));
    return schedstat.open(QIODevice::ReadOnly) ? schedstat.readAll().split(' ').value(0).toDouble() / 1e6 : 0;
}

// Waits until the main thread has taken its queue of events (a scroll through thousands of cards is thousands of
// short steps, none of which MainThreadProbe::settle sees as work): its processor time grows by less than 10 ms in
// 400 ms, at most two minutes.
void waitForCalm(pid_t pid)
{
    const auto deadline = Clock::now() + std::chrono::minutes(2);
    double before = mainThreadCpuMs(pid);
    for (;;) {
        TestPointer::pause(400);
        const double now = mainThreadCpuMs(pid);
        if (now - before < 10 || Clock::now() > deadline)
            return;
        before = now;
    }
}

// The strip's places, in screen points: its window's commands (76 points, two rows of three buttons, and in combine
// mode the tiles over the Combine and Cancel buttons), the list under them with its bar at its right, and the 25-point
// title strip at the window's right edge.
struct Strip {
    QRect frame;

    QPointF command(int row, int column) const { return {frame.x() + 38.0 + 71 * column, frame.y() + 19.0 + 37 * row}; }
    QPointF combineButton() const { return {frame.x() + 55.0, frame.y() + 60.0}; }
    int listTop() const { return frame.y() + 76; }
    int listHeight() const { return frame.height() - 76; }
    // A card of the rows shown from the list's top: right of its player, on its texts.
    QPointF card(int row) const { return {frame.x() + 145.0, listTop() + 30.0 + 60 * row}; }
    QPointF knobTop() const { return {frame.x() + 208.0, listTop() + 5.0}; }
    QPointF belowList() const { return {frame.x() + 208.0, frame.bottom() + 60.0}; }
};

// Drags the list's bar to its end (or back to its top), in `steps` moves: one a point passes every row of the longest
// list through sight.
void dragBar(TestPointer& pointer, MainThreadProbe& probe, const Strip& strip, bool toEnd, int steps = 10)
{
    const QPointF from = toEnd ? strip.knobTop() : QPointF(strip.knobTop().x(), strip.frame.bottom() - 5.0);
    const QPointF to = toEnd ? strip.belowList() : QPointF(strip.knobTop().x(), strip.frame.y() - 60.0);
    pointer.moveTo(from);
    TestPointer::pause(30);
    pointer.button(true);
    for (int step = 1; step <= steps; ++step) {
        pointer.moveTo(from + (to - from) * step / double(steps));
        TestPointer::pause(steps > 10 ? 8 : 15);
    }
    pointer.button(false);
    probe.settle();
}

// One launch: the start timed, then the program left to finish its start's work, its memory and threads read, and
// the strip used as the header says (not when it warms up), then the quit. False, with `error` set, when something
// did not show or happen.
bool launchOnce(const QByteArray& program, const Library& library, Figures& figures, QString* error, bool warmUp = false)
{
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display) {
        *error = QStringLiteral("needs an X display with a window manager (DISPLAY)");
        return false;
    }
    if (DisplayWidth(display.get(), DefaultScreen(display.get())) != kScreenWidth
        || DisplayHeight(display.get(), DefaultScreen(display.get())) != kScreenHeight) {
        *error = QStringLiteral("the places on the screen were measured on a 1600 x 1000 screen");
        return false;
    }
    const int count = static_cast<int>(library.names.size());
    const QString folderOf0 = library.projects + QLatin1Char('/') + library.names[0];
    XSelectInput(display.get(), DefaultRootWindow(display.get()), SubstructureNotifyMask);
    XSync(display.get(), True);
    const auto started = Clock::now();
    const pid_t pid = RunningApp::launch(program, library.home);
    const bool shown = RunningApp::waitForMainWindow(display.get(), pid);
    figures.startMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
    figures.startCpuMs.push_back(mainThreadCpuMs(pid));
    if (!shown) {
        *error = QStringLiteral("the program ended before it showed its window");
        return false;
    }
    bool ok = true;
    const auto fail = [&](const char* what) {
        *error = QString::fromLatin1(what);
        ok = false;
        return false;
    };
    {
        MainThreadProbe probe(pid);
        probe.settle(3000, 1500);
        figures.residentMb = std::max(figures.residentMb, RunningApp::residentKilobytes(pid) / 1024);
        int all = 0;
        figures.loaderThreads = std::max(figures.loaderThreads, threadsNamed(pid, "PlayImageLoader", &all));
        figures.threads = std::max(figures.threads, all);

        TestPointer pointer;
        // The keyboard goes to the desk: a click on its bare wood, right of the canvas.
        pointer.click(QPointF(1250, 560));
        probe.settle();
        pointer.key(XK_p);
        probe.settle(600, 400);
        const Strip strip{projectStrip(display.get(), pid)};
        const auto run = [&]() -> bool {
            if (strip.frame.isNull())
                return fail("the project strip did not show");
            const int rowsShown = strip.listHeight() / 60;

            // The list scrolled to its end and back by its bar, a point at a time: every card comes into sight.
            trace(count, "scroll");
            figures.scrollBeforeMb.push_back(RunningApp::residentKilobytes(pid) / 1024);
            const int points = qRound(strip.belowList().y() - strip.knobTop().y());
            dragBar(pointer, probe, strip, true, points);
            waitForCalm(pid);
            dragBar(pointer, probe, strip, false, points);
            waitForCalm(pid);
            figures.scrollAfterMb.push_back(RunningApp::residentKilobytes(pid) / 1024);

            // Switches between the first two projects.
            trace(count, "switch");
            if (count >= 2) {
                for (int round = 0; round < kSwitchRounds; ++round) {
                    for (const int row : {1, 0}) {
                        probe.reset();
                        const double before = writtenBytes(pid);
                        pointer.click(strip.card(row));
                        probe.settle();
                        waitForCalm(pid);
                        figures.switchSteps.push_back(probe.longestMs());
                        figures.switchBytes.push_back(writtenBytes(pid) - before);
                    }
                }
            }

            // Duplicate of the first project, opened, until its copy is listed (its folder in place, then the quiet
            // after the list shows it).
            const QString copyName = library.names[0] + QStringLiteral("copy1");
            const QString copy = library.projects + QLatin1Char('/') + copyName;
            trace(count, "duplicate");
            waitForCalm(pid);
            probe.reset();
            pointer.click(strip.command(0, 1));
            if (!waitFor([&] { return QFileInfo::exists(copy) && listedIn(library).contains(copyName); }))
                return fail("the duplicate made no copy");
            probe.settle();
            figures.duplicateSteps.push_back(probe.longestMs());

            // The copy, at the list's end, opened, and deleted with its card's button and the confirmation.
            trace(count, "delete");
            const int rows = count + 1;
            dragBar(pointer, probe, strip, true);
            const QPointF lastCard = rows <= rowsShown
                ? strip.card(rows - 1)
                : QPointF(strip.card(0).x(), strip.frame.y() + strip.frame.height() - 30.0);
            pointer.click(lastCard);
            probe.settle();
            pointer.click(QPointF(strip.frame.x() + 17.0, lastCard.y() + 7.0));
            probe.settle();
            probe.reset();
            pointer.key(XK_Return);
            if (!waitFor([&] { return !QFileInfo::exists(copy) && !listedIn(library).contains(copyName); }))
                return fail("the copy was not deleted");
            if (const QStringList listed = listedIn(library); listed.size() != count) {
                QStringList differing;
                for (const QString& name : listed) {
                    if (!library.names.contains(name))
                        differing.append(QStringLiteral("+") + name);
                }
                for (const QString& name : library.names) {
                    if (!listed.contains(name))
                        differing.append(QStringLiteral("-") + name);
                }
                *error = QStringLiteral("the delete left %1 projects: %2").arg(listed.size()).arg(differing.join(QStringLiteral(", ")));
                ok = false;
                return false;
            }
            probe.settle();
            figures.deleteSteps.push_back(probe.longestMs());
            dragBar(pointer, probe, strip, false);
            if (count < 2)
                return true;

            // The second card dragged to the first row and dropped, from its press to the quiet after the drop.
            trace(count, "drop");
            pointer.moveTo(strip.card(1));
            TestPointer::pause(30);
            probe.reset();
            pointer.button(true);
            for (int step = 1; step <= 12; ++step) {
                pointer.moveTo(strip.card(1) - QPointF(0, 5.0 * step));
                TestPointer::pause(20);
            }
            pointer.button(false);
            probe.settle();
            figures.dropSteps.push_back(probe.longestMs());
            if (!waitFor([&] { return listedIn(library).value(0) == library.names[1]; }))
                return fail("the drop moved nothing");

            // The first two projects combined: the opened one chosen by the mode, the other by a click.
            trace(count, "combine");
            pointer.click(strip.card(1));
            probe.settle();
            pointer.click(strip.command(0, 2));
            probe.settle();
            pointer.click(strip.card(0));
            probe.settle();
            probe.reset();
            pointer.click(strip.combineButton());
            const QString folderOf1 = library.projects + QLatin1Char('/') + library.names[1];
            if (!waitFor([&] { return !QFileInfo::exists(folderOf0) || !QFileInfo::exists(folderOf1); }))
                return fail("the combine removed no project");
            probe.settle();
            figures.combineSteps.push_back(probe.longestMs());
            return true;
        };
        if (!warmUp)
            run();

        // The way out.
        trace(count, "quit");
        probe.settle();
        probe.reset();
        const auto quitting = Clock::now();
        pointer.key(XK_q, true);
        int status = 0;
        // Looked at every millisecond: a quit of 40 to 90 ms read in 10 ms polls moved the ratio by a quarter.
        const bool ended = waitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 1);
        figures.quitMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - quitting).count());
        TestPointer::pause(5);
        figures.quitSteps.push_back(probe.longestMs());
        if (!ended) {
            RunningApp::stop(pid);
            if (ok)
                fail("the program did not end at Ctrl+Q");
        }
    }
    return ok;
}

double mean(const std::vector<double>& values)
{
    return values.empty() ? 0 : std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

// The worst says what a person may meet; the median, which one slow moment of the machine does not move, compares
// the libraries.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::ranges::nth_element(values, middle);
    return *middle;
}

double worst(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::ranges::max_element(values);
}

// Each iteration launches the program on every library in turn, so that the libraries are measured side by side,
// under the same load of the machine. The iteration's time is the start with the largest library.
void libraries(benchmark::State& state, const QByteArray& program)
{
    // No session bus: where none answers, the bus library's attempt to start one can hold the start.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    std::map<int, Figures> figures;
    std::map<int, Library> made;
    const QTemporaryDir kept;
    const auto launch = [&](int count, Figures& into, QString* error) {
        const QString keptFolder = kept.filePath(QString::number(count));
        keepLibrary(made[count], keptFolder);
        const bool launched = launchOnce(program, made[count], into, error);
        restoreLibrary(made[count], keptFolder);
        return launched;
    };
    const std::vector<int> sizes = librarySizes();
    for (const int count : sizes) {
        made[count] = makeLibrary(count);
        // A first start writes what a later one finds in place (each project's background picture among it): the
        // starts measured are later ones, as a person's are.
        Figures first;
        QString error;
        if (!launchOnce(program, made[count], first, &error, true)) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
    }
    for (auto _ : state) {
        for (const int count : sizes) {
            QString error;
            if (!launch(count, figures[count], &error)) {
                state.SkipWithError((std::to_string(count) + ": " + error.toStdString()).c_str());
                return;
            }
        }
        state.SetIterationTime(figures[sizes.back()].startMs.back() / 1000);
    }
    for (const auto& [count, f] : figures) {
        const std::string size = std::to_string(count);
        state.counters["start_ms_" + size] = mean(f.startMs);
        state.counters["start_cpu_ms_" + size] = mean(f.startCpuMs);
        state.counters["resident_mb_" + size] = f.residentMb;
        state.counters["threads_" + size] = f.threads;
        state.counters["scroll_before_mb_" + size] = median(f.scrollBeforeMb);
        state.counters["scroll_after_mb_" + size] = median(f.scrollAfterMb);
        std::vector<double> growth;
        for (size_t i = 0; i < f.scrollBeforeMb.size() && i < f.scrollAfterMb.size(); ++i)
            growth.push_back(f.scrollAfterMb[i] - f.scrollBeforeMb[i]);
        state.counters["scroll_growth_mb_" + size] = worst(growth);
        state.counters["duplicate_step_ms_" + size] = worst(f.duplicateSteps);
        state.counters["delete_step_ms_" + size] = worst(f.deleteSteps);
        state.counters["quit_ms_" + size] = median(f.quitMs);
        state.counters["quit_step_ms_" + size] = median(f.quitSteps);
        if (count > 1) {
            state.counters["switch_longest_step_ms_" + size] = worst(f.switchSteps);
            state.counters["switch_median_step_ms_" + size] = median(f.switchSteps);
            state.counters["switch_kb_" + size] = median(f.switchBytes) / 1024;
            state.counters["drop_step_ms_" + size] = worst(f.dropSteps);
            state.counters["combine_step_ms_" + size] = worst(f.combineSteps);
        }
    }
    const Figures& one = figures[sizes.front()];
    const Figures& two = figures[sizes[1]];
    const Figures& most = figures[sizes.back()];
    const auto over = [](double a, double b) { return b > 0 ? a / b : 0; };
    state.counters["duplicate_times_one"] = over(worst(most.duplicateSteps), worst(one.duplicateSteps));
    state.counters["delete_times_one"] = over(worst(most.deleteSteps), worst(one.deleteSteps));
    state.counters["quit_times_one"] = over(median(most.quitMs), median(one.quitMs));
    state.counters["combine_times_two"] = over(worst(most.combineSteps), worst(two.combineSteps));
    state.counters["drop_times_two"] = over(worst(most.dropSteps), worst(two.dropSteps));
    state.counters["switch_times_two"] = over(median(most.switchSteps), median(two.switchSteps));
}

int registerRuns()
{
    for (const RunningApp::Program& program : RunningApp::programsUnderTest(PELTRA_BENCH_APP)) {
        const QString& name = program.name;
        const QByteArray& path = program.path;
        benchmark::RegisterBenchmark((name + QStringLiteral("/libraries")).toStdString().c_str(),
                                     [path](benchmark::State& state) { libraries(state, path); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(3);
    }
    return 0;
}

const int registered = registerRuns();

}  // namespace
