#pragma once

#include "canvas/PTScrollViewDelegate.h"
#include "managers/ProjectCardLayout.h"
#include "managers/ProjectEditDelegate.h"
#include "managers/ProjectEditViewController.h"
#include "media/PTPlayViewDelegate.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class AlertView;
class DescriptionLabel;
class ElidedLabel;
class ImageButton;
class ImageView;
class PTDataModel;
class PTPlayView;
class PTProjectViewDelegate;
class PTScrollView;
class ProjectDataModel;
class QGraphicsOpacityEffect;
class QLabel;

// One project in the project manager: a framed mini player that plays the project once from page 1, a play
// button, the name, the page count, the description (its own wheel scrolls it, and the list of cards once it
// is at its end), a mark for a library background and, on the opened card, a delete button. A list card (type 0, 190 x 60) opens its project on a click (or, when the owner
// says so, toggles its selection) and can be dragged to reorder; a carousel card (type 1, 190 x 160) leaves
// the pointer to the carousel, which taps it. The card also asks for its own deletion and renames its
// project through a small editor window. Main thread only.
//
// A card makes its parts (player, buttons, texts, description) when they are first needed: when the list
// brings it into sight, when it is played or edited, or when one of them is asked for; it gives them back when
// the list has scrolled it far out of sight. Without them it is a bare widget that keeps what it is given
// (project, marks, type), so that a library of thousands of cards costs little more than the cards in sight,
// however far the list has been scrolled.
//
// A list card is dragged only by a drag whose press it took: a move with the button held that began elsewhere
// (on a card that left sight under the pointer) neither moves it nor drops it.
class PTProjectView : public QWidget,
                      public PTPlayViewDelegate,
                      public ProjectEditDelegate,
                      public PTScrollViewDelegate {
    Q_OBJECT
public:
    PTProjectView(PTDataModel& dataModel, std::shared_ptr<ProjectDataModel> model, int viewType,
                  QWidget* parent = nullptr);
    ~PTProjectView() override;

    // "%ld Frames" with the project's page count.
    static QString framesText(const std::shared_ptr<ProjectDataModel>& model);
    // The page count after pages were added or removed.
    void updateFramesCount();

    const std::shared_ptr<ProjectDataModel>& model() const { return m_model; }
    // Shows the project (or nothing) and loads the player's first page off the main thread.
    void setModel(std::shared_ptr<ProjectDataModel> model);
    // Makes the card's parts, showing what it was given so far; nothing once they are made.
    void loadParts();
    // Gives the parts back (a card playing stops); a card whose editor is open or that is being dragged keeps
    // them. False when it kept them.
    bool unloadParts();
    bool partsLoaded() const { return m_playView != nullptr; }
    // Between the press that began a drag of the card and its drop or cancel.
    bool isDragged() const { return m_beginMove; }
    // Shows page 1 again and the background mark: the project's first page was edited.
    void update();
    int type() const { return m_type; }
    void setType(int type);
    bool opened() const { return m_opened; }
    void setOpened(bool opened);
    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    PTProjectViewDelegate* delegate() const { return m_delegate; }
    // Not owned; the owner outlives its cards or clears itself first.
    void setDelegate(PTProjectViewDelegate* delegate) { m_delegate = delegate; }

    void play();
    void stop();
    bool isPlaying() const;
    void playButtonPressed();

    // Asks for confirmation; OK reports the request to the delegate with the project shown now.
    void deleteProject();
    // The project shown when the user last asked to delete it; empty once it is gone from memory.
    std::shared_ptr<ProjectDataModel> deleteRequestedProject() const { return m_deleteRequest.lock(); }
    // Opens the title-and-description editor over the card's window.
    void edit();
    // A press at a point in the card's own y-up numbers: the play or the delete button when it falls in
    // their frames, whether they are shown or not.
    void tapAction(const QPointF& point);

    // The rename of the card's project to `name`: true when the name stays or the model renamed it; a
    // refusal tells the user.
    bool renameProjectTo(const QString& name);

    // PTPlayViewDelegate
    bool playViewshouldPlay(PTPlayView* view) override;
    void playViewDidPlay(PTPlayView* view) override;
    bool playViewshouldPlay(PTPlayView* view, qint64 page) override;
    void playViewDidPlay(PTPlayView* view, qint64 page) override;
    void playViewDidStop(PTPlayView* view) override;

    // ProjectEditDelegate
    bool projectEditShouldEdit(ProjectEditViewController* editor) override;
    void projectEditDidEdit(ProjectEditViewController* editor) override;

    // PTScrollViewDelegate
    void scrollWheel(QWheelEvent* event) override;

    // The parts, made when first asked for.
    PTPlayView* playView() { return loaded(m_playView); }
    ImageView* bgImageView() { return loaded(m_bgImageView); }
    ImageView* bgMarkView() { return loaded(m_bgMarkView); }
    // Shown while the card is chosen for combining.
    ImageView* chosenMark() { return loaded(m_chosenMark); }
    ImageButton* playButton() { return loaded(m_playButton); }
    ImageButton* delBtn() { return loaded(m_delBtn); }
    ElidedLabel* projectNameField() { return loaded(m_projectNameField); }
    QLabel* framesCountTF() { return loaded(m_framesCountTF); }
    PTScrollView* scrollView() { return loaded(m_scrollView); }
    DescriptionLabel* descriptionView() { return loaded(m_descriptionView); }
    std::shared_ptr<AlertView> alertView() const { return m_alertView; }
    // Null unless an editor this card opened is still on screen.
    ProjectEditViewController* editor() const { return m_editor; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    template <typename Part>
    Part* loaded(Part* const& part)
    {
        loadParts();
        return part;
    }
    // The parts follow the project, the type and the selection; nothing while there are none.
    void showModel();
    void applyType();
    void applySelection();
    void updateEditState();
    void updateUI();
    void updateBackgroundMark();
    void setDescriptionText(const QString& text);
    // The description as wide as its box and as tall as its text (at least the box) in whole lines, from its
    // first line.
    void layOutDescription();
    // How far apart the description's lines stand, as its label lays them out.
    int descriptionLine() const;
    void click();
    void open();
    void toggleSelection();
    // One drag step by a window-coordinate offset; `end` finishes the drag.
    void paperMove(const QPointF& offset, bool end);
    // The press was taken before its release: a click needs its release, and a drag goes back whole.
    void pressTaken();
    void deleteActionPost();

    PTDataModel& m_dataModel;
    std::shared_ptr<ProjectDataModel> m_model;
    PTPlayView* m_playView = nullptr;
    ImageView* m_bgImageView = nullptr;
    ImageView* m_bgMarkView = nullptr;
    ImageView* m_chosenMark = nullptr;
    ElidedLabel* m_projectNameField = nullptr;
    QLabel* m_framesCountTF = nullptr;
    PTScrollView* m_scrollView = nullptr;
    DescriptionLabel* m_descriptionView = nullptr;
    // The listed projects' reading, while the card shows a project not read yet; a card without parts has none
    // (thousands of bare cards each with one cost a quit).
    std::unique_ptr<QFutureWatcher<void>> m_readWatch;
    ImageButton* m_playButton = nullptr;
    ImageButton* m_delBtn = nullptr;
    QGraphicsOpacityEffect* m_frameAlpha = nullptr;
    QGraphicsOpacityEffect* m_playerAlpha = nullptr;
    int m_type = 0;
    // Pointer position in window coordinates at the press or the last drag step; none outside a press.
    std::optional<QPointF> m_oldPoint;
    bool m_beginMove = false;
    bool m_isMoved = false;
    bool m_selected = false;
    bool m_opened = false;
    bool m_pointerOverPlayer = false;
    PTProjectViewDelegate* m_delegate = nullptr;
    std::shared_ptr<AlertView> m_alertView;
    std::weak_ptr<ProjectDataModel> m_deleteRequest;
    QPointer<ProjectEditViewController> m_editor;
};
