// The frame manager in the running program, as a person has it: this build's peltra (or each program of
// PELTRA_APPS, a comma-separated list of name=path, to put an older build beside it) on the X display named by
// DISPLAY, which needs a window manager, with a project of 200 pages and the same with 5,000, the pointer over
// the frame manager. Keys, the pointer and the wheel go through the X server's test extension, as a person's
// do. Beside them a probe, on a thread of its own, sends the window manager's ping to the editor's window every
// 4 ms: Qt answers it on the main thread, so the longest wait for an answer is the longest the window could not
// answer (a step).
//
// One launch per iteration; each measures, in this order:
// - open: "f" opens the frame manager; the longest step until the window is quiet again, and when the first
//   tile (its mat and number) and then its picture were on the screen, from the key press;
// - scroll: 100 wheel notches down, then the scroll bar's knob dragged to the end of the strip and back to
//   its top, each a pointer event every 8 ms; the longest step;
// - drag: page 2 carried along the strip and held near its lower edge, which scrolls the strip one step for
//   each movement, then back up; the longest step;
// - drop: the page let go over the strip; the longest step until the window is quiet;
// - the memory the program added from before the opening to the most it held afterwards (resident set).
// Counters are the worst of the iterations; the time is the longest step of any phase.

#include "support/RunningApp.h"

#include "managers/FrameStripLayout.h"
#include "managers/PTPicManagerViewcontroller.h"
#include "model/PTDataModel.h"
#include "model/ProjectDataModel.h"
#include "panels/ScrollVCGeometry.h"
#include "platform/AppPaths.h"
#include "platform/SpecGeometry.h"
#include "platform/UserDefaults.h"

#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

constexpr auto kPingInterval = std::chrono::milliseconds(4);
constexpr auto kEventInterval = std::chrono::milliseconds(8);
// The window is quiet once every ping has been answered within this for kQuietFor.
constexpr double kQuickAnswerMs = 8;
constexpr auto kQuietFor = std::chrono::milliseconds(500);
constexpr double kFrameMs = 16;

// --- The project ---

QImage pageIcon(qint64 page, qint64 pages)
{
    QImage icon(kPageIconSize, QImage::Format_ARGB32_Premultiplied);
    icon.fill(QColor(252, 250, 244));
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    const double t = static_cast<double>(page) / static_cast<double>(pages);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(QColor::fromHsv(static_cast<int>(page * 23 % 360), 200, 220));
    painter.drawEllipse(QPointF(20 + 90 * t, 46 + 20 * std::sin(t * 40)), 14, 14);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    painter.drawText(QRect(0, 70, kPageIconSize.width(), 20), Qt::AlignCenter, QString::number(page));
    return icon;
}

// A home whose library holds one project, the current one, of `pages` pages with an icon drawn for each, and
// the built-in libraries installed; made once per size and copied for each launch, which changes it.
QString templateHome(qint64 pages)
{
    static QTemporaryDir root;
    static std::map<qint64, QString> made;
    if (const auto it = made.find(pages); it != made.end())
        return it->second;
    const QString home = RunningApp::makeHome(root.filePath(QStringLiteral("home%1").arg(pages)));
    const QString library = AppPaths::libraryDir();
    const QString config = AppPaths::configDir();
    AppPaths::setLibraryDir(home + QStringLiteral("/.local/share/Peltra"));
    AppPaths::setConfigDir(home + QStringLiteral("/.config/Peltra"));
    AppPaths::ensureFolders();
    {
        UserDefaults defaults(AppPaths::defaultsPath());
        PTDataModel model(defaults);
        model.waitForLibraries();
        const std::shared_ptr<ProjectDataModel> project = model.currentProjectDataModel();
        for (qint64 page = 2; page <= pages; ++page)
            project->createImageAtPage(page);
        for (qint64 page = 1; page <= pages; ++page)
            pageIcon(page, pages).save(project->iconFullPathAtPage(page, false), "PNG");
        project->saveData();
        model.saveData();
    }
    AppPaths::setLibraryDir(library);
    AppPaths::setConfigDir(config);
    made.emplace(pages, home);
    return home;
}

QString copyOfHome(const QString& source, const QTemporaryDir& scratch, int serial)
{
    const QString home = scratch.filePath(QStringLiteral("run%1").arg(serial));
    QDir().mkpath(home);
    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), source + QStringLiteral("/."), home});
    return home;
}

// --- The display ---

// The answers to the window manager's ping, sent to one window every 4 ms.
// Beside it, the X server's own answer to a request of another connection: a server busy or held by the
// window manager (which holds it while it takes on a new window) delays every program's answer, and that wait
// is the display's, not the program's.
// The probe runs on a thread of its own with connections of its own: the bench's own requests (looking for a
// window, reading the screen) wait for the X server in turn, and a ping answered meanwhile must not count as
// a wait of the program.
class PingProbe {
public:
    explicit PingProbe(Window target)
        : m_display(XOpenDisplay(nullptr), XCloseDisplay), m_control(XOpenDisplay(nullptr), XCloseDisplay), m_target(target)
    {
        if (!m_display)
            return;
        m_protocols = XInternAtom(m_display.get(), "WM_PROTOCOLS", False);
        m_ping = XInternAtom(m_display.get(), "_NET_WM_PING", False);
        // Qt sends its answers to the root window, to those who follow its structure.
        XSelectInput(m_display.get(), DefaultRootWindow(m_display.get()), SubstructureNotifyMask | StructureNotifyMask);
        XSync(m_display.get(), False);
        m_thread = std::thread([this] { run(); });
    }
    ~PingProbe()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    PingProbe(const PingProbe&) = delete;
    PingProbe& operator=(const PingProbe&) = delete;

    // From here on the longest wait counts afresh.
    void beginPhase()
    {
        const std::lock_guard lock(m_mutex);
        m_longest = 0;
        m_overFrame = 0;
        m_serverLongest = 0;
    }
    double longestMs() const
    {
        const std::lock_guard lock(m_mutex);
        return m_longest;
    }
    // The longest the X server took to answer another connection in the phase.
    double serverLongestMs() const
    {
        const std::lock_guard lock(m_mutex);
        return m_serverLongest;
    }
    qint64 overFrame() const
    {
        const std::lock_guard lock(m_mutex);
        return m_overFrame;
    }
    bool quietSince(Clock::time_point since) const
    {
        const std::lock_guard lock(m_mutex);
        return m_lastSlow < since;
    }

private:
    void run()
    {
        Clock::time_point next = Clock::now();
        while (!m_stop) {
            const Clock::time_point now = Clock::now();
            if (now >= next) {
                send(now);
                next = now + kPingInterval;
                if (m_control) {
                    XSync(m_control.get(), False);
                    const double answer = Millis(Clock::now() - now).count();
                    const std::lock_guard lock(m_mutex);
                    m_serverLongest = std::max(m_serverLongest, answer);
                }
            }
            takeAnswers();
            std::this_thread::sleep_for(std::chrono::microseconds(250));
        }
    }
    void takeAnswers()
    {
        Display* display = m_display.get();
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != ClientMessage || static_cast<Atom>(event.xclient.data.l[0]) != m_ping)
                continue;
            const auto it = m_sent.find(event.xclient.data.l[1]);
            if (it == m_sent.end())
                continue;
            const double waited = Millis(Clock::now() - it->second).count();
            const std::lock_guard lock(m_mutex);
            m_longest = std::max(m_longest, waited);
            if (waited > kFrameMs)
                ++m_overFrame;
            if (waited > kQuickAnswerMs)
                m_lastSlow = Clock::now();
            m_sent.erase(it);
        }
        // A ping still unanswered is a step still under way.
        if (!m_sent.empty() && Millis(Clock::now() - m_sent.begin()->second).count() > kQuickAnswerMs) {
            const std::lock_guard lock(m_mutex);
            m_lastSlow = Clock::now();
        }
    }
    void send(Clock::time_point now)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = m_target;
        event.xclient.message_type = m_protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(m_ping);
        event.xclient.data.l[1] = ++m_serial;
        event.xclient.data.l[2] = static_cast<long>(m_target);
        XSendEvent(m_display.get(), m_target, False, NoEventMask, &event);
        XFlush(m_display.get());
        m_sent.emplace(m_serial, now);
    }

    std::unique_ptr<Display, int (*)(Display*)> m_display;
    std::unique_ptr<Display, int (*)(Display*)> m_control;
    Window m_target;
    Atom m_protocols = 0;
    Atom m_ping = 0;
    // The probe's thread only.
    long m_serial = 0x50000000;
    std::map<long, Clock::time_point> m_sent;
    // Read by the bench's thread.
    mutable std::mutex m_mutex;
    Clock::time_point m_lastSlow;
    double m_longest = 0;
    double m_serverLongest = 0;
    qint64 m_overFrame = 0;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

// What the person does, through the X server's test extension.
class Hands {
public:
    explicit Hands(Display* display) : m_display(display) {}
    void moveTo(QPoint at)
    {
        XTestFakeMotionEvent(m_display, -1, at.x(), at.y(), CurrentTime);
        XFlush(m_display);
    }
    void button(unsigned button, bool press)
    {
        XTestFakeButtonEvent(m_display, button, press ? True : False, CurrentTime);
        XFlush(m_display);
    }
    void key(KeySym symbol)
    {
        const KeyCode code = XKeysymToKeycode(m_display, symbol);
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        XFlush(m_display);
    }

private:
    Display* m_display;
};

// A digest of what the screen shows in a rectangle.
QByteArray shown(Display* display, const QRect& area)
{
    XImage* image = XGetImage(display, DefaultRootWindow(display), area.x(), area.y(),
                              static_cast<unsigned>(area.width()), static_cast<unsigned>(area.height()), AllPlanes,
                              ZPixmap);
    if (!image)
        return {};
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(image->data, static_cast<qsizetype>(image->bytes_per_line) * image->height),
        QCryptographicHash::Md5);
    XDestroyImage(image);
    return digest;
}

// One launch's figures.
struct Figures {
    double openLongest = 0;
    double firstTiles = 0;
    double pictures = 0;
    double scrollLongest = 0;
    double dragLongest = 0;
    double dropLongest = 0;
    qint64 overFrame = 0;
    double addedMegabytes = 0;
    // The longest the X server itself took to answer, over the phases.
    double server = 0;
};

// The program's frame manager as the bench finds it on the screen.
struct Panel {
    QRect frame;
    QRect strip;  // the strip's scroll view
    FrameStripLayout::Strip layout;
    QSizeF tile;

    QRect slot(qsizetype index) const
    {
        const QRectF inContent = SpecGeometry::toQt(FrameStripLayout::slotFrame(index, layout, tile),
                                                    layout.contentSize.height());
        return inContent.toRect().translated(strip.topLeft());
    }
    // The scroll bar's knob after `notches` wheel notches down from the top, as the scroll view has it. The
    // strip opens on its top rows; a fresh geometry stands at the content's other end.
    QRect knob(double notches) const
    {
        ScrollVCGeometry geometry;
        geometry.setViewSize(strip.size());
        geometry.setContentSize(layout.contentSize);
        geometry.setScrollValue(0);
        geometry.scrollWheel(QPointF(0, -notches));
        const QRectF bar = SpecGeometry::toQt(geometry.verticalBarFrame(), strip.height());
        const QRectF knob = SpecGeometry::toQt(geometry.verticalKnobFrame(), bar.height());
        return knob.translated(bar.topLeft()).toRect().translated(strip.topLeft());
    }
};

Panel panelAt(const QRect& frame, qint64 pages)
{
    Panel panel;
    panel.frame = frame;
    const int sideMargin = PTPicManagerViewcontroller::kStripInsetWidth / 2;
    panel.strip = QRect(frame.x() + sideMargin, frame.y() + PTPicManagerViewcontroller::kToolBarHeight,
                        frame.width() - PTPicManagerViewcontroller::kStripInsetWidth,
                        frame.height() - PTPicManagerViewcontroller::kStripInsetHeight);
    panel.tile = FrameStripLayout::tileSize(FrameStripLayout::kMinZoom);
    panel.layout = FrameStripLayout::strip(panel.strip.width(), panel.strip.height(), panel.tile, pages);
    return panel;
}

class Session {
public:
    Session(Display* display, pid_t pid, Window main) : m_display(display), m_pid(pid), m_probe(main), m_hands(display) {}

    // Keeps the probe going for `for`, then until the window is quiet (at most `limit`); `each` runs at every
    // turn.
    void settle(Clock::duration least, Clock::duration limit, const std::function<void()>& each = {})
    {
        const Clock::time_point start = Clock::now();
        for (;;) {
            if (each)
                each();
            const Clock::time_point now = Clock::now();
            if (now - start >= limit || (now - start >= least && m_probe.quietSince(now - kQuietFor)))
                return;
            std::this_thread::sleep_for(std::chrono::microseconds(250));
        }
    }
    // Performs the steps one every 8 ms, the probe going between them.
    void perform(const std::vector<std::function<void()>>& steps)
    {
        Clock::time_point next = Clock::now();
        for (const auto& step : steps) {
            while (Clock::now() < next)
                std::this_thread::sleep_for(std::chrono::microseconds(250));
            step();
            next += kEventInterval;
        }
    }
    // A pointer path from `from` to `to` in steps of about `stride` points.
    std::vector<std::function<void()>> path(QPoint from, QPoint to, int stride)
    {
        const QPoint d = to - from;
        const int count = std::max(1, static_cast<int>(std::ceil(std::hypot(d.x(), d.y()) / stride)));
        std::vector<std::function<void()>> steps;
        for (int i = 1; i <= count; ++i)
            steps.emplace_back([this, from, d, i, count] { m_hands.moveTo(from + d * i / count); });
        return steps;
    }

    PingProbe& probe() { return m_probe; }
    Hands& hands() { return m_hands; }
    Display* display() const { return m_display; }
    pid_t pid() const { return m_pid; }

private:
    Display* m_display;
    pid_t m_pid;
    PingProbe m_probe;
    Hands m_hands;
};

std::optional<Figures> measure(benchmark::State& state, Display* display, const QByteArray& program, const QString& home,
                               qint64 pages)
{
    const pid_t pid = RunningApp::launch(program, home);
    const auto fail = [&](const char* why) {
        RunningApp::stop(pid);
        state.SkipWithError(why);
        return std::nullopt;
    };
    if (!RunningApp::waitForMainWindow(display, pid))
        return fail("the program ended before it showed its window");
    const Window main = RunningApp::findWindow(display, pid, QByteArrayLiteral("Peltra"));
    if (!main)
        return fail("the editor's window is not found");
    Session session(display, pid, main);
    Figures figures;
    const QRect screen(0, 0, DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display)));

    // The start settles (the project strip tucks itself away after a second); the pointer waits where the frame
    // manager opens, along the bottom of the screen, and the editor has the keyboard.
    session.settle(std::chrono::seconds(3), std::chrono::seconds(60));
    session.hands().moveTo(QPoint(screen.center().x(), screen.bottom() - 150));
    XSetInputFocus(display, main, RevertToParent, CurrentTime);
    session.settle(std::chrono::milliseconds(300), std::chrono::seconds(10));
    const double before = RunningApp::residentKilobytes(pid);
    double most = before;

    // Open.
    session.probe().beginPhase();
    const Clock::time_point pressed = Clock::now();
    session.hands().key(XK_f);
    Window frames = 0;
    std::optional<Panel> panel;
    std::vector<std::pair<Clock::time_point, std::pair<QByteArray, QByteArray>>> samples;
    QRect band;
    QRect picture;
    Clock::time_point lastSample;
    const auto look = [&] {
        if (!panel) {
            frames = RunningApp::findWindow(display, pid, {}, PTPicManagerViewcontroller::kMinimumSize, main);
            if (!frames)
                return;
            panel = panelAt(RunningApp::screenFrame(display, frames), pages);
            // The first tile's mat below its picture, and the middle of its picture.
            const QRect first = panel->slot(0);
            band = QRect(first.x() + 20, first.y() + 108, 120, 10);
            picture = QRect(first.x() + 40, first.y() + 30, 80, 60);
        }
        const Clock::time_point now = Clock::now();
        if (now - lastSample >= std::chrono::milliseconds(2)) {
            lastSample = now;
            samples.emplace_back(now, std::make_pair(shown(display, band), shown(display, picture)));
        }
    };
    session.settle(std::chrono::milliseconds(1500), std::chrono::seconds(30), look);
    if (!panel)
        return fail("the frame manager did not open");
    figures.openLongest = session.probe().longestMs();
    figures.server = std::max(figures.server, session.probe().serverLongestMs());
    figures.overFrame += session.probe().overFrame();
    const auto finalBand = shown(display, band);
    const auto finalPicture = shown(display, picture);
    const auto firstTime = [&](const QByteArray& wanted, bool ofBand) {
        for (const auto& [time, digests] : samples) {
            if ((ofBand ? digests.first : digests.second) == wanted)
                return Millis(time - pressed).count();
        }
        return -1.0;
    };
    figures.firstTiles = firstTime(finalBand, true);
    figures.pictures = firstTime(finalPicture, false);
    most = std::max(most, RunningApp::residentKilobytes(pid));

    // Scroll: the wheel over the strip, then the knob to the end and back to the top.
    const QPoint over = panel->strip.center();
    session.hands().moveTo(over);
    session.settle(std::chrono::milliseconds(200), std::chrono::seconds(10));
    session.probe().beginPhase();
    constexpr int kNotches = 100;
    std::vector<std::function<void()>> wheel;
    for (int i = 0; i < kNotches; ++i)
        wheel.emplace_back([&session] {
            session.hands().button(5, true);
            session.hands().button(5, false);
        });
    session.perform(wheel);
    const QPoint knob = panel->knob(kNotches).center();
    const QPoint bottom(knob.x(), panel->strip.bottom() - 2);
    session.perform(session.path(over, knob, 40));
    session.hands().button(1, true);
    session.perform(session.path(knob, bottom, std::max(2, (bottom.y() - knob.y()) / 60)));
    session.hands().button(1, false);
    const QPoint top = panel->knob(0).center();
    const QPoint end = panel->knob(1e9).center();
    session.hands().moveTo(end);
    session.hands().button(1, true);
    session.perform(session.path(end, QPoint(top.x(), panel->strip.top() + 2), std::max(2, (end.y() - top.y()) / 60)));
    session.hands().button(1, false);
    session.settle(std::chrono::milliseconds(300), std::chrono::seconds(30));
    figures.scrollLongest = session.probe().longestMs();
    figures.server = std::max(figures.server, session.probe().serverLongestMs());
    figures.overFrame += session.probe().overFrame();
    most = std::max(most, RunningApp::residentKilobytes(pid));

    // Drag page 2 along the strip, hold it near the strip's lower edge, and bring it back up.
    const QPoint grip = panel->slot(1).center();
    session.hands().moveTo(grip);
    session.settle(std::chrono::milliseconds(200), std::chrono::seconds(10));
    session.probe().beginPhase();
    session.hands().button(1, true);
    const QPoint low(panel->strip.center().x(), panel->strip.bottom() - 15);
    std::vector<std::function<void()>> drag = session.path(grip, grip + QPoint(12, 0), 4);
    for (auto& step : session.path(grip + QPoint(12, 0), low, 12))
        drag.push_back(step);
    for (int i = 0; i < 40; ++i)
        drag.emplace_back([&session, low, i] { session.hands().moveTo(low + QPoint(i % 2 == 0 ? 3 : -3, 0)); });
    for (auto& step : session.path(low, panel->strip.center(), 8))
        drag.push_back(step);
    session.perform(drag);
    figures.dragLongest = session.probe().longestMs();
    figures.server = std::max(figures.server, session.probe().serverLongestMs());
    figures.overFrame += session.probe().overFrame();

    // Drop.
    session.probe().beginPhase();
    session.hands().button(1, false);
    session.settle(std::chrono::milliseconds(500), std::chrono::seconds(30));
    figures.dropLongest = session.probe().longestMs();
    figures.server = std::max(figures.server, session.probe().serverLongestMs());
    figures.overFrame += session.probe().overFrame();
    most = std::max(most, RunningApp::residentKilobytes(pid));
    figures.addedMegabytes = (most - before) / 1024.0;

    RunningApp::stop(pid);
    return figures;
}

void frameManager(benchmark::State& state, const QByteArray& program, qint64 pages)
{
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display) {
        state.SkipWithError("needs an X display with a window manager (DISPLAY)");
        return;
    }
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display.get(), &event, &error, &major, &minor)) {
        state.SkipWithError("needs the X server's test extension");
        return;
    }
    // A window that goes away while it is being looked at is no reason to end the bench.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    // The windows' maps.
    XSelectInput(display.get(), DefaultRootWindow(display.get()), SubstructureNotifyMask | StructureNotifyMask);
    const QString source = templateHome(pages);
    QTemporaryDir scratch;
    int serial = 0;
    Figures worst;
    double longest = 0;
    for (auto _ : state) {
        const QString home = copyOfHome(source, scratch, serial++);
        XSync(display.get(), True);
        const std::optional<Figures> figures = measure(state, display.get(), program, home, pages);
        QDir(home).removeRecursively();
        if (!figures)
            break;
        const Figures& f = *figures;
        std::fprintf(stderr,
                     "%lld pages: open %.1f ms (tiles %.1f ms, pictures %.1f ms), scroll %.1f ms, drag %.1f ms, "
                     "drop %.1f ms, %lld steps over 16 ms, +%.1f MB; the X server's longest answer %.1f ms\n",
                     static_cast<long long>(pages), f.openLongest, f.firstTiles, f.pictures, f.scrollLongest,
                     f.dragLongest, f.dropLongest, static_cast<long long>(f.overFrame), f.addedMegabytes, f.server);
        worst.openLongest = std::max(worst.openLongest, f.openLongest);
        worst.firstTiles = std::max(worst.firstTiles, f.firstTiles);
        worst.pictures = std::max(worst.pictures, f.pictures);
        worst.scrollLongest = std::max(worst.scrollLongest, f.scrollLongest);
        worst.dragLongest = std::max(worst.dragLongest, f.dragLongest);
        worst.dropLongest = std::max(worst.dropLongest, f.dropLongest);
        worst.overFrame = std::max(worst.overFrame, f.overFrame);
        worst.addedMegabytes = std::max(worst.addedMegabytes, f.addedMegabytes);
        worst.server = std::max(worst.server, f.server);
        longest = std::max({longest, f.openLongest, f.scrollLongest, f.dragLongest, f.dropLongest});
        state.SetIterationTime(longest / 1000.0);
    }
    state.counters["open_longest_ms"] = worst.openLongest;
    state.counters["open_first_tiles_ms"] = worst.firstTiles;
    state.counters["open_pictures_ms"] = worst.pictures;
    state.counters["scroll_longest_ms"] = worst.scrollLongest;
    state.counters["drag_longest_ms"] = worst.dragLongest;
    state.counters["drop_longest_ms"] = worst.dropLongest;
    state.counters["steps_over_16ms"] = static_cast<double>(worst.overFrame);
    state.counters["added_MB"] = worst.addedMegabytes;
    state.counters["x_server_longest_ms"] = worst.server;
}

int registerBenchmarks()
{
    for (const RunningApp::Program& program : RunningApp::programsUnderTest(PELTRA_BENCH_APP)) {
        const QString& name = program.name;
        const QByteArray& path = program.path;
        for (const qint64 pages : {200, 5000}) {
            const QString title = QStringLiteral("%1/frameManager/%2").arg(name).arg(pages);
            benchmark::RegisterBenchmark(title.toStdString().c_str(), [path, pages](benchmark::State& state) {
                frameManager(state, path, pages);
            })->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
        }
    }
    return 0;
}

const int registered = registerBenchmarks();

}  // namespace
