// The desk shows what it does: after playback, a project switch or background editing, the desk's buttons, the
// menus and the counter tell the mode the editor is in; the page slider's preview is drawn over the desk's
// controls; the strip's texts read on the wood and on the full-screen board; the import panel opens a folder
// whose name is typed.

#include "DeskFixture.h"

#include "editor/PageMath.h"
#include "editor/PictureOpenPanel.h"
#include "editor/ViewAlpha.h"
#include "managers/PTFileManagerViewController.h"
#include "managers/PTProjectView.h"
#include "media/PTPlayView.h"
#include "media/PTPreView.h"
#include "model/BackgroundLibrary.h"
#include "model/PTUndoManager.h"
#include "panels/BackgroundManagerVC.h"
#include "panels/DrawToolsViewController.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "panels/PTMenuUpdate.h"
#include "panels/PropertySliderView.h"

#include <QAction>
#include <QLabel>
#include <QVariantAnimation>
#include <QDir>
#include <QMap>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

class DeskModesTest : public DeskFixture {
protected:
    const PTPlayView* player() const { return outlets().playView; }

    // A tap of the space bar.
    static void tapSpace()
    {
        QWindow* keyboard = QGuiApplication::focusWindow();
        QTest::keyPress(keyboard, Qt::Key_Space);
        QTest::keyRelease(keyboard, Qt::Key_Space);
    }

    void playLooping()
    {
        ASSERT_TRUE(activate(delegate->mainWindow()));
        if (!outlets().loopBtn->isChecked())
            type('l');
        tapSpace();
        ASSERT_TRUE(waitUntil([this] { return player()->isPlaying(); }));
    }

    // The editor is editing, and every part of the desk says so.
    void expectEditing(const std::shared_ptr<ProjectDataModel>& project)
    {
        EXPECT_FALSE(player()->isPlaying());
        EXPECT_EQ(PTMenuUpdate::playMenuItemWithTag(1)->text(), QStringLiteral("Play"));
        EXPECT_EQ(PTMenuUpdate::playMenuItemWithTag(2)->text(), QStringLiteral("Play in Reverse"));
        EXPECT_FALSE(outlets().playBtn->isChecked());
        EXPECT_TRUE(outlets().frameNewBtn->isEnabled());
        EXPECT_TRUE(outlets().penBtn->isEnabled());
        EXPECT_TRUE(PTMenuUpdate::editMenuItemWithTag(3)->isEnabled());
        EXPECT_TRUE(outlets().drawView->isVisible());
        EXPECT_EQ(outlets().pageMark->text(), PageMath::pageMarkText(editor()->cuPage(), project->imageCount()));
        // Nothing steps the page any more: the player's clock is stopped.
        EXPECT_FALSE(player()->isPlaying());
    }
};

// Opening another project while the animation plays stops the playback first, whichever road opens it.
TEST_F(DeskModesTest, AProjectOpenedWhilePlayingStopsThePlaybackFirst)
{
    // A second project, to open from its card.
    model.createProject(uniqueName(QStringLiteral("Other")), std::nullopt);
    const QString file = projectFile(uniqueName(QStringLiteral("FromDesktop")));
    ASSERT_TRUE(router.listen());
    launchDesk();
    type('n');
    editor()->setIsFileViewExpression(true);
    PTFileManagerViewController* files = delegate->fileViewController();
    DocumentOpenRouter desktop(root.filePath(QStringLiteral("peltra.socket")));

    const struct {
        const char* road;
        std::function<void()> open;
    } roads[] = {
        {"a card", [&] {
             // Any card but the one of the project on the desk.
             const QList<PTProjectView*> cards = files->projectArray();
             const auto card = std::find_if(cards.cbegin(), cards.cend(), [&](const PTProjectView* c) {
                 return c && c->model() && c->model() != editor()->prjModel();
             });
             ASSERT_NE(card, cards.cend());
             click(*card, QPoint(100, 30));
         }},
        {"the strip's New", [&] { click(files->addFileBtn()); }},
        {"a file from the desktop", [&] { ASSERT_TRUE(desktop.handOver({file})); }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        playLooping();
        const std::shared_ptr<ProjectDataModel> playing = editor()->prjModel();
        road.open();
        ASSERT_TRUE(waitUntil([&] { return editor()->prjModel() != playing; }));
        expectEditing(editor()->prjModel());
        ASSERT_TRUE(activate(delegate->mainWindow()));
        const auto shown = editor()->prjModel();
        ASSERT_NE(shown, nullptr);
        const qint64 pages = shown->imageCount();
        type('n');
        EXPECT_EQ(shown->imageCount(), pages + 1);
    }
}

// A project without a background has nothing to switch on: its switch stays off after playback too, and a
// press on it records no step.
TEST_F(DeskModesTest, AfterPlaybackTheBackgroundSwitchOfAProjectWithoutOneStaysDisabled)
{
    launchDesk();
    const auto shown = editor()->prjModel();
    ASSERT_NE(shown, nullptr);
    ASSERT_FALSE(shown->curBackgroundName().has_value());
    EXPECT_FALSE(outlets().openBackgroundBtn->isEnabled());
    playLooping();
    tapSpace();
    ASSERT_TRUE(waitUntil([this] { return !player()->isPlaying(); }));
    EXPECT_FALSE(outlets().openBackgroundBtn->isEnabled());
    const bool couldUndo = undo.canUndo();
    click(outlets().openBackgroundBtn);
    EXPECT_EQ(undo.canUndo(), couldUndo);
}

// The Edit menu's layer item names the layer it switches to, also after background editing ends with Tab.
TEST_F(DeskModesTest, TheLayerItemNamesTheOtherLayerAfterBackgroundEditingEndsWithTab)
{
    launchDesk();
    const QAction* item = PTMenuUpdate::editMenuItemWithTag(7);
    // What the item reads on each layer, as Tab switches between them on the pages.
    QMap<qint64, QString> itemOn;
    for (int i = 0; i < 2; ++i) {
        type(Qt::Key_Tab);
        itemOn.insert(model.layPosition(), item->text());
    }
    ASSERT_EQ(itemOn.size(), 2);
    ASSERT_NE(itemOn.first(), itemOn.last());

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const bool wasForeground = model.layPosition() == LayPositionForeground;
        type('b');
        click(editor()->backgroundManager()->addNewMenuBtn());
        ASSERT_TRUE(waitUntil([this] { return model.editBackground(); }));
        ASSERT_TRUE(activate(delegate->mainWindow()));
        type(Qt::Key_Tab);
        ASSERT_FALSE(model.editBackground());
        EXPECT_NE(model.layPosition() == LayPositionForeground, wasForeground);
        EXPECT_EQ(item->text(), itemOn.value(model.layPosition()));
    }
}

// The onion-skin buttons show their state the same way from the first frame as after the first use.
TEST_F(DeskModesTest, TheOnionSkinButtonsShowTheirStateAlikeAtLaunchAndAfterUse)
{
    launchDesk();
    const ModelViewOutlets& o = outlets();
    const auto alphas = [&o] {
        return QList<double>{ViewAlpha::alpha(o.displayABtn), ViewAlpha::alpha(o.displayBBtn),
                             ViewAlpha::alpha(o.displayCBtn)};
    };
    const QList<double> atLaunch = alphas();
    for (int i = 0; i < 4; ++i)
        type('v');  // off, A, B, C and off again
    EXPECT_EQ(alphas(), atLaunch);
    EXPECT_EQ(atLaunch, (QList<double>{0.5, 0.5, 0.5}));
}

// While the page slider's knob is dragged, its preview is drawn over every control of the desk it crosses,
// framed, and it leaves with the knob's release.
TEST_F(DeskModesTest, ThePageSlidersPreviewIsDrawnOverTheDesksControls)
{
    launchDesk();
    for (int i = 0; i < 9; ++i)
        type('n');
    type(Qt::Key_Left);  // the knob at the slider's left end
    QWidget* mainWindow = delegate->mainWindow();
    const QWidget* knob = outlets().slideBar;
    PTPreView* preview = outlets().preView;
    QWindow* window = mainWindow->windowHandle();
    QPoint at = knob->mapTo(mainWindow, knob->rect().center());
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
    // Across the slider to its right end, where the transport buttons and the colours stand above it.
    const int end = editor()->view()->mapTo(mainWindow, QPoint(editor()->view()->width(), 0)).x();
    int checked = 0;
    for (; at.x() < end; at.rx() += 40) {
        QTest::mouseMove(window, at);
        ASSERT_TRUE(preview->isVisible()) << at.x();
        const QRect frame(preview->mapTo(mainWindow, QPoint(0, 0)), preview->size());
        const QImage drawn = mainWindow->grab(frame).toImage();
        const QImage own = preview->grab().toImage();
        for (const QPoint p : {QPoint(1, 1), QPoint(frame.width() / 2, frame.height() / 2),
                               QPoint(frame.width() - 2, frame.height() - 2), QPoint(frame.width() - 2, 1)}) {
            const QWidget* top = mainWindow->childAt(frame.topLeft() + p);
            ASSERT_TRUE(top == preview || preview->isAncestorOf(top))
                << "at " << at.x() << " under " << (top ? qPrintable(top->objectName()) : "nothing");
            ASSERT_EQ(drawn.pixel(p), own.pixel(p)) << "at " << at.x();
        }
        // Framed: its edge stands apart from the picture inside.
        ASSERT_NE(own.pixelColor(0, own.height() / 2), own.pixelColor(own.width() / 2, own.height() / 2));
        ++checked;
    }
    EXPECT_GT(checked, 5);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_FALSE(preview->isVisible());
}

// How well a text reads in a picture of it: the contrast ratio (1 to 21, as accessibility guidelines reckon it)
// between the ground, the picture's middle lightness, and the ink, the pixel whose lightness lies farthest from it.
double inkContrast(const QImage& picture)
{
    const auto lightness = [](QColor colour) {
        const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    };
    std::vector<double> values;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            values.push_back(lightness(picture.pixelColor(x, y)));
    }
    if (values.empty())
        return 1;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    const double ground = values[values.size() / 2];
    const auto nearer = [ground](double a, double b) { return std::abs(a - ground) < std::abs(b - ground); };
    const double ink = *std::max_element(values.begin(), values.end(), nearer);
    return (std::max(ink, ground) + 0.05) / (std::min(ink, ground) + 0.05);
}

// The columns' texts (the page count, the speed, the brush's size and opacity) read on what they stand on: dark
// on the desk's wood, light on the dark board of full screen.
TEST_F(DeskModesTest, TheColumnsTextsReadOnTheWoodAndOnTheBoard)
{
    launchDesk();
    QWidget* mainWindow = delegate->mainWindow();
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full screen" : "on the desk");
        if (full) {
            type('w');
            ASSERT_TRUE(
                waitUntil([this] { return editor()->isFullScreen() && !editor()->findChild<QVariantAnimation*>(); }));
        }
        QList<const QLabel*> texts;
        for (const char* column : {"deskStrip", "deskToolColumn"}) {
            const auto* holder = editor()->view()->findChild<QWidget*>(QLatin1String(column));
            ASSERT_NE(holder, nullptr) << column;
            for (const QLabel* text : holder->findChildren<QLabel*>()) {
                if (text->isVisible() && !text->text().isEmpty())
                    texts.append(text);
            }
        }
        for (const QLabel* text : {outlets().pageMark, outlets().fpsMark, outlets().fullToolsVC->sizeSlider()->titleLbl(),
                                   outlets().fullToolsVC->opacitySlider()->titleLbl()})
            EXPECT_TRUE(texts.contains(text)) << text->objectName().toStdString();
        for (const QLabel* text : std::as_const(texts)) {
            const QImage drawn = mainWindow->grab(QRect(text->mapTo(mainWindow, QPoint(0, 0)), text->size())).toImage();
            EXPECT_GE(inkContrast(drawn), 4.5) << text->objectName().toStdString() << " " << text->text().toStdString();
        }
    }
    type('w');
    ASSERT_TRUE(waitUntil([this] { return !editor()->isFullScreen() && !editor()->findChild<QVariantAnimation*>(); }));
}

// In the import panel a folder's name typed and confirmed opens the folder; it is not imported whole.
TEST_F(DeskModesTest, AFolderNameTypedInTheImportPanelOpensTheFolder)
{
    launchDesk();
    const QString folder = root.filePath(QStringLiteral("Shots"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage picture(64, 48, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder + QStringLiteral("/a.png")));
    const auto shown = editor()->prjModel();
    ASSERT_NE(shown, nullptr);
    const qint64 pages = shown->imageCount();

    bool answered = false;
    QString openedFolder;
    QTimer::singleShot(0, [&] {
        PictureOpenPanel* panel = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (panel = qobject_cast<PictureOpenPanel*>(QApplication::activeModalWidget())); }));
        // However the answer goes, the panel closes and the import ends.
        const std::unique_ptr<QObject, std::function<void(QObject*)>> closing(panel, [panel](QObject*) {
            if (panel->isVisible())
                panel->reject();
        });
        panel->setDirectory(root.path());
        // The window manager keeps the keyboard with the modal panel once it is on screen, also when the
        // desk's late placing of its side windows asks for the main window meanwhile.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        ASSERT_TRUE(waitUntil([panel] {
            if (QGuiApplication::focusWindow() != panel->windowHandle())
                panel->activateWindow();
            return QGuiApplication::focusWindow() == panel->windowHandle();
        }));
        auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(field, nullptr) << "the name field has the keyboard";
        QTest::keyClicks(field, QStringLiteral("Shots"));
        type(Qt::Key_Return);
        openedFolder = QDir(panel->directory()).absolutePath();
        answered = panel->isVisible();
    });
    PTMenuUpdate::editMenuItemWithTag(6)->trigger();
    EXPECT_TRUE(answered) << "the panel stays open";
    EXPECT_EQ(openedFolder, QDir(folder).absolutePath());
    EXPECT_EQ(shown->imageCount(), pages);
}

}  // namespace
