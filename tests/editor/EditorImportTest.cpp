/*
 * Tests importing pictures as pages. ImportPathList decides which chosen paths count and in what
 * order. The editor's creatFrames runs asynchronously, so every import here waits until
 * isImporting turns false before checking pages, undo entries, notices and the canvas. The open
 * panel runs a modal loop, so answerPanel queues its answer on a zero-delay timer before
 * loadFrames opens the panel. PictureFolder writes each fixture inside the fixture's temporary
 * root, so everything a test writes goes away with it.
 */
#include "EditorFixture.h"

#include "editor/ImportPathList.h"
#include "editor/PictureOpenPanel.h"
#include "model/StoreQueue.h"
#include "model/UndoEntry.h"
#include "panels/ImageButton.h"
#include "panels/ActivityView.h"
#include "panels/SelectFramesAccessView.h"
#include "platform/LocalizedString.h"
#include "platform/NotificationNames.h"
#include "support/QueueGate.h"
#include "support/StuckFifo.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

namespace {

// A folder of pictures and other files for an import.
class PictureFolder {
public:
    // mkpath also makes any missing parents, so a nested path such as a folder's "sub" can be
    // given directly.
    explicit PictureFolder(const QString& path) : m_path(path) { QDir().mkpath(path); }

    // A picture whose top-left pixel is `color`.
    QString picture(const QString& name, const QColor& color = Qt::red) const
    {
        // The whole image is filled, so pixel (0, 0), the one layPixel reads, is `color` too.
        QImage image(64, 48, QImage::Format_ARGB32);
        image.fill(color);
        const QString path = m_path + QLatin1Char('/') + name;
        // Only the suffix picks the encoding: a suffix starting "JP" in any case gives JPEG bytes,
        // and anything else, ".tiff" included, gives PNG bytes.
        const QString format = QFileInfo(name).suffix().toUpper().startsWith(QLatin1String("JP"))
                                   ? QStringLiteral("JPG")
                                   : QStringLiteral("PNG");
        image.save(path, format.toLatin1().constData());
        return path;
    }
    QString file(const QString& name) const
    {
        // Writes text under whatever name it is given, so a ".png" name here has a picture's name
        // but no picture's contents.
        QFile file(m_path + QLatin1Char('/') + name);
        file.open(QIODevice::WriteOnly);
        file.write("not a picture");
        return file.fileName();
    }
    QString folder(const QString& name) const
    {
        QDir(m_path).mkpath(name);
        return m_path + QLatin1Char('/') + name;
    }
    QString path() const { return m_path; }

private:
    QString m_path;
};

class EditorImportTest : public EditorFixture {
protected:
    // The member is built after the base fixture, so `root` already exists when the folder is made
    // inside it.
    EditorImportTest() : pictures(root.filePath(QStringLiteral("Pictures"))) {}

    // Imports and waits until the editor has taken the result.
    void import(const QStringList& chosen, quint64 beginPage, qint64 layPosition = LayPositionForeground)
    {
        // creatFrames returns before the pages are in place; only the end of isImporting shows
        // that the editor has taken the result.
        editor->creatFrames(chosen, layPosition, beginPage);
        ASSERT_TRUE(waitUntil([this] { return !editor->isImporting(); }));
    }
    // pixel() gives 0 for a null image, so a layer file that was never written reads as 0. The
    // middle-ground checks below rely on this.
    QRgb layPixel(qint64 page, qint64 position) const { return pixel(read(layPath(page, position)), 0, 0); }

    PictureFolder pictures;
};

TEST(ImportPathListTest, FoldersGiveTheirOwnPicturesAndEverythingSortsByPlainComparison)
{
    QTemporaryDir root;
    PictureFolder folder(root.filePath(QStringLiteral("chosen")));
    const QString b = folder.file(QStringLiteral("b.png"));
    const QString a = folder.file(QStringLiteral("a.JPG"));
    folder.file(QStringLiteral("c.gif"));
    folder.file(QStringLiteral("d.Png"));
    folder.file(QStringLiteral(".png"));
    folder.file(QStringLiteral("e.png.txt"));
    folder.folder(QStringLiteral("sub"));
    folder.folder(QStringLiteral("pictures.png"));
    PictureFolder(folder.path() + QStringLiteral("/sub")).file(QStringLiteral("inner.png"));
    PictureFolder loose(root.filePath(QStringLiteral("loose")));
    const QString lower = loose.file(QStringLiteral("a.png"));
    const QString upper = loose.file(QStringLiteral("A.png"));
    const QString tiff = loose.file(QStringLiteral("z.tiff"));
    const QString gif = loose.file(QStringLiteral("y.gif"));

    // Only a.JPG and b.png qualify. A folder gives only its own direct pictures: sub/inner.png and
    // the folder named pictures.png are left out, and so are c.gif, d.Png, .png and e.png.txt. The
    // files hold text, so acceptance goes by name alone.
    EXPECT_EQ(ImportPathList::picturePaths({folder.path()}), QStringList({a, b}));
    // Whole paths are compared character by character: "A.png" sorts before "a.png" because 'A'
    // comes before 'a', and z.tiff comes last. The gif is dropped.
    EXPECT_EQ(ImportPathList::picturePaths({lower, gif, tiff, upper}), QStringList({upper, lower, tiff}));
    // A folder's pictures are sorted in with the loose paths: "chosen/..." comes before
    // "loose/a.png".
    EXPECT_EQ(ImportPathList::picturePaths({lower, folder.path()}), QStringList({a, b, lower}));

    const struct {
        const char* name;
        bool accepted;
    } names[] = {
        {"x.png", true},  {"x.PNG", true},  {"x.jpeg", true}, {"x.JPEG", true}, {"x.jpg", true},
        {"x.JPG", true},  {"x.tiff", true}, {"x.TIFF", true}, {"x.Png", false}, {"x.Jpg", false},
        {"x.tif", false}, {"x.gif", false}, {"png", false},   {".png", false},  {"x.png.bak", false},
    };
    // A suffix is accepted only in all-lower or all-upper case, and only png, jpeg, jpg or tiff. A
    // name with nothing before its suffix is refused.
    for (const auto& name : names)
        EXPECT_EQ(ImportPathList::isAcceptedPath(QStringLiteral("/p/") + QLatin1String(name.name)), name.accepted)
            << name.name;
    // A strict weak ordering: never true for equal paths, never both ways.
    for (const QString& x : {lower, upper, a}) {
        EXPECT_FALSE(ImportPathList::importPathComparator(x, x));
        for (const QString& y : {lower, upper, a})
            EXPECT_FALSE(ImportPathList::importPathComparator(x, y) && ImportPathList::importPathComparator(y, x));
    }
}

TEST_F(EditorImportTest, PicturesBecomePagesAfterTheRunAndTheEditorFollowsItsPage)
{
    // With five pages and page 5's run as long as runLength, the case traces like this. A run of 3
    // covers pages 5 to 7, so beginPage 5 or 6 puts the new pages at 8 to 10 and page 5 stays
    // shown. beginPage 0 puts them at 1 to 3 and pushes the old page 5 to 8. beginPage 99 is
    // treated as after the last page, 6.
    const struct {
        const char* name;
        qint64 runLength;   // page 5's run
        quint64 beginPage;  // as the accessory hands it
        qint64 firstNew;
        qint64 shownAfter;
    } cases[] = {
        {"after the last page, shown last", 1, 5, 6, 8},
        {"after the run of key frame 5, which stays shown", 3, 5, 8, 5},
        {"a page inside a run counts as its end", 3, 6, 8, 5},
        {"page 0 inserts before the first page", 1, 0, 1, 8},
        {"beyond the pages after the last", 1, 99, 6, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new project under its own name, so the pages and runs of one case do
        // not carry over. At the end, editor.reset() lets the next bind() start fresh.
        model.createProject(projectName + QLatin1String(c.name), std::nullopt);
        project = model.currentProjectDataModel();
        ASSERT_NE(project, nullptr);
        growTo(5);
        project->setKeyFrameDupCount(c.runLength, 5);
        bind();
        // bind() shows the project's last page, which is page 5 here.
        ASSERT_EQ(editor->cuPage(), 5);
        const qint64 countBefore = project->imageCount();
        NoticeSpy changes(kProjectDataModelDidChangeNotification);
        NoticeSpy progress(kLoadFrameNotification);
        // Observed after the editor: the busy indicator shows each step as it arrives.
        QStringList shown;
        QObject observer;
        NotificationCenter::defaultCenter().addObserver(
            kLoadFrameNotification, &observer,
            [&shown](const Notification&) { shown.append(ActivityView::sharedInstance()->message()); });

        import({pictures.picture(QStringLiteral("c.png"), Qt::blue), pictures.picture(QStringLiteral("a.png"), Qt::red),
                pictures.picture(QStringLiteral("b.png"), Qt::green)},
               c.beginPage);

        EXPECT_EQ(project->imageCount(), countBefore + 3);
        EXPECT_EQ(editor->toPage(), countBefore + 3);
        EXPECT_EQ(editor->cuPage(), c.shownAfter);
        // Pictures go in sorted by name, a then b then c, so the colours come out red, green, blue
        // whatever order they were chosen in.
        const QRgb expected[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(layPixel(c.firstNew + i, LayPositionForeground), expected[i]) << "page " << c.firstNew + i;
            EXPECT_EQ(layPixel(c.firstNew + i, LayPositionMiddleGround), 0u);
        }
        // Each picture sends one progress notice with its state "i/n", but the whole import sends
        // only one model-change notice. That notice names the page shown afterwards.
        ASSERT_EQ(progress.notices.size(), 3);
        EXPECT_EQ(progress.notices.last().value(QString::fromLatin1(kLoadFrameStateStringKey)), QStringLiteral("3/3"));
        EXPECT_EQ(shown, QStringList({QStringLiteral("1/3"), QStringLiteral("2/3"), QStringLiteral("3/3")}));
        ASSERT_EQ(changes.notices.size(), 1);
        EXPECT_EQ(changes.notices[0].value(QStringLiteral("Type")), QStringLiteral("ModelEdit"));
        EXPECT_EQ(changes.notices[0].value(QStringLiteral("Page")), static_cast<qint32>(c.shownAfter));
        editor.reset();
    }
}

TEST_F(EditorImportTest, AnImportIsUndoneAndRedoneAsOneStep)
{
    growTo(5);
    bind();
    const QString middle = pictures.picture(QStringLiteral("m.png"), Qt::yellow);
    import({middle, pictures.picture(QStringLiteral("n.png"), Qt::cyan)}, 3, LayPositionMiddleGround);
    // Two pictures after page 3 become pages 4 and 5. The shown page 5 moves to 7, and the whole
    // import is one UndoTypeLoadPages entry.
    ASSERT_EQ(project->imageCount(), 7);
    EXPECT_EQ(editor->cuPage(), 7);
    ASSERT_EQ(undo.undoArray().size(), 1);
    EXPECT_EQ(undo.undoArray()[0].type, UndoTypeLoadPages);
    EXPECT_TRUE(editor->outlets().undoBtn->isEnabled());

    editor->undoRedo(true);
    EXPECT_EQ(project->imageCount(), 5);
    EXPECT_EQ(editor->toPage(), 5);
    EXPECT_EQ(editor->cuPage(), 5) << "the page shown before the import";
    EXPECT_EQ(layPixel(4, LayPositionMiddleGround), 0u) << "the old page 4 is back in its place";

    editor->undoRedo(false);
    EXPECT_EQ(project->imageCount(), 7);
    EXPECT_EQ(editor->cuPage(), 7);
    // After redo, page 4 is m.png again, which is yellow.
    EXPECT_EQ(layPixel(4, LayPositionMiddleGround), qRgb(255, 255, 0));
}

TEST_F(EditorImportTest, UndoOfAnImportGoesBackToThePageItWentInBehind)
{
    growTo(3);
    bind();
    editor->gotoPage(1);
    import({pictures.picture(QStringLiteral("a.png")), pictures.picture(QStringLiteral("b.png"))}, 1);
    ASSERT_EQ(project->imageCount(), 5);
    ASSERT_EQ(editor->cuPage(), 3) << "the last picture";

    editor->undoRedo(true);
    EXPECT_EQ(project->imageCount(), 3);
    EXPECT_EQ(editor->cuPage(), 1) << "the page the pictures went in behind, not the last page";
    editor->undoRedo(false);
    EXPECT_EQ(project->imageCount(), 5);
    EXPECT_EQ(editor->cuPage(), 3);
}

TEST_F(EditorImportTest, TheChangeOnTheCanvasIsStoredBeforeAndNoStrokeLandsDuringTheImport)
{
    growTo(3);
    bind();
    ASSERT_EQ(editor->cuPage(), 3);
    editor->gotoPage(1);
    // The stroke is made on page 1 before the import, so the check at the end shows that the
    // change was stored to that page, not lost.
    stroke(Qt::magenta, QRect(0, 0, 10, 10));
    // Another window of the application, as the project strip is, and one that was off already.
    QWidget strip;
    strip.show();
    QWidget off;
    off.setEnabled(false);
    off.show();
    // beginPage 0 inserts the picture before page 1, so every existing page is renumbered up by
    // one.
    editor->creatFrames({pictures.picture(QStringLiteral("p.png"))}, LayPositionForeground, 0);
    EXPECT_TRUE(editor->isImporting());
    EXPECT_FALSE(canvas()->isEnabled()) << "the desk takes no input while pages are renumbered";
    EXPECT_FALSE(strip.isEnabled()) << "nor does any other window";
    ASSERT_TRUE(waitUntil([this] { return !editor->isImporting(); }));
    EXPECT_TRUE(canvas()->isEnabled());
    EXPECT_TRUE(strip.isEnabled());
    // Re-enabling restores only the windows the import disabled, so a window that was off before
    // stays off.
    EXPECT_FALSE(off.isEnabled());
    EXPECT_TRUE(canvas()->enabled());
    // The old page 1 is page 2 now, with its change, and the editor shows it.
    EXPECT_EQ(editor->cuPage(), 2);
    EXPECT_EQ(layPixel(2, LayPositionForeground), qRgb(255, 0, 255));
    EXPECT_EQ(layPixel(1, LayPositionForeground), qRgb(255, 0, 0));
}

TEST_F(EditorImportTest, NothingToImportChangesNothing)
{
    growTo(2);
    bind();
    NoticeSpy changes(kProjectDataModelDidChangeNotification);
    import({pictures.file(QStringLiteral("a.gif")), pictures.folder(QStringLiteral("empty"))}, 2);
    EXPECT_EQ(project->imageCount(), 2);
    EXPECT_EQ(editor->cuPage(), 2);
    EXPECT_TRUE(undo.undoArray().isEmpty());
    EXPECT_TRUE(changes.notices.isEmpty());
    EXPECT_TRUE(canvas()->isEnabled());
}

// Answers the open panel once it runs: checks the accessory's defaults, then chooses or cancels.
void answerPanel(const std::function<void(PictureOpenPanel&, SelectFramesAccessView&)>& answer)
{
    // loadFrames blocks in the panel's modal loop, and this timer fires inside that loop.
    // waitUntil then polls until the panel is the active modal widget. A failed ASSERT here leaves
    // only this lambda.
    QTimer::singleShot(0, [answer] {
        ASSERT_TRUE(waitUntil([] { return qobject_cast<PictureOpenPanel*>(QApplication::activeModalWidget()); }));
        auto* panel = qobject_cast<PictureOpenPanel*>(QApplication::activeModalWidget());
        auto* accessory = panel->findChild<SelectFramesAccessView*>();
        ASSERT_TRUE(accessory);
        answer(*panel, *accessory);
    });
}

TEST_F(EditorImportTest, TheOpenPanelOffersTheRunsEndAndTheEditedLayerAndTakesAFolder)
{
    growTo(4);
    // With five pages, page 2 lasting 2 pages gives the runs 1, 2-3, 4 and 5.
    project->setKeyFrameDupCount(2, 2);  // runs 1, 2-3, 4, 5
    bind();
    editor->gotoPage(2);
    const QString folder = pictures.path();
    pictures.picture(QStringLiteral("b.png"), Qt::green);
    pictures.picture(QStringLiteral("a.png"), Qt::red);
    pictures.file(QStringLiteral("notes.txt"));
    quint64 offeredPage = 0;
    quint64 offeredLayer = 0;
    bool native = true;
    answerPanel([&](PictureOpenPanel& panel, SelectFramesAccessView& accessory) {
        // These are read before the test's own choices overwrite them. With page 2 shown, the
        // panel offers page 3, the end of page 2's run, and the foreground layer.
        offeredPage = accessory.beginPage();
        offeredLayer = accessory.layMark();
        native = !panel.testOption(QFileDialog::DontUseNativeDialog);
        accessory.setLayMark(LayPositionMiddleGround);
        // Choosing begin page 1 puts the folder's two pictures (notes.txt is skipped) on pages 2
        // and 3 of the middle ground. The shown page 2 therefore becomes 4.
        accessory.setBeginPage(1);
        panel.selectFile(folder);
        panel.accept();
    });
    editor->loadFrames();
    // Right after loadFrames returns, the import is still running, so the busy indicator is still
    // turning.
    EXPECT_TRUE(ActivityView::sharedInstance()->isAnimating());
    ASSERT_TRUE(waitUntil([this] { return !editor->isImporting(); }));
    EXPECT_FALSE(ActivityView::sharedInstance()->isAnimating());
    EXPECT_FALSE(native);
    EXPECT_EQ(offeredPage, 3u);
    EXPECT_EQ(offeredLayer, static_cast<quint64>(LayPositionForeground));
    ASSERT_EQ(project->imageCount(), 7);
    EXPECT_EQ(layPixel(2, LayPositionMiddleGround), qRgb(255, 0, 0));
    EXPECT_EQ(layPixel(3, LayPositionMiddleGround), qRgb(0, 255, 0));
    EXPECT_EQ(editor->cuPage(), 4) << "the page shown moved up with the pages inserted before it";
}

TEST_F(EditorImportTest, ACancelledPanelStopsTheBusyIndicatorAndChangesNothing)
{
    growTo(2);
    bind();
    NoticeSpy changes(kProjectDataModelDidChangeNotification);
    bool animating = false;
    answerPanel([&](PictureOpenPanel& panel, SelectFramesAccessView&) {
        // Read while the panel is still open. It shows that the indicator starts before the panel
        // and that rejecting the panel stops it.
        animating = ActivityView::sharedInstance()->isAnimating();
        panel.reject();
    });
    editor->loadFrames();
    EXPECT_TRUE(animating);
    EXPECT_FALSE(ActivityView::sharedInstance()->isAnimating());
    EXPECT_EQ(project->imageCount(), 2);
    EXPECT_TRUE(undo.undoArray().isEmpty());
    EXPECT_TRUE(changes.notices.isEmpty());
}

// The store queue is held shut: a panel that waited for the stroke's store would never open.
TEST_F(EditorImportTest, ThePanelOpensWithoutWaitingForAStrokesStore)
{
    bind();
    // While the gate holds the queue shut, the stroke's store cannot run. If loadFrames waited for
    // it, the panel would never open and `opened` would stay false.
    QueueGate stores(StoreQueue::shared());
    stroke(Qt::red);
    bool opened = false;
    answerPanel([&](PictureOpenPanel& panel, SelectFramesAccessView&) {
        opened = true;
        panel.reject();
    });
    editor->loadFrames();
    EXPECT_TRUE(opened);
    stores.drain();
    // Once drained, the stroke's red rectangle (100, 100, 200 x 200) is on page 1's file. Pixel
    // (150, 150) lies inside it and reads opaque red.
    EXPECT_EQ(pixel(read(layPath(1, LayPositionForeground)), 150, 150), 0xffff0000u);
}

// A message on screen that says `fragment`; empty when none does.
QString alertSaying(const QString& fragment)
{
    // Scans the labels of every visible top-level window and returns the first text that contains
    // the fragment.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            if (label->text().contains(fragment))
                return label->text();
        }
    }
    return {};
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    // An unreadable file gives empty bytes rather than failing the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// What the person chooses in the panel is read and checked whole before it becomes a page: files that are
// no whole picture make no page and are named on screen, and a FIFO is refused without waiting for a writer.
TEST_F(EditorImportTest, FilesThatAreNoWholePictureAreNamedAndNeverWaitedFor)
{
    growTo(2);
    bind();
    pictures.picture(QStringLiteral("a.png"), Qt::green);
    pictures.file(QStringLiteral("notes.png"));
    // The JPEG is written only to take its bytes. Removing it leaves cut.jpg, its first half, as
    // the only JPEG name in the folder.
    const QString photo = pictures.picture(QStringLiteral("photo.jpg"));
    const QByteArray jpeg = bytesOf(photo);
    QFile::remove(photo);
    writeBytes(pictures.path() + QStringLiteral("/cut.jpg"), jpeg.left(jpeg.size() / 2));
    writeBytes(pictures.path() + QStringLiteral("/empty.png"), {});
    // This FIFO lies outside the folder, so it is chosen on its own in the second import.
    // fifoInFolder is met through the folder.
    const StuckFifo fifo(root.filePath(QStringLiteral("pipe.png")));
    ASSERT_TRUE(fifo.isMade());
    const StuckFifo fifoInFolder(pictures.path() + QStringLiteral("/fifo.png"));
    ASSERT_TRUE(fifoInFolder.isMade());

    // The folder: one picture among files that only look like pictures.
    answerPanel([&](PictureOpenPanel& panel, SelectFramesAccessView&) {
        panel.selectFile(pictures.path());
        panel.accept();
    });
    editor->loadFrames();
    ASSERT_TRUE(waitUntil([this] { return !editor->isImporting(); }));
    // Of the folder's files, only a.png becomes a page. The text, the cut JPEG, the empty file and
    // the FIFO are each named in one alert.
    EXPECT_EQ(project->imageCount(), 3);
    EXPECT_EQ(layPixel(3, LayPositionForeground), qRgb(0, 255, 0));
    ASSERT_TRUE(waitUntil([] { return !alertSaying(QStringLiteral("were left out")).isEmpty(); }));
    const QString told = alertSaying(QStringLiteral("were left out"));
    EXPECT_FALSE(fifoInFolder.releasedAReader()) << "the import waited for a writer of the FIFO";
    for (const char* name : {"notes.png", "cut.jpg", "empty.png", "fifo.png"})
        EXPECT_TRUE(told.contains(QLatin1String(name))) << qPrintable(told);
    EXPECT_FALSE(told.contains(QLatin1String("a.png"))) << qPrintable(told);
    // The alert must be dismissed here, or its label would still match during the second import.
    ASSERT_TRUE(tapAlertButton(LocalizedString(QStringLiteral("OK"))));

    // The FIFO, chosen on its own.
    answerPanel([&](PictureOpenPanel& panel, SelectFramesAccessView&) {
        panel.selectFile(fifo.path());
        panel.accept();
    });
    editor->loadFrames();
    ASSERT_TRUE(waitUntil([this] { return !editor->isImporting(); }));
    EXPECT_FALSE(fifo.releasedAReader()) << "the import waited for a writer of the FIFO";
    EXPECT_EQ(project->imageCount(), 3);
    // Still one undo entry: choosing only the FIFO added no page and no undo step.
    EXPECT_EQ(undo.undoArray().size(), 1) << "only the folder's picture went in";
    ASSERT_TRUE(waitUntil([] { return !alertSaying(QStringLiteral("pipe.png")).isEmpty(); }));
    EXPECT_TRUE(canvas()->isEnabled());
    ASSERT_TRUE(tapAlertButton(LocalizedString(QStringLiteral("OK"))));
}

}  // namespace
