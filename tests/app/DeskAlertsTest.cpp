// The running window's alerts, as a person meets them: files handed over from the desktop that do not open, a
// write that failed, questions left open while another project comes. One alert is on screen at a time and it
// is the one that takes the click and the keys; what waits behind it shows once it is answered; files refused
// together are named in one alert; and afterwards the desk takes keys again.

#include "DeskFixture.h"

#include "canvas/ColorPicker.h"
#include "canvas/DrawToolView.h"
#include "canvas/DrawToolViewController.h"
#include "editor/DrawToolHost.h"
#include "editor/EditorState.h"
#include "editor/PlaybackSpeed.h"
#include "managers/PTFileManagerViewController.h"
#include "managers/PTPaperView.h"
#include "managers/PTPicManagerViewcontroller.h"
#include "managers/PTProjectView.h"
#include "managers/PaperTile.h"
#include "media/PTPlayView.h"
#include "media/PTPreView.h"
#include "model/ExtenDataModel.h"
#include "model/StoreQueue.h"
#include "model/ZipTestArchive.h"
#include "panels/ColorPickerView.h"
#include "panels/DeleteAlertView.h"
#include "panels/DrawToolsViewController.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "panels/PTColorPanelView.h"
#include "panels/PTColorSelectView.h"
#include "panels/PTColorSelectedViewController.h"
#include "panels/PropertySliderView.h"
#include "panels/RollView.h"
#include "panels/Slider.h"
#include "panels/VerticalSliderView.h"
#include "platform/AtomicFile.h"
#include "platform/LocalizedString.h"
#include "platform/SpecGeometry.h"
#include "support/FileSizeLimit.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPointer>
#include <QRandomGenerator>
#include <QScreen>
#include <QSemaphore>

#include <algorithm>
#include <atomic>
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

// Files refused one after another while the alert of an earlier refusal is open, each handled before the next
// comes: they wait for that alert, and once it is answered one alert names them all.
TEST_F(DeskAlertsTest, FilesRefusedOneByOneWhileTheRefusalAlertIsOpenAreToldTogetherAfterIt)
{
    launchListening();
    const QString first = uniqueName(QStringLiteral("Bad"));
    handOver({damagedFile(first)});
    LXButton* shown = theOneAlertNaming({first + QStringLiteral(".pt")});
    ASSERT_NE(shown, nullptr);
    QStringList later;
    for (const char* stem : {"Later", "Last"}) {
        const QString name = uniqueName(QString::fromLatin1(stem));
        handOver({damagedFile(name)});
        ASSERT_TRUE(waitUntil([this] { return roadIsQuiet(); }));
        later.append(name + QStringLiteral(".pt"));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(theOneAlertNaming({first + QStringLiteral(".pt")}), shown) << "the first stays, alone";
    click(shown);
    ASSERT_NE(theOneAlertNaming(later), nullptr) << "one alert names both";
    type(Qt::Key_Return);
    expectTheDeskTakesKeysAgain();
}

// Eight hostile files handed over at once: one alert names each with what it held (the last two, past the
// first few, as well as the first), its OK stays on the screen, and Escape answers it.
TEST_F(DeskAlertsTest, ManyFilesHandedOverAtOnceAreToldInOneAlert)
{
    launchListening();
    QStringList files;
    QStringList told;
    for (int i = 0; i < 6; ++i) {
        const QString name = uniqueName(QStringLiteral("Hostile"));
        files.append(damagedFile(name));
        told.append(QStringLiteral("\"%1.pt\" cannot be opened.").arg(name));
    }
    // A list of one page more than a project holds, and a name that cannot be a project's.
    const QString tooLong = uniqueName(QStringLiteral("TooLong"));
    files.append(root.filePath(tooLong + QStringLiteral(".pt")));
    ASSERT_TRUE(ZipTestArchive::write(
        files.constLast(),
        {ZipTestArchive::file("Project.plist", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                                   "<key>ImagesArray</key><array>"
                                                   + QByteArray("<dict/>").repeated(10000) + "</array></dict></plist>\n")}));
    told.append(QStringLiteral("\"%1.pt\" cannot be opened.").arg(tooLong));
    told.append(QStringLiteral("it holds 10,000 pages, and a project holds at most 9,999"));
    files.append(damagedFile(QStringLiteral(".hidden")));
    told.append(LocalizedString(QStringLiteral("ProjectNameInvalidAlertFormat")).replace(QStringLiteral("%@"), QStringLiteral(".hidden.pt")));

    const qsizetype listed = model.projectsNameArray().size();
    handOver(files);
    ASSERT_TRUE(waitUntil([this] { return roadIsQuiet(); }));
    LXButton* ok = theOneAlertNaming(told);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->window()->screen()->availableGeometry().contains(
        QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())));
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

// The eyedropper holds the pointer while it picks, so that a click anywhere on the screen is its. An alert
// that comes meanwhile (a damaged file handed over) ends the picking, as its right click does: a click on the
// alert's button answers it, the colour picked before stays the brush's, and a press on the canvas draws.
TEST_F(DeskAlertsTest, AnAlertEndsTheEyedroppersPickingAndTakesTheClick)
{
    const QColor picked(30, 160, 90);
    struct ScreenOfOneColour {
        explicit ScreenOfOneColour(QColor colour)
        {
            ColorPicker::setScreenShotSource([colour] {
                const QRect area = QGuiApplication::primaryScreen()->geometry();
                QImage screen(area.size(), QImage::Format_ARGB32_Premultiplied);
                screen.fill(colour);
                return ColorPicker::ScreenShot{screen, area};
            });
        }
        ~ScreenOfOneColour()
        {
            ColorPicker::setScreenShotSource({});
            PTColorPanelView::sharedColorPanel().removeFromSuperview();
        }
    } screen(picked);
    launchListening();
    // A second press on a swatch soon after the first opens the wheel; the wheel's eyedropper starts picking.
    PTColorSelectView* swatch = editor()->colorSelectVC()->colorSelectView(2);
    ASSERT_NE(swatch, nullptr);
    swatch->mouseDownAt(1.0);
    swatch->mouseDownAt(1.1);
    PTColorPanelView* panel = PTColorPanelView::existingColorPanel();
    ASSERT_TRUE(panel && panel->isVisible());
    auto* dropper = panel->findChild<ImageButton*>(QStringLiteral("colorPickerBtn"));
    ASSERT_NE(dropper, nullptr);
    click(dropper);
    ColorPickerView* picker = editor()->colorPickerView();
    ASSERT_TRUE(waitUntil([picker] { return picker->isRunning(); }));
    click(outlets().drawView);
    ASSERT_EQ(outlets().drawView->brushColor().rgb(), picked.rgb());

    const QString name = uniqueName(QStringLiteral("Picking"));
    handOver({damagedFile(name)});
    LXButton* ok = theOneAlertNaming({name + QStringLiteral(".pt")});
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(picker->isRunning());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    click(ok);
    EXPECT_TRUE(waitUntil([] { return shownWindowsHolding<LXButton>().isEmpty(); })) << "the click answers the alert";
    EXPECT_EQ(outlets().drawView->brushColor().rgb(), picked.rgb()) << "the colour picked stays";
    ASSERT_TRUE(activate(delegate->mainWindow()));
    drawAcrossCanvas();
    EXPECT_TRUE(canvasDrawn());
    EXPECT_EQ(outlets().drawView->brushColor().rgb(), picked.rgb());
}

// A project file handed over is read on a worker; once the page it opens at shows, the windows take no input
// until the rest is read. An alert already on screen is no part of that: it takes its answer, a click or
// Return, while the file is still being read.
TEST_F(DeskAlertsTest, AnAlertOnScreenIsAnsweredWhileAHandedOverFileIsRead)
{
    launchListening();
    QSemaphore gate;
    delegate->opener().setReader([&gate](const QString& path, const QString& asName, QString* error,
                                         const std::function<void(double)>& progress,
                                         const std::function<void(const QImage&)>& openingPage) {
        const auto gated = [&](const QImage& page) {
            openingPage(page);
            gate.tryAcquire(1, 60000);
        };
        return ProjectDataModel::initWithPTFilePath(path, asName, error, progress, gated);
    });
    const struct {
        const char* answer;
        std::function<void(LXButton*)> give;
    } answers[] = {
        {"a click", [](LXButton* ok) { click(ok); }},
        {"Return", [](LXButton*) { type(Qt::Key_Return); }},
    };
    for (const auto& a : answers) {
        SCOPED_TRACE(a.answer);
        const QString refused = uniqueName(QStringLiteral("Refused"));
        handOver({damagedFile(refused)});
        LXButton* ok = theOneAlertNaming({refused + QStringLiteral(".pt")});
        ASSERT_NE(ok, nullptr);
        const QString name = uniqueName(QStringLiteral("Read"));
        handOver({projectFile(name)});
        ASSERT_TRUE(waitUntil([this] { return editor()->isShowingOpeningPage(); }));
        EXPECT_FALSE(delegate->mainWindow()->isEnabled()) << "the windows are held while the file is read";
        a.give(ok);
        EXPECT_TRUE(waitUntil([] { return shownWindowsHolding<LXButton>().isEmpty(); })) << "answered during the read";
        EXPECT_TRUE(editor()->isShowingOpeningPage());
        gate.release();
        ASSERT_TRUE(waitUntil([&] { return roadIsQuiet() && editor()->prjModel()->curProjectName() == name; }));
        expectTheDeskTakesKeysAgain();
    }
}

// Presses that an alert cuts short: a window under an alert takes no pointer event, so the release of a press
// held when the alert came goes nowhere.
class DeskPressCutTest : public DeskAlertsTest {
protected:
    // A left press on `widget` at `from`, dragged halfway to `to` on its window, where `midway` looks at what
    // it did; a damaged file handed over shows its alert; the drag goes on to `to` and is let go there, on the
    // window the alert blocks; then a click on the alert's button answers it.
    void pressCutByAnAlert(QWidget* widget, QPoint from, QPoint to, const std::function<void()>& midway = {})
    {
        QWidget* top = widget->window();
        QWindow* window = top->windowHandle();
        const QPoint start = widget->mapTo(top, from);
        const QPoint way = widget->mapTo(top, to) - start;
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(window, start + way * i / 8);
        if (midway)
            midway();
        const QString name = uniqueName(QStringLiteral("Cut"));
        handOver({damagedFile(name)});
        LXButton* ok = theOneAlertNaming({name + QStringLiteral(".pt")});
        ASSERT_NE(ok, nullptr);
        for (int i = 5; i <= 8; ++i)
            QTest::mouseMove(window, start + way * i / 8);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start + way);
        click(ok);
        ASSERT_TRUE(waitUntil([this] { return roadIsQuiet() && shownWindowsHolding<LXButton>().isEmpty(); }));
    }

    // Whether anything is drawn on `layer` in the column at `fraction` of its width, about its middle height.
    static bool drawnAt(const QImage& layer, double fraction)
    {
        const QImage image = layer.convertToFormat(QImage::Format_ARGB32);
        const int x = static_cast<int>(image.width() * fraction);
        for (int y = image.height() * 3 / 10; y < image.height() * 7 / 10; ++y) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
        }
        return false;
    }

    // A point of `widget` given in its width and height.
    static QPoint at(const QWidget* widget, double x, double y)
    {
        return {static_cast<int>(widget->width() * x), static_cast<int>(widget->height() * y)};
    }

    // The middle of a frame of the clip box, given in the box's own y-up numbers, in the box view's points.
    static QPoint onBox(const DrawToolViewController* tool, const QRectF& frame)
    {
        const QRectF shown = SpecGeometry::toQt(frame, tool->frame().height());
        return tool->view()->boxToWidget().map(shown.center()).toPoint();
    }

    // The view of page `page`'s tile in the frame manager, once it is laid out.
    PTPaperView* tileOfPage(qint64 page) const
    {
        PTPicManagerViewcontroller* frames = delegate->picViewController();
        PTPaperView* found = nullptr;
        waitUntil([&] {
            for (PTPaperView* view : frames->paperViews()) {
                if (view->tile() && !view->tile()->isTemporary() && view->page() == page && view->isVisible())
                    found = view;
            }
            return found != nullptr;
        });
        return found;
    }
};

// Each kind of press that moves something, cut by an alert, ends at the alert as its release would have
// ended it where the pointer was, or goes back whole: a stroke is stored with its step of the history (Undo
// takes it away, Redo brings it back), the clip box stays where it was moved, scaled or turned and moves from
// there, a page tile or a project card dragged puts nothing in another place, the roller turns no page, the
// bars and the page slider keep what they show (the speed on disk too). Nothing is drawn or moved by the
// moves and the release that the alert kept from the window.
TEST_F(DeskPressCutTest, APressCutByAnAlertEndsAsItsReleaseWouldOrGoesBackWhole)
{
    model.createProject(uniqueName(QStringLiteral("Second")), std::nullopt);
    model.createProject(uniqueName(QStringLiteral("Third")), std::nullopt);
    model.setDocumentCurrentIndex(0);
    launchListening();
    QWidget* mainWindow = delegate->mainWindow();
    const std::shared_ptr<ProjectDataModel> project = editor()->prjModel();
    ASSERT_NE(project, nullptr);
    Quartz2DDrawView* canvas = outlets().drawView;
    DrawToolViewController* tool = nullptr;
    // The box as it is shown: a change the view follows at the next frame (a scale that an alert ended) is
    // where a person would press only once it shows.
    const auto openBox = [&] {
        if (!tool || !tool->view()->isVisible())
            click(outlets().fullToolsVC->graphToolBtn());
        tool = editor()->drawToolHost()->drawTool();
        return tool && tool->view()->isVisible() && waitUntil([&] { return !tool->view()->followPending(); });
    };
    const auto closeBox = [&] { click(tool->view(), onBox(tool, tool->controlFrame(DrawToolViewController::CloseControl))); };
    const struct {
        const char* press;
        std::function<void()> run;
    } cases[] = {
        {"a stroke on the canvas",
         [&] {
             type('n');
             type('1');
             const qint64 page = editor()->cuPage();
             const qsizetype steps = undo.undoArray().size();
             pressCutByAnAlert(canvas, at(canvas, 0.2, 0.5), at(canvas, 0.8, 0.5));
             editor()->waitForStores();
             const QList<UndoEntry> entries = undo.undoArray();
             EXPECT_EQ(entries.size(), steps + 1) << "the stroke has its step";
             EXPECT_TRUE(!entries.isEmpty() && entries.last().type == UndoTypeDraw);
             const QImage stored(project->layFullPathAtPage(page, false, model.layPosition()));
             EXPECT_TRUE(drawnAt(stored, 0.35)) << "what was drawn before the alert is stored";
             EXPECT_FALSE(drawnAt(stored, 0.7)) << "the moves the alert kept from the window drew nothing";
             EXPECT_FALSE(drawnAt(canvas->canvas().layer(), 0.7));
             click(outlets().undoBtn);
             EXPECT_TRUE(waitUntil([&] { return !canvasDrawn(); })) << "the stroke has its step";
             click(outlets().redoBtn);
             EXPECT_TRUE(waitUntil([&] { return canvasDrawn(); }));
         }},
        {"the clip box moved",
         [&] {
             ASSERT_TRUE(openBox());
             const QRectF before = tool->frame();
             const QPoint middle = onBox(tool, tool->contentRect());
             pressCutByAnAlert(tool->view(), middle, middle + QPoint(80, 40));
             EXPECT_FALSE(tool->started());
             const QRectF moved = tool->frame();
             EXPECT_NE(moved.topLeft(), before.topLeft());
             EXPECT_EQ(moved.size(), before.size());
             const QPoint again = onBox(tool, tool->contentRect());
             drag(tool->view(), again, again + QPoint(10, 0), 2);
             EXPECT_EQ(tool->frame().topLeft(), moved.topLeft() + QPointF(10, 0)) << "moved from where it stood";
         }},
        {"the clip box scaled",
         [&] {
             ASSERT_TRUE(openBox());
             const QSizeF before = tool->frame().size();
             const QPoint handle = onBox(tool, tool->scaleHandleFrame());
             pressCutByAnAlert(tool->view(), handle, handle + QPoint(60, 60));
             EXPECT_FALSE(tool->isScale());
             EXPECT_FALSE(tool->started());
             EXPECT_NE(tool->frame().size(), before);
         }},
        {"the clip box turned",
         [&] {
             ASSERT_TRUE(openBox());
             const qreal before = tool->frameCenterRotation();
             const QPoint handle = onBox(tool, tool->rotateHandleFrame());
             // The box shows the turn before the alert comes: the end is measured against a turn under way.
             pressCutByAnAlert(tool->view(), handle, handle + QPoint(0, 80), [&] {
                 EXPECT_TRUE(waitUntil([&] { return tool->isRotated() && tool->frameCenterRotation() != before; }));
             });
             EXPECT_FALSE(tool->isRotated());
             EXPECT_FALSE(tool->started());
             EXPECT_NE(tool->frameCenterRotation(), before);
             const QPointer<DrawToolView> box = tool->view();
             closeBox();
             tool = nullptr;
             EXPECT_TRUE(waitUntil([&] { return !box || !box->isVisible(); }));
         }},
        {"a page tile dragged",
         [&] {
             while (project->imageCount() < 3)
                 type('n');
             type('f');
             PTPaperView* tile = tileOfPage(2);
             ASSERT_NE(tile, nullptr);
             const QStringList pages = pageLays(*project);
             const qsizetype steps = undo.undoArray().size();
             const QRect place = tile->geometry();
             const QPoint middle = tile->rect().center();
             pressCutByAnAlert(tile, middle, middle + QPoint(0, tile->height() * 2),
                               [&] { EXPECT_NE(tile->geometry(), place) << "the tile follows the drag"; });
             editor()->waitForStores();
             EXPECT_TRUE(waitUntil([&] {
                 const QList<PTPaperView*> views = delegate->picViewController()->paperViews();
                 return std::any_of(views.cbegin(), views.cend(), [&](const PTPaperView* view) {
                     return view->tile() && !view->tile()->isTemporary() && view->page() == 2 && view->isVisible()
                         && view->geometry() == place;
                 });
             })) << "the tile is back in its place";
             EXPECT_EQ(pageLays(*project), pages) << "no page moved";
             EXPECT_EQ(undo.undoArray().size(), steps);
             EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
             for (const PTPaperView* view : delegate->picViewController()->paperViews())
                 EXPECT_FALSE(view->isPressed());
             ASSERT_TRUE(activate(mainWindow));
             type('f');
         }},
        {"a project card dragged",
         [&] {
             type('p');
             PTFileManagerViewController* files = delegate->fileViewController();
             // A card the pointer reaches at its middle: the strip's top band covers the first row.
             PTProjectView* card = nullptr;
             ASSERT_TRUE(waitUntil([&] {
                 for (PTProjectView* listed : files->projectArray()) {
                     if (!listed)
                         continue;  // far out of sight
                     const QWidget* hit = QApplication::widgetAt(listed->mapToGlobal(listed->rect().center()));
                     if (hit && (hit == listed || listed->isAncestorOf(hit)))
                         card = listed;
                 }
                 return card != nullptr;
             }));
             const QStringList names = model.projectsNameArray();
             const QRect row = card->geometry();
             // Sideways: the card follows the pointer inside the strip's window whatever row it is in.
             const QPoint middle = card->rect().center();
             pressCutByAnAlert(card, middle, middle + QPoint(80, 0),
                               [&] { EXPECT_NE(card->geometry(), row) << "the card follows the drag"; });
             EXPECT_EQ(model.projectsNameArray(), names) << "no project moved in the list";
             EXPECT_EQ(card->geometry(), row) << "the card back in its row";
             ASSERT_TRUE(activate(mainWindow));
             type('p');
         }},
        {"the page roller",
         [&] {
             RollView* roller = outlets().rollView->isVisible() ? outlets().rollView : outlets().fullRollView;
             ASSERT_TRUE(roller->isVisible());
             type('n');
             const qint64 page = editor()->cuPage();
             ASSERT_GT(page, 1);
             pressCutByAnAlert(roller, at(roller, 0.5, 0.9), at(roller, 0.5, 0.3),
                               [&] { EXPECT_EQ(roller->rollStatus(), RollStatusBack) << "the wheel turns"; });
             EXPECT_EQ(editor()->cuPage(), page) << "a page turns only when the roller is let go";
             EXPECT_EQ(roller->rollStatus(), RollStatusIdle);
         }},
        {"the speed bar",
         [&] {
             Slider* bar = outlets().fpsSliderBar;
             pressCutByAnAlert(bar, at(bar, 0.2, 0.5), at(bar, 0.8, 0.5));
             EXPECT_FALSE(bar->isChanging());
             StoreQueue::shared().waitForIdle();
             const auto onDisk = ProjectDataModel::initWithProjectName(project->curProjectName());
             ASSERT_NE(onDisk, nullptr);
             EXPECT_FLOAT_EQ(onDisk->animationSpeed(), project->animationSpeed()) << "the speed shown is saved";
             EXPECT_EQ(outlets().fpsMark->text(), PlaybackSpeed::label(project->animationSpeed()));
         }},
        {"the palette's opacity slider",
         [&] {
             Slider* slider = outlets().fullToolsVC->opacitySlider()->slider();
             pressCutByAnAlert(slider, at(slider, 0.5, 0.8), at(slider, 0.5, 0.2),
                               [&] { EXPECT_TRUE(slider->isChanging()); });
             EXPECT_FALSE(slider->isChanging());
             EXPECT_FLOAT_EQ(static_cast<float>(canvas->brushAlpha()), slider->value())
                 << "the brush has the opacity the slider shows";
         }},
        {"the page slider",
         [&] {
             ASSERT_TRUE(activate(mainWindow));
             type(Qt::Key_Left);
             type(Qt::Key_Left);
             const QWidget* knob = outlets().slideBar;
             const QPoint middle = knob->rect().center();
             pressCutByAnAlert(editor()->view(), knob->mapTo(editor()->view(), middle),
                               knob->mapTo(editor()->view(), middle + QPoint(editor()->view()->width() / 2, 0)));
             EXPECT_FALSE(editor()->preSliderBarMove());
             EXPECT_FALSE(outlets().preView->isVisible());
             EXPECT_EQ(editor()->cuPage(), outlets().preView->page()) << "the page the slider showed is open";
         }},
        {"the canvas panned with Space held",
         [&] {
             ASSERT_TRUE(activate(mainWindow));
             type('n');
             QTest::keyPress(mainWindow->windowHandle(), Qt::Key_Space);
             ASSERT_TRUE(canvas->holdSpace());
             pressCutByAnAlert(canvas, at(canvas, 0.3, 0.5), at(canvas, 0.3, 0.5) + QPoint(120, 0));
             QTest::keyRelease(QGuiApplication::focusWindow(), Qt::Key_Space);
             ASSERT_TRUE(waitUntil([&] { return !canvas->holdSpace(); }));
             EXPECT_FALSE(Quartz2DDrawView::canvasMouseDown());
             EXPECT_FALSE(canvasDrawn()) << "a pan draws nothing";
             ASSERT_TRUE(activate(mainWindow));
             drawAcrossCanvas();
             EXPECT_TRUE(canvasDrawn()) << "Space let go, the canvas draws again";
         }},
        {"the window moved by a drag on the desk",
         [&] {
             QWidget* desk = editor()->view();
             std::optional<QPoint> empty;
             for (int y = 5; y < desk->height() && !empty; y += 7) {
                 for (int x = 5; x < desk->width() && !empty; x += 7) {
                     if (!desk->childAt(x, y))
                         empty = QPoint(x, y);
                 }
             }
             ASSERT_TRUE(empty.has_value());
             pressCutByAnAlert(desk, *empty, *empty + QPoint(40, 0));
             EXPECT_FALSE(editor()->isMove());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.press);
        ASSERT_TRUE(activate(mainWindow));
        c.run();
        if (HasFatalFailure())
            return;
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        EXPECT_FALSE(model.extenDataModel()->drawTool()) << "no press left the drawing flag set";
    }
}

// The way out, when a key or a signal quits while the button is still down, ends the press before it saves, as
// its release would: the stroke is stored once, with its step, and what the hand does afterwards draws nothing.
TEST_F(DeskPressCutTest, AStrokeHeldWhenTheWayOutBeginsIsStoredOnceWithItsStep)
{
    launchDesk();
    type('1');
    const std::shared_ptr<ProjectDataModel> project = editor()->prjModel();
    ASSERT_NE(project, nullptr);
    Quartz2DDrawView* canvas = outlets().drawView;
    QWindow* window = delegate->mainWindow()->windowHandle();
    const QPoint start = canvas->mapTo(delegate->mainWindow(), at(canvas, 0.2, 0.5));
    const qsizetype steps = undo.undoArray().size();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    for (int i = 1; i <= 8; ++i)
        QTest::mouseMove(window, start + QPoint(canvas->width() * i / 16, 0));
    delegate->applicationWillTerminate();
    EXPECT_FALSE(canvas->isDrawing());
    const QList<UndoEntry> entries = undo.undoArray();
    ASSERT_EQ(entries.size(), steps + 1);
    EXPECT_EQ(entries.last().type, UndoTypeDraw);
    EXPECT_TRUE(drawnAt(QImage(project->layFullPathAtPage(editor()->cuPage(), false, model.layPosition())), 0.4));
    QTest::mouseMove(window, start + QPoint(canvas->width() / 2, 0));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start + QPoint(canvas->width() / 2, 0));
    editor()->waitForStores();
    EXPECT_EQ(undo.undoArray().size(), steps + 1) << "the hand letting go afterwards draws nothing";
}

// Counts the store's word that a finished change went without its undo step, from whichever thread.
class StepsLost {
public:
    StepsLost() { s_previous = qInstallMessageHandler(&StepsLost::handle); }
    ~StepsLost() { qInstallMessageHandler(s_previous); }
    StepsLost(const StepsLost&) = delete;
    StepsLost& operator=(const StepsLost&) = delete;
    static int count() { return s_count; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (message.contains(QLatin1String("without its undo step")))
            ++s_count;
        s_previous(type, context, message);
    }

    static inline std::atomic<int> s_count = 0;
    static inline QtMessageHandler s_previous = nullptr;
};

// A stroke held while something changes what it draws on, or where the canvas stands on the screen: another
// project made current from a file handed over, Tab (the other layer), Down (the next page), the window
// minimised, full screen, a side window brought out by its key that moves the desk, the space bar that pans
// the canvas. The stroke ends there as its release would: it is stored once, on the page and layer where it
// began, with one step of its own that takes exactly it away (the project left keeps it, as the history starts
// afresh with another project), and what the hand does until it lets go draws nothing, on either project.
TEST_F(DeskPressCutTest, AStrokeHeldWhileWhatItDrawsOnChangesIsStoredOnceWhereItBegan)
{
    const StepsLost stepsLost;
    launchListening();
    QWidget* mainWindow = delegate->mainWindow();
    const std::shared_ptr<ProjectDataModel> second = editor()->prjModel();
    ASSERT_NE(second, nullptr);
    // Another project listed with its file, as a file once opened from the desktop is.
    const QString otherName = uniqueName(QStringLiteral("Other"));
    const QString otherFile = projectFile(otherName);
    handOver({otherFile});
    ASSERT_TRUE(waitUntil([&] { return roadIsQuiet() && editor()->prjModel()->curProjectName() == otherName; }));
    const std::shared_ptr<ProjectDataModel> other = editor()->prjModel();
    // Back to the first, as a click on its card does.
    const auto openSecond = [&] {
        model.setDocumentCurrentIndex(model.indexWithProjectModel(second));
        NotificationCenter::defaultCenter().postNotification(kCurrentDataModelUpdateNotification);
        return editor()->prjModel() == second;
    };
    ASSERT_TRUE(openSecond());
    // Every layer file of a project, by path.
    const auto layFiles = [](const ProjectDataModel& project) {
        QMap<QString, QByteArray> files;
        for (qint64 page = 1; page <= project.imageCount(); ++page) {
            for (const qint64 position : {LayPositionMiddleGround, LayPositionForeground}) {
                QFile file(project.layFullPathAtPage(page, false, position));
                files.insert(file.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
            }
        }
        return files;
    };
    const auto changed = [](const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after) {
        QStringList paths;
        for (auto file = after.begin(); file != after.end(); ++file) {
            if (before.value(file.key()) != file.value())
                paths.append(file.key());
        }
        return paths;
    };
    const auto fullScreen = [&](bool on) {
        return waitUntil([&] { return editor()->isFullScreen() == on && mainWindow->isFullScreen() == on; });
    };
    Quartz2DDrawView* canvas = outlets().drawView;
    QRectF frameBefore;
    const struct {
        const char* change;
        std::function<void()> make;
        // What turns the change back, for the next row.
        std::function<void()> back;
        bool sameHistory;
    } cases[] = {
        {"a listed project's file handed over",
         [&] {
             handOver({otherFile});
             ASSERT_TRUE(waitUntil([&] { return roadIsQuiet() && editor()->prjModel() == other; }));
         },
         [&] { ASSERT_TRUE(openSecond()); }, false},
        {"Tab", [] { type(Qt::Key_Tab); }, [] { type(Qt::Key_Tab); }, true},
        {"Down", [] { type(Qt::Key_Down); }, [] {}, true},
        {"the window minimised", [&] { mainWindow->showMinimized(); },
         [&] {
             mainWindow->showNormal();
             ASSERT_TRUE(activate(mainWindow));
         },
         true},
        {"full screen by its key",
         [&] {
             type('w');
             ASSERT_TRUE(fullScreen(true));
         },
         [&] {
             type('w');
             ASSERT_TRUE(fullScreen(false));
         },
         true},
        {"the project strip brought out by its key",
         [&] {
             const QRect desk(editor()->view()->mapToGlobal(QPoint(0, 0)), editor()->view()->size());
             type('p');
             ASSERT_TRUE(waitUntil([&] {
                 return QRect(editor()->view()->mapToGlobal(QPoint(0, 0)), editor()->view()->size()) != desk;
             })) << "the desk moves aside for the strip";
         },
         [&] {
             ASSERT_TRUE(activate(mainWindow));
             type('p');
         },
         true},
        {"the space bar held, which would pan the canvas",
         [&] {
             frameBefore = canvas->frame();
             QTest::keyPress(mainWindow->windowHandle(), Qt::Key_Space);
             ASSERT_TRUE(canvas->holdSpace());
         },
         [&] {
             QTest::keyRelease(QGuiApplication::focusWindow(), Qt::Key_Space);
             ASSERT_TRUE(waitUntil([&] { return !canvas->holdSpace(); }));
             EXPECT_EQ(canvas->frame(), frameBefore) << "nor does the rest of the press pan";
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        ASSERT_TRUE(activate(mainWindow));
        ASSERT_EQ(editor()->prjModel(), second);
        // A page with a page after it, both blank.
        type('n');
        type('n');
        type(Qt::Key_Up);
        type('1');
        const qint64 page = editor()->cuPage();
        const qint64 layer = model.layPosition();
        const QString drawnOn = second->layFullPathAtPage(page, false, layer);
        const QMap<QString, QByteArray> secondBefore = layFiles(*second);
        const QMap<QString, QByteArray> otherBefore = layFiles(*other);
        const qsizetype steps = undo.undoArray().size();
        const int lostBefore = StepsLost::count();

        QWindow* window = mainWindow->windowHandle();
        const QPoint start = canvas->mapTo(mainWindow, at(canvas, 0.2, 0.5));
        // Once the layout of the change turned back has settled: nothing stands over the canvas.
        ASSERT_TRUE(waitUntil([&] { return mainWindow->childAt(start) == canvas; }));
        const QPoint way = canvas->mapTo(mainWindow, at(canvas, 0.8, 0.5)) - start;
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(window, start + way * i / 8);
        c.make();
        if (HasFatalFailure())
            return;
        QTest::mouseMove(window, start + way * 5 / 8);
        // Ended by the change itself, or by the first move after it where the change is the space bar's.
        EXPECT_FALSE(canvas->isDrawing()) << "the stroke goes on after the change";
        for (int i = 6; i <= 8; ++i)
            QTest::mouseMove(window, start + way * i / 8);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start + way);
        editor()->waitForStores();

        const QImage stored(drawnOn);
        EXPECT_TRUE(drawnAt(stored, 0.35)) << "what was drawn before is stored where it was drawn";
        EXPECT_FALSE(drawnAt(stored, 0.7)) << "what the hand did afterwards drew nothing";
        EXPECT_FALSE(drawnAt(canvas->canvas().layer(), 0.7));
        EXPECT_EQ(changed(secondBefore, layFiles(*second)), QStringList{drawnOn}) << "no other page or layer holds any of it";
        EXPECT_EQ(changed(otherBefore, layFiles(*other)), QStringList());
        EXPECT_EQ(StepsLost::count(), lostBefore) << "the stroke has its step";
        c.back();
        if (HasFatalFailure())
            return;
        QList<UndoEntry> entries = undo.undoArray();
        if (!c.sameHistory) {
            EXPECT_TRUE(std::none_of(entries.begin(), entries.end(),
                                     [](const UndoEntry& entry) { return entry.type == UndoTypeDraw; }))
                << "nothing of it in the history of the project made current";
            continue;
        }
        ASSERT_GE(entries.size(), steps);
        entries.remove(0, steps);
        const UndoDrawingTarget where = UndoDrawingTarget::onPage(second->curProjectName(), page, layer);
        EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                                [&](const UndoEntry& entry) {
                                    return entry.type == UndoTypeDraw && entry.target.page == where.page
                                           && entry.target.layPosition == where.layPosition
                                           && entry.target.projectName == where.projectName;
                                }),
                  1);
        EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                                [](const UndoEntry& entry) { return entry.type == UndoTypeDraw; }),
                  1);
        while (undo.undoArray().size() > steps) {
            ASSERT_TRUE(waitUntil([&] { return outlets().undoBtn->isEnabled(); }));
            click(outlets().undoBtn);
            editor()->waitForStores();
        }
        EXPECT_EQ(changed(secondBefore, layFiles(*second)), QStringList()) << "its step takes exactly the stroke away";
    }
}

// A tool chosen by its key while a pen stroke is held: the stroke ends there, as its release would, with the
// pen. The layer keeps the pen's pixels only, stored with a step of their own that one undo takes away, and
// the rest of the press neither draws with the tool chosen nor fills; a drag with the space bar held
// afterwards pans and draws nothing.
TEST_F(DeskPressCutTest, AToolChosenByItsKeyDuringAStrokeEndsItAsThePensRelease)
{
    launchDesk();
    const std::shared_ptr<ProjectDataModel> project = editor()->prjModel();
    ASSERT_NE(project, nullptr);
    Quartz2DDrawView* canvas = outlets().drawView;
    QWindow* window = delegate->mainWindow()->windowHandle();
    const QPoint start = canvas->mapTo(delegate->mainWindow(), at(canvas, 0.2, 0.5));
    const QPoint way = canvas->mapTo(delegate->mainWindow(), at(canvas, 0.8, 0.5)) - start;
    const auto drawnPixels = [](const QImage& layer) {
        const QImage image = layer.convertToFormat(QImage::Format_ARGB32);
        qsizetype drawn = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            drawn += std::count_if(line, line + image.width(), [](QRgb pixel) { return qAlpha(pixel) != 0; });
        }
        return drawn;
    };
    const struct {
        const char* tool;
        char key;
        BrushType chosen;
    } cases[] = {
        {"the eraser", '0', BrushTypeEraser},        {"brush 1", '2', BrushTypeBrush1}, {"brush 2", '3', BrushTypeBrush2},
        {"brush 3", '4', BrushTypeBrush3},           {"brush 4", '5', BrushTypeBrush4},
        {"the fountain pen", '6', BrushTypeBrush5}, {"the fill", '7', BrushTypeFill},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        type('n');
        type('1');
        const QString layer = project->layFullPathAtPage(editor()->cuPage(), false, model.layPosition());
        const qsizetype steps = undo.undoArray().size();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(window, start + way * i / 8);
        type(c.key);
        EXPECT_FALSE(canvas->isDrawing()) << "the stroke ended at the key";
        for (int i = 5; i <= 8; ++i)
            QTest::mouseMove(window, start + way * i / 8);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start + way);
        editor()->waitForStores();
        EXPECT_EQ(canvas->brushType(), c.chosen);

        const QImage stored(layer);
        EXPECT_TRUE(drawnAt(stored, 0.35)) << "the pen's stroke is stored";
        EXPECT_FALSE(drawnAt(stored, 0.7)) << "the rest of the press drew nothing";
        EXPECT_LT(drawnPixels(stored), stored.width() * stored.height() / 20) << "nothing filled";
        const QList<UndoEntry> entries = undo.undoArray();
        ASSERT_EQ(entries.size(), steps + 1);
        EXPECT_EQ(entries.last().type, UndoTypeDraw);
        click(outlets().undoBtn);
        EXPECT_TRUE(waitUntil([&] { return !canvasDrawn(); })) << "one undo takes the stroke away";
    }

    // The fill chosen last: a drag with the space bar held pans.
    click(outlets().redoBtn);
    ASSERT_TRUE(waitUntil([&] { return canvasDrawn(); }));
    const qint64 drawn = drawnPixels(canvas->canvas().layer());
    const qsizetype steps = undo.undoArray().size();
    QTest::keyPress(window, Qt::Key_Space);
    ASSERT_TRUE(canvas->holdSpace());
    drag(canvas, at(canvas, 0.5, 0.3), at(canvas, 0.6, 0.4));
    QTest::keyRelease(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return !canvas->holdSpace(); }));
    editor()->waitForStores();
    EXPECT_EQ(drawnPixels(canvas->canvas().layer()), drawn) << "a pan fills nothing";
    EXPECT_EQ(undo.undoArray().size(), steps);
}

// A tap of the space bar while a stroke is held ends the stroke, as a hold of it would, and plays nothing: the
// key's press went to the stroke. A tap with no press held plays.
TEST_F(DeskPressCutTest, ASpaceTapThatEndsAStrokePlaysNothing)
{
    launchDesk();
    type('n');
    type('1');
    const PTPlayView* player = outlets().playView;
    Quartz2DDrawView* canvas = outlets().drawView;
    QWindow* window = delegate->mainWindow()->windowHandle();
    const QPoint start = canvas->mapTo(delegate->mainWindow(), at(canvas, 0.2, 0.5));
    const qsizetype steps = undo.undoArray().size();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(window, start + QPoint(canvas->width() / 5, 0));
    QTest::keyPress(window, Qt::Key_Space);
    QTest::mouseMove(window, start + QPoint(canvas->width() / 4, 0));
    EXPECT_FALSE(canvas->isDrawing()) << "the space bar ended the stroke";
    QTest::keyRelease(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return !canvas->holdSpace(); }));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start + QPoint(canvas->width() / 4, 0));
    editor()->waitForStores();
    EXPECT_EQ(undo.undoArray().size(), steps + 1) << "the stroke is stored with its step";
    // A tap plays where its hold ends, which it has.
    EXPECT_FALSE(player->isPlaying());
    for (const bool playing : {true, false}) {
        QTest::keyPress(window, Qt::Key_Space);
        QTest::keyRelease(window, Qt::Key_Space);
        EXPECT_TRUE(waitUntil([&] { return player->isPlaying() == playing; })) << "a tap on its own plays and stops";
    }
}

}  // namespace
