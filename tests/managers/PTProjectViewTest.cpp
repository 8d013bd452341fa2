#include "ManagersFixture.h"

#include "canvas/PTScrollView.h"
#include "managers/DescriptionLabel.h"
#include "managers/PTProjectView.h"
#include "managers/PTProjectViewDelegate.h"
#include "managers/ProjectEditViewController.h"
#include "media/PTPlayView.h"
#include "model/ProjectPlistBounds.h"
#include "panels/AlertView.h"
#include "panels/ElidedLabel.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "platform/LocalizedString.h"
#include "platform/NotificationNames.h"
#include "platform/PropertyList.h"
#include "support/WaitUntil.h"
#include "support/WheelEvents.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

#include <algorithm>

namespace {

// The pitch a word-wrapped label like `text` lays its lines at, which is not always its font's line spacing.
int linePitch(const QLabel* text)
{
    const auto high = [text](const QString& lines) {
        QLabel probe;
        probe.setFont(text->font());
        probe.setWordWrap(true);
        probe.setText(lines);
        return probe.heightForWidth(text->width());
    };
    return high(QStringLiteral("x\nx")) - high(QStringLiteral("x"));
}

// Records what a card reports and answers as told.
class FakeCardOwner : public PTProjectViewDelegate {
public:
    void projectViewReceivedDeleteAction(PTProjectView*) override { calls.append(QStringLiteral("delete")); }
    bool projectViewShouldMove(PTProjectView*) override { return allowMove; }
    void projectViewMove(PTProjectView*) override { calls.append(QStringLiteral("move")); }
    void projectViewFinishMove(PTProjectView*) override { calls.append(QStringLiteral("finish")); }
    bool projectViewShouldOpen(PTProjectView*) override { return allowOpen; }
    void projectViewDidOpen(PTProjectView*) override { calls.append(QStringLiteral("open")); }
    bool projectViewShouldSelect(PTProjectView*) override { return allowSelect; }
    bool projectViewShouldDiselect(PTProjectView*) override { return true; }
    void projectViewDidSelect(PTProjectView*) override { calls.append(QStringLiteral("select")); }
    void projectViewDidDiselect(PTProjectView*) override { calls.append(QStringLiteral("diselect")); }

    bool allowMove = true;
    bool allowOpen = true;
    bool allowSelect = true;
    QStringList calls;
};

class PTProjectViewTest : public ManagersFixture {
protected:
    void SetUp() override { listProjects({QStringLiteral("Walk"), QStringLiteral("Run"), QStringLiteral("Jump")}, 0); }

    std::unique_ptr<PTProjectView> card(qint64 index, int type = 0)
    {
        auto view = std::make_unique<PTProjectView>(model(), project(index), type);
        view->setDelegate(&owner);
        return view;
    }

    static bool visibleTo(QWidget* child) { return child->isVisibleTo(child->parentWidget()); }
    // An ended editor deletes itself once the event loop runs deferred deletions.
    static bool gone(const QPointer<ProjectEditViewController>& editor)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return editor.isNull();
    }

    FakeCardOwner owner;
};

}  // namespace

TEST_F(PTProjectViewTest, ShowsNamePageCountDescriptionAndBackgroundMark)
{
    const std::shared_ptr<ProjectDataModel> run = project(1);
    ASSERT_NE(run, nullptr);
    run->createImageAtPage(2);
    run->createImageAtPage(3);
    run->setDescription(QStringLiteral("a short run cycle"));
    ASSERT_TRUE(run->setCurBackgroundName(QStringLiteral("SSpaper")));
    run->setBackgroundEnabled(true);
    struct Case {
        std::shared_ptr<ProjectDataModel> shown;
        QString name, frames, description;
        bool mark;
    };
    const Case cases[] = {
        {run, QStringLiteral("Run"), QStringLiteral("3 Frames"), QStringLiteral("a short run cycle"), true},
        {project(2), QStringLiteral("Jump"), QStringLiteral("1 Frames"), QString(), false},
        {nullptr, QString(), QStringLiteral("0 Frames"), QString(), false},
    };
    PTProjectView view(model(), nullptr, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        view.setModel(c.shown);
        EXPECT_EQ(view.projectNameField()->text(), c.name);
        EXPECT_EQ(view.framesCountTF()->text(), c.frames);
        EXPECT_EQ(view.descriptionView()->text(), c.description);
        EXPECT_EQ(visibleTo(view.bgMarkView()), c.mark);
    }
    // The description's narrow box shows whole lines, never the top half of the next one.
    const QWidget* box = view.scrollView();
    EXPECT_GT(box->height(), 0);
    EXPECT_EQ(box->height() % linePitch(view.descriptionView()), 0);
    // A switched-off background has no mark.
    run->setBackgroundEnabled(false);
    view.setModel(run);
    EXPECT_FALSE(visibleTo(view.bgMarkView()));
}

// The opened card's name column is narrow: a usual name is drawn smaller to fit whole, and only a name that
// cannot fit is shortened.
TEST_F(PTProjectViewTest, NamesFitTheOpenedCard)
{
    const std::unique_ptr<PTProjectView> view = card(0);
    view->setOpened(true);
    const ElidedLabel* name = view->projectNameField();
    const auto walkProject = project(0);
    ASSERT_NE(walkProject, nullptr);
    for (const QString& text : {QStringLiteral("untitled copy1"), QStringLiteral("Walk cycle"), QStringLiteral("Run")}) {
        walkProject->changeNameToString(text);
        view->setModel(walkProject);
        EXPECT_EQ(name->shownText(), text);
    }
    EXPECT_EQ(name->shownFont().pixelSize(), 16) << "a short name keeps the card's size";
    const QString tooLong = QStringLiteral("a name far too long for any card of the strip");
    walkProject->changeNameToString(tooLong);
    view->setModel(walkProject);
    EXPECT_LT(name->shownText().size(), tooLong.size());
    EXPECT_TRUE(name->shownText().contains(QChar(0x2026)));
}

// A description longer than its box scrolls under the wheel; once it is at its end the wheel goes on to the
// list of cards, and a press on it is the card's.
TEST_F(PTProjectViewTest, ALongDescriptionScrollsUnderTheWheelThenTheListDoes)
{
    class WheelCounter : public QObject {
    public:
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::Wheel;
            return false;
        }
        int count = 0;
    } listWheels;
    QWidget list;
    list.resize(300, 200);
    list.installEventFilter(&listWheels);
    const auto runProject = project(1);
    ASSERT_NE(runProject, nullptr);
    runProject->setDescription(QStringLiteral("a walk cycle of eight drawings for the opening scene, in two layers, "
                                              "with the arms drawn apart so that they can be timed again later"));
    const std::unique_ptr<PTProjectView> view = card(1);
    view->setParent(&list);
    list.show();
    QWidget* box = view->scrollView()->viewport();
    const QLabel* text = view->descriptionView();
    ASSERT_GT(text->height(), box->height());
    EXPECT_EQ(text->width(), box->width());
    const auto wheel = [box](int angle) { windowSystemWheel(box, QPoint(0, angle)); };

    // Line by line: the box and the text are whole lines high, and the text stands on a whole line, so no
    // line shows cut through the middle at the top or the foot.
    const int line = linePitch(text);
    ASSERT_GT(line, 0);
    EXPECT_EQ(box->height() % line, 0);
    EXPECT_EQ(text->height() % line, 0);
    wheel(120);
    EXPECT_EQ(text->y(), 0);
    EXPECT_EQ(listWheels.count, 1) << "at its first line the description lets the list scroll up";
    wheel(-120);
    EXPECT_EQ(text->y(), -line) << "a notch is a line";
    EXPECT_EQ(listWheels.count, 1);
    // A touchpad's swipe moves a line once it adds up to one.
    windowSystemWheel(box, QPoint(0, -60), QPoint(0, -(line / 2)));
    EXPECT_EQ(text->y(), -line);
    windowSystemWheel(box, QPoint(0, -60), QPoint(0, -(line - line / 2)));
    EXPECT_EQ(text->y(), -2 * line);
    for (int i = 0; i < 50; ++i) {
        wheel(-120);
        EXPECT_EQ(text->y() % line, 0);
    }
    EXPECT_EQ(text->y(), box->height() - text->height()) << "its last line at the bottom of the box";
    EXPECT_GT(listWheels.count, 1);

    // A new description starts from its first line.
    runProject->setDescription(QStringLiteral("short"));
    view->setModel(runProject);
    EXPECT_EQ(text->y(), 0);

    const QPoint onText = box->mapTo(view.get(), QPoint(5, 5));
    ASSERT_EQ(view->childAt(onText), box);
    click(box, QPointF(5, 5));
    EXPECT_TRUE(view->opened());
    view->setParent(nullptr);
}

// A description as long as a project keeps is laid out once for each width of its box, however often the
// card opens, closes, is resized to its size or given its project again; the card never shows more than that.
TEST_F(PTProjectViewTest, ALongDescriptionIsLaidOutOnceForEachWidth)
{
    const auto runProject = project(1);
    ASSERT_NE(runProject, nullptr);
    runProject->setDescription(QStringLiteral("flip-book ").repeated(100000));
    const std::unique_ptr<PTProjectView> view = card(1);
    const DescriptionLabel* text = view->descriptionView();
    EXPECT_EQ(text->text().size(), ProjectPlistBounds::kLongestDescription);
    const int made = text->layoutCount();
    const auto turn = [&] {
        for (const bool opened : {true, false}) {
            view->setOpened(opened);
            view->resize(view->size() + QSize(0, 1));
            view->resize(view->size() - QSize(0, 1));
            view->setModel(runProject);
            view->update();
        }
    };
    turn();
    const int laidOut = text->layoutCount();
    EXPECT_LE(laidOut - made, 1) << "the opened card's width besides the closed one's";
    for (int i = 0; i < 5; ++i)
        turn();
    EXPECT_EQ(text->layoutCount(), laidOut);

    runProject->setDescription(QStringLiteral("a new note"));
    view->setModel(runProject);
    EXPECT_EQ(text->layoutCount(), laidOut + 1) << "a new text, laid out once";
}

// A new font reaching the card (the desktop's font changed while the program runs) lays the description out
// anew once the card lays it out again (given its project, as the strip does when it reloads): its box holds
// the whole text, not the height the text had in the font before.
TEST_F(PTProjectViewTest, ADescriptionIsLaidOutAgainInAnotherFont)
{
    const auto runProject = project(1);
    ASSERT_NE(runProject, nullptr);
    runProject->setDescription(QStringLiteral("flip-book ").repeated(60));
    const std::unique_ptr<PTProjectView> view = card(1);
    const DescriptionLabel* text = view->descriptionView();
    const int before = text->height();
    QFont wider = view->font();
    wider.setLetterSpacing(QFont::PercentageSpacing, 200);
    view->setFont(wider);
    view->setModel(runProject);
    QLabel laidOut(text->text());
    laidOut.setFont(text->font());
    laidOut.setWordWrap(true);
    const int needed = laidOut.heightForWidth(text->width());
    ASSERT_GT(needed, before) << "the wider font needs more lines";
    EXPECT_GE(text->height(), needed);
}

TEST_F(PTProjectViewTest, OpenedSelectedAndCarouselStates)
{
    const std::unique_ptr<PTProjectView> view = card(0);
    EXPECT_EQ(view->bgImageView()->geometry().x(), 2);
    EXPECT_FALSE(visibleTo(view->delBtn()));
    EXPECT_FALSE(visibleTo(view->playButton()));

    view->setOpened(true);
    EXPECT_EQ(view->bgImageView()->geometry().x(), 22);
    // y-up (2, 13.33) on a 60-point card is 26.67 points below its top.
    EXPECT_EQ(view->delBtn()->geometry(), QRect(2, 27, 20, 20));
    EXPECT_TRUE(visibleTo(view->delBtn()));
    EXPECT_TRUE(visibleTo(view->playButton()));

    view->setSelected(true);
    EXPECT_FALSE(visibleTo(view->playButton()));
    const auto* alpha = qobject_cast<QGraphicsOpacityEffect*>(view->playView()->graphicsEffect());
    ASSERT_NE(alpha, nullptr);
    EXPECT_DOUBLE_EQ(alpha->opacity(), 0.5);
    view->setSelected(false);
    EXPECT_DOUBLE_EQ(alpha->opacity(), 1.0);

    const std::unique_ptr<PTProjectView> large = card(0, 1);
    large->setOpened(true);
    EXPECT_EQ(large->size(), QSize(190, 160));
    EXPECT_EQ(large->playView()->geometry(), QRect(20, 30, 150, 105));
    EXPECT_FALSE(visibleTo(large->playButton()));
    EXPECT_FALSE(visibleTo(large->projectNameField()));
    EXPECT_FALSE(large->descriptionView()->isVisibleTo(large.get()));
    EXPECT_FALSE(large->delBtn()->isEnabled());
}

TEST_F(PTProjectViewTest, PlayerLoadsThePageOneIconOffTheMainThreadOncePainted)
{
    const auto runProject = project(1);
    ASSERT_NE(runProject, nullptr);
    paintFirstIcon(*runProject, Qt::red);
    const std::unique_ptr<PTProjectView> view = card(1);
    // Nothing is read while the card is made, nor before it is painted; the picture arrives through the event
    // loop.
    view->playView()->waitForImages();
    EXPECT_TRUE(view->playView()->shownPageImage().isNull());
    view->grab();
    EXPECT_TRUE(view->playView()->shownPageImage().isNull());
    view->playView()->waitForImages();
    ASSERT_TRUE(waitUntil([&] { return !view->playView()->shownPageImage().isNull(); }));
    EXPECT_EQ(view->playView()->shownPageImage().pixelColor(1, 1), QColor(Qt::red));
}

// Of a library of thousands, the cards out of sight never get their parts: a card keeps what it is given and
// shows it once its parts are made.
TEST_F(PTProjectViewTest, PartsAreMadeWhenNeededAndShowWhatTheCardWasGivenBefore)
{
    const std::unique_ptr<PTProjectView> view = card(1);
    view->setOpened(true);
    view->setSelected(true);
    view->setModel(project(2));
    NotificationCenter::defaultCenter().postNotification(kCurrentDataModelUpdateNotification);
    EXPECT_FALSE(view->partsLoaded());
    EXPECT_FALSE(view->isPlaying());

    view->loadParts();
    ASSERT_TRUE(view->partsLoaded());
    EXPECT_EQ(view->projectNameField()->text(), QStringLiteral("Jump"));
    EXPECT_EQ(view->playView()->dataModel(), project(2));
    EXPECT_TRUE(visibleTo(view->delBtn()));
    EXPECT_TRUE(visibleTo(view->chosenMark()));
    EXPECT_TRUE(visibleTo(view->playView()));

    // It looks as a card opened and chosen once it had its parts. A part asked for is made with the others.
    const std::unique_ptr<PTProjectView> other = card(2);
    EXPECT_TRUE(visibleTo(other->projectNameField()));
    EXPECT_TRUE(other->partsLoaded());
    other->setOpened(true);
    other->setSelected(true);
    for (const auto& [made, before] : {std::pair<QWidget*, QWidget*>{other->projectNameField(), view->projectNameField()},
                                       {other->playView(), view->playView()},
                                       {other->chosenMark(), view->chosenMark()},
                                       {other->scrollView(), view->scrollView()}})
        EXPECT_EQ(made->geometry(), before->geometry());
    EXPECT_EQ(other->grab().toImage(), view->grab().toImage());
}

TEST_F(PTProjectViewTest, ClickOpensTheProjectAndAnnouncesIt)
{
    NoticeSpy notices(kCurrentDataModelUpdateNotification);
    model().setEditBackground(true);
    const std::unique_ptr<PTProjectView> view = card(2);
    // The other buttons neither open nor select.
    click(view.get(), QPointF(100, 30), Qt::RightButton);
    EXPECT_FALSE(view->opened());
    EXPECT_EQ(notices.notices.size(), 0);
    click(view.get(), QPointF(100, 30));
    EXPECT_TRUE(view->opened());
    EXPECT_EQ(model().documentCurrentIndex(), 2);
    EXPECT_FALSE(model().editBackground());
    EXPECT_EQ(notices.notices.size(), 1);
    EXPECT_EQ(owner.calls, QStringList{QStringLiteral("open")});
}

TEST_F(PTProjectViewTest, ClickTogglesTheSelectionWhenTheOwnerRefusesToOpen)
{
    owner.allowOpen = false;
    const std::unique_ptr<PTProjectView> view = card(2);
    click(view.get(), QPointF(100, 30));
    click(view.get(), QPointF(100, 30));
    owner.allowSelect = false;
    click(view.get(), QPointF(100, 30));
    EXPECT_FALSE(view->selected());
    EXPECT_EQ(owner.calls, (QStringList{QStringLiteral("select"), QStringLiteral("diselect")}));
    EXPECT_EQ(model().documentCurrentIndex(), 0);
}

TEST_F(PTProjectViewTest, DragStaysInsideTheWindowAndDoesNotOpen)
{
    QWidget window;
    window.resize(300, 200);
    const std::unique_ptr<PTProjectView> owned = card(1);
    PTProjectView* view = owned.get();
    view->setParent(&window);
    view->move(50, 50);
    mouse(view, QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton);
    mouse(view, QEvent::MouseMove, QPointF(30, 15), Qt::LeftButton);
    EXPECT_EQ(view->pos(), QPoint(70, 55));
    mouse(view, QEvent::MouseMove, QPointF(900, 900), Qt::LeftButton);
    EXPECT_EQ(view->pos(), QPoint(300 - 190, 200 - 60));
    mouse(view, QEvent::MouseButtonRelease, QPointF(-900, -900), Qt::NoButton);
    EXPECT_EQ(view->pos(), QPoint(0, 0));
    EXPECT_EQ(owner.calls, (QStringList{QStringLiteral("move"), QStringLiteral("move"), QStringLiteral("move"),
                                        QStringLiteral("finish")}));
    EXPECT_FALSE(view->opened());

    // A drag whose press was not seen moves nothing; a refused drag leaves the card alone.
    owner.calls.clear();
    mouse(view, QEvent::MouseMove, QPointF(50, 30), Qt::LeftButton);
    EXPECT_EQ(view->pos(), QPoint(0, 0));
    mouse(view, QEvent::MouseButtonRelease, QPointF(50, 30), Qt::NoButton);
    owner.calls.clear();
    owner.allowMove = false;
    mouse(view, QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton);
    mouse(view, QEvent::MouseMove, QPointF(40, 40), Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, QPointF(40, 40), Qt::NoButton);
    EXPECT_EQ(view->pos(), QPoint(0, 0));
    EXPECT_TRUE(owner.calls.isEmpty());
    view->setParent(nullptr);
}

TEST_F(PTProjectViewTest, RenameRule)
{
    const std::unique_ptr<PTProjectView> view = card(1);
    struct Case {
        QString name;
        bool accepted;
        QStringList listAfter;
        const char* alertFormat;  // the refusal's text, with the name in place of "%@"
    };
    const QStringList unchanged{QStringLiteral("Walk"), QStringLiteral("Run"), QStringLiteral("Jump")};
    const Case cases[] = {
        {QStringLiteral("Run"), true, unchanged, nullptr},
        {QStringLiteral("Walk"), false, unchanged, "ProjectNameExistAlertFormat"},
        {QStringLiteral("../Run"), false, unchanged, "ProjectNameInvalidAlertFormat"},
        {QString(), false, unchanged, "ProjectNameInvalidAlertFormat"},
        {QStringLiteral("Sprint"), true, {QStringLiteral("Walk"), QStringLiteral("Sprint"), QStringLiteral("Jump")}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(view->renameProjectTo(c.name), c.accepted);
        EXPECT_EQ(model().projectsNameArray(), c.listAfter);
        EXPECT_EQ(view->model()->curProjectName(), c.listAfter[1]);
        // The texts of the alerts on screen, which then go.
        QStringList shown;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible() || !window->windowFlags().testFlag(Qt::FramelessWindowHint) || window == view.get())
                continue;
            for (const QLabel* label : window->findChildren<QLabel*>())
                shown.append(label->text());
            window->close();
        }
        for (const char* format : {"ProjectNameExistAlertFormat", "ProjectNameInvalidAlertFormat"}) {
            QString text = LocalizedString(QString::fromLatin1(format));
            text.replace(QStringLiteral("%@"), c.name);
            EXPECT_EQ(shown.contains(text), c.alertFormat && qstrcmp(format, c.alertFormat) == 0) << format;
        }
    }
    EXPECT_TRUE(QFileInfo::exists(PTDataModel::projectPathWithProjectName(QStringLiteral("Sprint"))));
    EXPECT_FALSE(QFileInfo::exists(PTDataModel::projectPathWithProjectName(QStringLiteral("Run"))));
}

TEST_F(PTProjectViewTest, EditorOkRenamesOrStaysOpenAndCancelChangesNothing)
{
    const std::unique_ptr<PTProjectView> view = card(1);
    view->edit();
    QPointer<ProjectEditViewController> editor = view->editor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->titleString(), QStringLiteral("Run"));
    // Each field is named by a label beside it, whose key takes the keyboard to it.
    for (QWidget* field : {static_cast<QWidget*>(editor->titleTF()), static_cast<QWidget*>(editor->descriptionTV())}) {
        const QList<QLabel*> labels = editor->findChildren<QLabel*>();
        const auto named = std::find_if(labels.cbegin(), labels.cend(), [field](const QLabel* l) { return l->buddy() == field; });
        ASSERT_NE(named, labels.cend()) << field->metaObject()->className();
        EXPECT_TRUE((*named)->isVisibleTo(editor));
        EXPECT_FALSE((*named)->text().isEmpty());
        EXPECT_FALSE(field->accessibleName().isEmpty());
    }

    editor->setTitleString(QStringLiteral("Walk"));
    editor->editFinish();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(model().projectNameWithIndex(1), QStringLiteral("Run"));
    // The refusal is told over the editor, not over the card's window at the screen's edge.
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    const auto alert = std::find_if(windows.cbegin(), windows.cend(), [&](const QWidget* w) {
        return w->isVisible() && w != editor && w != view.get() && w->windowFlags().testFlag(Qt::FramelessWindowHint);
    });
    ASSERT_NE(alert, windows.cend());
    EXPECT_TRUE(editor->frameGeometry().contains((*alert)->geometry().center()));

    editor->setTitleString(QStringLiteral("Dash"));
    editor->setDescriptionString(QStringLiteral("faster"));
    editor->editFinish();
    ASSERT_TRUE(waitUntil([&] { return gone(editor); }));
    EXPECT_EQ(model().projectNameWithIndex(1), QStringLiteral("Dash"));
    EXPECT_EQ(view->projectNameField()->text(), QStringLiteral("Dash"));
    const auto dashProject = project(1);
    ASSERT_NE(dashProject, nullptr);
    EXPECT_EQ(dashProject->description(), QStringLiteral("faster"));
    // On disk as soon as it is set, as the project's other settings are, not only at a quit.
    EXPECT_TRUE(waitUntil([] {
        const QString list = PTDataModel::projectPathWithProjectName(QStringLiteral("Dash")) + QStringLiteral("/Project.plist");
        return PropertyList::read(list).value_or(QVariant()).toMap().value(QStringLiteral("Description")) == QStringLiteral("faster");
    }));

    // Cancel, or the card going over to another project while its editor is open, changes nothing.
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel);
        view->setModel(project(1));
        view->edit();
        editor = view->editor();
        editor->setTitleString(QStringLiteral("Other"));
        editor->setDescriptionString(QStringLiteral("changed"));
        if (cancel)
            editor->editCancel();
        else
            view->setModel(project(2));
        ASSERT_TRUE(waitUntil([&] { return gone(editor); }));
        EXPECT_EQ(model().projectsNameArray(),
                  (QStringList{QStringLiteral("Walk"), QStringLiteral("Dash"), QStringLiteral("Jump")}));
        EXPECT_EQ(dashProject->description(), QStringLiteral("faster"));
        const auto jumpProject = project(2);
        ASSERT_NE(jumpProject, nullptr);
        EXPECT_EQ(jumpProject->description(), std::nullopt);
    }
}

TEST_F(PTProjectViewTest, TapHitsTheButtonPlacesEvenOnACarouselCard)
{
    const auto walkProject = project(0);
    ASSERT_NE(walkProject, nullptr);
    walkProject->createImageAtPage(2);
    walkProject->setAnimationSpeed(0.5f);
    const std::unique_ptr<PTProjectView> view = card(0, 1);
    view->tapAction(QPointF(10, 10));
    EXPECT_FALSE(view->isPlaying());
    EXPECT_FALSE(view->alertView());
    view->tapAction(QPointF(95, 77));
    EXPECT_TRUE(view->isPlaying());
    view->tapAction(QPointF(95, 77));
    EXPECT_FALSE(view->isPlaying());
    // Reused for another project, a playing card stops; given its own project again, it plays on.
    view->tapAction(QPointF(95, 77));
    view->setModel(project(0));
    EXPECT_TRUE(view->isPlaying());
    view->setModel(project(1));
    EXPECT_FALSE(view->isPlaying());
    view->setModel(project(0));
    view->tapAction(QPointF(175, 145));
    ASSERT_TRUE(view->alertView());
    EXPECT_TRUE(view->alertView()->isShown());
    // OK reports the project shown when the user asked.
    view->alertView()->ok(nullptr);
    EXPECT_EQ(owner.calls, QStringList{QStringLiteral("delete")});
    EXPECT_EQ(view->deleteRequestedProject(), project(0));
}
