#pragma once

#include "managers/CarouselDataSource.h"
#include "managers/CarouselDelegate.h"
#include "managers/PTProjectViewDelegate.h"
#include "managers/ProjectListSight.h"
#include "model/PTDataModel.h"
#include "panels/PTFileManagerControl.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QPropertyAnimation>
#include <QSizeF>
#include <QStringList>
#include <QTimer>

#include <memory>

class ItemView;
class PTCarousel;
class PTProjectView;
class ProjectDataModel;
class ProjectSaver;
class QLabel;
class QPushButton;
class QWidget;
class ScrollVC;
class VerticalTitleView;

// The project manager: the user's projects as a column of list cards or as a cover flow of larger cards,
// the card of the current project marked opened. Choosing a card makes its project current and tells the
// editor; dragging a list card reorders the projects. The command strip makes a new project, saves the
// opened one to a file of the user's choice, renames or duplicates it, and enters combine mode, in which
// clicks choose up to four projects (shown as tiles) whose pages the combine command joins into the first.
// The project list and the current index belong to the model: every change ends in a reload that gives
// card i project i again, keeping each project's card and touching only the rows that changed, with the cards in
// sight where they were; a change of the current project is announced, so the editor follows it. Duplicate,
// delete and combine leave their files to the model's worker (the window goes on meanwhile), and every failure
// the model answers is told in the window's line of alerts.
//
// view() is the content of the project manager's window; the window takes it as its child, and each time
// it is shown the list's rows are laid out when there are none. Only the rows in sight (and the next to come into
// it) have list cards with their parts; a card the list leaves far behind gives them back (ProjectListSight) and
// leaves its row, to be used again for a row coming into sight. The opened project's card stays, as does a card
// being dragged or renamed. So a library of thousands opens, scrolls and quits as a small one does: Qt walks every
// widget of the program at a quit and at each activation of a window. Which projects are chosen for the combine,
// and which is opened, the controller keeps, not the cards. A card dragged near the list's top or foot scrolls it
// at a steady pace, held still or moving. Main thread only.
class PTFileManagerViewController : public QObject,
                                    public PTFileManagerControl,
                                    public PTProjectViewDelegate,
                                    public CarouselDataSource,
                                    public CarouselDelegate {
    Q_OBJECT
public:
    // Cards that left their rows wait for rows coming into sight, at most this many: a list scrolled on takes one
    // for each it leaves behind.
    static constexpr qsizetype kSpareCards = 8;

    PTFileManagerViewController(PTDataModel& dataModel, QObject* parent = nullptr);
    ~PTFileManagerViewController() override;

    QWidget* view() const { return m_view; }
    // Saves for the save-as command; without one that command does nothing. Not owned.
    void setProjectSaver(ProjectSaver* saver) { m_saver = saver; }

    // The action of every command button: the command of the button pressed; any other sender does nothing.
    void filePressed(const QObject* sender);
    // Combine mode: clicks select instead of opening, the command strip gives way to the combine panel.
    bool cobState() const { return m_cobState; }
    void updateCombineState(bool state);
    // One tile per selected list card, in list order, showing its project's page-1 icon and name.
    void reloadCombineViews();
    QList<ItemView*> cobProjectsArray() const { return m_cobProjectsArray; }

    // Lays out the list's rows when there are none, with cards for those in sight, and starts following the list's
    // changes made elsewhere.
    void loadView() override;
    void reloadData();
    void reloadListData();
    void reloadPreData();
    void updateProjectsView();

    // 0 the list, 1 the carousel.
    int pvType() const { return m_pvType; }
    void setPvType(int type);

    // The first list card of the current project, and the first opened list card; null when none.
    PTProjectView* curProjectView() const;
    PTProjectView* opendProjectView() const;
    // The opened card's project name; empty when none.
    QString openedProject() const;
    QList<PTProjectView*> selectedProjectViews() const;
    QList<std::shared_ptr<ProjectDataModel>> selectedProjectDataModels() const;
    QStringList selectedProjects() const;

    // The list card of each row; null for a row far out of sight.
    QList<PTProjectView*> projectArray() const { return m_projectArray; }
    PTCarousel* carouselView() const { return m_carouselView; }
    ScrollVC* projectScrollVC() const { return m_projectScrollVC; }
    QLabel* projectTitleTF() const { return m_projectTitleTF; }
    QLabel* projectFramesTF() const { return m_projectFramesTF; }
    QPushButton* addFileBtn() const { return m_addFileBtn; }
    QPushButton* saveFileBtn() const { return m_saveFileBtn; }
    QPushButton* renameFileBtn() const { return m_renameFileBtn; }
    QPushButton* dupFileBtn() const { return m_dupFileBtn; }
    QPushButton* cobStateBtn() const { return m_cobStateBtn; }
    QPushButton* cobFileBtn() const { return m_cobFileBtn; }
    QPushButton* cobCancelBtn() const { return m_cobCancelBtn; }
    QPushButton* typeChangeButton() const { return m_typeChangeButton; }
    QWidget* editBtnsView() const { return m_editBtnsView; }
    QWidget* cobView() const { return m_cobView; }
    bool isFullScreen() const { return m_isFullScreen; }

    // PTFileManagerControl
    void updateWindowWithFrame(const QRectF& frame, const QRectF& projectViewFrame, bool animated) override;
    void setIsFullScreen(bool fullScreen) override;

    // PTProjectViewDelegate
    void projectViewReceivedDeleteAction(PTProjectView* view) override;
    bool projectViewShouldMove(PTProjectView* view) override;
    void projectViewMove(PTProjectView* view) override;
    QWidget* projectViewDragArea(PTProjectView* view) override;
    void projectViewFinishMove(PTProjectView* view) override;
    void projectViewCancelMove(PTProjectView* view) override;
    bool projectViewShouldOpen(PTProjectView* view) override;
    void projectViewDidOpen(PTProjectView* view) override;
    bool projectViewShouldSelect(PTProjectView* view) override;
    bool projectViewShouldDiselect(PTProjectView* view) override;
    void projectViewDidSelect(PTProjectView* view) override;
    void projectViewDidDiselect(PTProjectView* view) override;

    // CarouselDataSource, CarouselDelegate
    int numberOfItemsInCarousel(Carousel* carousel) override;
    QWidget* carouselViewForItemAtIndex(Carousel* carousel, int index, QWidget* reusingView) override;
    void carouselDidSelectItemAtIndex(Carousel* carousel, int index) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildView();
    void buildCombineView();
    void layoutView();
    // The commands of the strip. Each long one shows the busy indicator and runs a moment later, on the
    // projects chosen when the button was pressed.
    void newProject();
    void duplicateProject();
    void combineProjects();
    void enterCombineMode();
    void leaveCombineMode();
    void updateCombineViews();
    // The carousel cards are marked exactly when their project has a tile.
    void updatePreViews();
    // Whether the project is chosen for the combine: its list card is marked, and it has a tile.
    bool isChosen(const std::shared_ptr<ProjectDataModel>& model) const;
    // Chooses the project for the combine or takes the choice back; its list card shows it.
    void setChosen(const std::shared_ptr<ProjectDataModel>& model, bool chosen);
    PTProjectView* makeCard(const std::shared_ptr<ProjectDataModel>& model, int type);
    static QList<const void*> rowsOf(const QList<std::shared_ptr<ProjectDataModel>>& models);
    // The project the row shows; null for no such row, or a project no longer in the model's list.
    std::shared_ptr<ProjectDataModel> modelOfRow(qsizetype row) const;
    // The list card of the row, a spare or a new one when it has none; null for no such row.
    PTProjectView* cardOfRow(qsizetype row);
    // The card leaves its row (which then has none) and waits as a spare, or goes once there are enough.
    void releaseCard(PTProjectView* card);
    // Puts the list card in its row of the content.
    static void placeCard(PTProjectView* card, qsizetype row, double contentHeight);
    // Puts the cards of the rows [first, last) in them.
    void placeCardsInRows(std::pair<qsizetype, qsizetype> rows);
    void updateScrollViewContentSizeWithCount(qsizetype count);
    // The list cards in sight, and those next to come into it, are put in their rows, get their parts and show;
    // the others (but the one being dragged) wait on the shelf, out of the list's children that Qt walks at each
    // paint and pointer event. The list's moves and resizes call it as they happen; a scroll made here calls it
    // too, since a hidden list hears of its moves only when it shows.
    void loadCardsInSight();
    void showTitleOf(const PTProjectView* card);
    // The list card opened, the one before it no longer: at most one is, and the controller knows which without
    // looking at thousands. The one before leaves its row when it has no parts (it is out of sight).
    void openListCard(PTProjectView* card);
    void markCurrentProject();
    // The current project's row; -1 when none.
    qsizetype currentRow() const;
    void postCurrentDataModelUpdateNotification();
    // The editor's pending change and its queued stores land before folders are copied, joined or deleted.
    void storeEditorChanges();
    void projectDataModelDidEdit(int page, const QString& projectName, const QString& type);
    void picManagerNeedUpdate();
    // The cards of the projects that use the background show it as it now is.
    void backgroundDidFinishEdit(const QString& name);
    // The drop row under the dragged card's centre.
    qsizetype dropRowOf(const PTProjectView* card) const;
    // The other cards leave the dragged card's drop row free.
    void makeRoomFor(PTProjectView* card);
    // A step of the list's scroll under a card held near its top or foot.
    void autoScrollStep();
    // Tells what a change of the model could not do and why.
    static void tellFailure(const PTDataModel::ChangeResult& result);
    // The combine's end, done or not: combine mode is left and the list reloaded.
    void finishCombine();

    PTDataModel& m_dataModel;
    QPointer<QWidget> m_view;
    // The window's slide under way; a new placement stops it first, so two never pull at the window.
    QPointer<QPropertyAnimation> m_slide;
    ProjectSaver* m_saver = nullptr;
    QWidget* m_editBtnsView = nullptr;
    QPushButton* m_addFileBtn = nullptr;
    QPushButton* m_saveFileBtn = nullptr;
    QPushButton* m_renameFileBtn = nullptr;
    QPushButton* m_dupFileBtn = nullptr;
    QPushButton* m_cobStateBtn = nullptr;
    QPushButton* m_typeChangeButton = nullptr;
    QWidget* m_cobView = nullptr;
    QPushButton* m_cobFileBtn = nullptr;
    QPushButton* m_cobCancelBtn = nullptr;
    ScrollVC* m_combineScrollVC = nullptr;
    QList<ItemView*> m_cobProjectsArray;
    bool m_cobState = false;
    QWidget* m_titleView = nullptr;
    QLabel* m_projectTitleTF = nullptr;
    QLabel* m_projectFramesTF = nullptr;
    QWidget* m_projectContextView = nullptr;
    VerticalTitleView* m_fullTitleItem = nullptr;
    ScrollVC* m_projectScrollVC = nullptr;
    PTCarousel* m_carouselView = nullptr;
    QSizeF m_pvContentSize;
    // Where the list shows when it is laid out anew: 0 its top. Nothing sets it.
    float m_scrollValue = 0;
    // Set while the list is laid out anew and scrolled back to its value: the cards in sight meanwhile are not
    // the ones that will show.
    bool m_holdCardParts = false;
    QList<PTProjectView*> m_projectArray;
    // The project of each row, side by side with the cards: a change of the list is matched against it without
    // looking at every card. Not the model's list itself: held here, it would be copied whole at each change of it.
    QList<const void*> m_rowModels;
    QPointer<PTProjectView> m_openedCard;
    // The projects chosen for the combine, in the order they were chosen; their cards show it while they have one.
    QList<std::shared_ptr<ProjectDataModel>> m_chosen;
    // Cards that left their rows, bare and on the shelf, for the rows coming into sight next.
    QList<QPointer<PTProjectView>> m_spareCards;
    // The row the other cards leave free for the dragged card; -1 while each card has its own row.
    qsizetype m_freeRow = -1;
    // The list card under the pointer's drag, from its first move to its drop or cancel.
    QPointer<PTProjectView> m_movingCard;
    // Runs while a card is dragged (autoScrollStep).
    QTimer m_autoScroll;
    // Never shown: holds the list cards out of sight, so that the list's own children are only the few in it.
    QWidget* m_cardShelf = nullptr;
    ProjectListSight m_sight;
    int m_pvType = 0;
    bool m_isFullScreen = false;
    bool m_observing = false;
};
