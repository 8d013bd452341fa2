#pragma once

#include "managers/FrameStripLayout.h"
#include "managers/PTPaperViewDelegate.h"
#include "managers/PaperTile.h"
#include "managers/PaperViewPool.h"
#include "panels/FrameRepeatViewDelegate.h"
#include "panels/PTPicManagerControl.h"
#include "panels/SliderDelegate.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <memory>
#include <optional>

class AlertView;
class EditorSession;
class FrameRepeatView;
class HorizontalSlider;
class QLabel;
class ImageView;
class PTDataModel;
class PTPaperView;
class PTUndoManager;
class PaperImageLoader;
class ProjectDataModel;
class QPushButton;
class QWidget;
class ScrollVC;

// The frame manager: every page of the current project as a tile in a scrolling grid (the strip) and, below
// it, a row of at most 12 set-aside pages. The user selects tiles (plain, shift and command clicks, repeat
// groups kept whole), opens a page in the editor with a click, duplicates and deletes the selected pages,
// edits a key frame's repeat count, drags pages within the strip and to and from the set-aside row, zooms the
// tiles, and moves, resizes and maximises the borderless panel. Every change goes through the project, is
// recorded in the undo history, saves the project's list and is announced with
// "PicManagerDidUpdateNotification", which the editor follows to the page concerned.
//
// view() is the content of the frame manager's window; each showing sends loadView, which rebuilds the
// tiles. Every page has a tile (PaperTile), but only the tiles in sight, and a row more on either side, have a
// view: the views are lent to the tiles that scroll into sight, so a project of thousands of pages opens,
// scrolls and drags as quickly as one of a few, and holds pictures only for what is seen. Main thread only;
// edit notices from the editor arrive there too.
class PTPicManagerViewcontroller : public QObject,
                                   public PTPicManagerControl,
                                   public PTPaperViewDelegate,
                                   public SliderDelegate,
                                   public FrameRepeatViewDelegate {
    Q_OBJECT
public:
    // The panel's size when it first opens.
    static constexpr QSize kDefaultSize{1022, 420};
    // The handles never make the panel smaller.
    static constexpr QSize kMinimumSize{1022, 252};
    // The strip's scroll view is this much narrower and lower than the panel.
    static constexpr int kStripInsetWidth = 92;
    static constexpr int kStripInsetHeight = 120;
    // The tool bar above the strip; the strip lies kStripInsetWidth / 2 in from the panel's sides.
    static constexpr int kToolBarHeight = 44;

    // The session gives the page open in the editor; model, history and session outlive the controller.
    PTPicManagerViewcontroller(PTDataModel& dataModel, PTUndoManager& undoManager, const EditorSession& session,
                               QObject* parent = nullptr);
    ~PTPicManagerViewcontroller() override;

    QWidget* view() const { return m_view; }

    // Sent by the window each time it is shown: starts following the project's changes (once) and rebuilds
    // the tiles a moment later.
    void loadView() override;
    // Rebuilds the strip and the set-aside row from the current project; closes the panel while a
    // background is edited.
    void reloadData();

    // Commands (the panel's buttons).
    void paperDuplicate();
    // Asks for confirmation; Delete runs deleteSelectPapers.
    void paperDelete();
    void deleteSelectPapers();
    // Maximises the panel on its screen, or gives it back the frame it had before.
    void fullScreen();

    // PTPicManagerControl
    void updateFrameWindowWithFrame(const QRectF& frame, bool animated) override;
    void setIsFullScreen(bool fullScreen) override;
    bool isFullScreen() const { return m_isFullScreen; }

    // PTPaperViewDelegate
    bool paperViewShouldSelected(PTPaperView* view, int type) override;
    void paperViewNeedShowRepeatCountView(PTPaperView* view, qint64 originCount) override;
    // A drag of pages: it carries the selection of the tile's list when the tile is selected or opened,
    // otherwise the tile's repeat group; it leaves a gap where the pages would drop and scrolls near the
    // strip's edges; the drop moves them within the strip, into the set-aside row (at most 12 pages) or
    // back, records the move and tells the editor. A drop that moves nothing records and tells nothing.
    bool paperViewShouldMove(PTPaperView* view) override;
    void paperViewMove(PTPaperView* view) override;
    void paperViewFinishMove(PTPaperView* view) override;
    void paperViewCancelMove(PTPaperView* view) override;
    bool needMoveAll(const PaperTile& tile) const;
    // How many tiles a drag of the tile would carry.
    qsizetype moveCount(PTPaperView* view) const;

    // SliderDelegate: the tiles take the slider's size.
    void sliderDidBeginSlider(Slider* slider, float value) override;
    void sliderValueDidChanged(Slider* slider, float value) override;
    void sliderDidFinishSlider(Slider* slider, float value) override;

    // FrameRepeatViewDelegate
    void frameRepeatViewDidFinished(FrameRepeatView* view) override;

    // The tile size at the slider's value.
    QSizeF curSize() const;
    // The strip's scroll position, 0 (top) to 1 (bottom).
    float scrollValue() const;
    void setScrollValue(float value);
    // 0 none, 1 the panel is being moved, 2 resized; the overlay shows while one is under way.
    int eventType() const { return m_eventType; }
    void setEventType(int type);

    QList<PaperTileRef> paperArray() const { return m_paperArray; }
    QList<PaperTileRef> temporaryArray() const { return m_temporaryArray; }
    QList<PaperTileRef> paperSelectedArray() const { return m_paperSelectedArray; }
    QList<PaperTileRef> moveArray() const { return m_moveArray; }
    QList<PaperTileRef> temporarySelectedArray() const { return m_temporarySelectedArray; }
    // The tiles' views made so far, shown or kept for later.
    QList<PTPaperView*> paperViews() const { return m_pool.views(); }
    qsizetype numPerRow() const { return m_strip.numPerRow; }
    float offsetBetwFrames() const { return m_strip.offsetBetwFrames; }
    QSizeF contentSize() const { return m_strip.contentSize; }
    ScrollVC* scrollVC() const { return m_scrollVC; }
    QWidget* picView() const { return m_picView; }
    QWidget* paperContextView() const { return m_paperContextView; }
    QWidget* temporaryContextView() const { return m_temporaryContextView; }
    FrameRepeatView* frameRepeatView() const { return m_frameRepeatView; }
    HorizontalSlider* zoomSlider() const { return m_zoomSlider; }
    QPushButton* duplicateBtn() const { return m_duplicateBtn; }
    QPushButton* deleteBtn() const { return m_deleteBtn; }
    QPushButton* closeBtn() const { return m_closeBtn; }
    QPushButton* fullCloseBtn() const { return m_fullCloseBtn; }
    QPushButton* fullScreenBtn() const { return m_fullScreenBtn; }
    QWidget* eventView() const { return m_eventView; }
    QWidget* leftScaleView() const;
    QWidget* rightScaleView() const;
    std::shared_ptr<AlertView> alertView() const { return m_alertView; }
    // Waits until every tile picture asked for so far has been read (its delivery is still queued).
    void waitForPictures();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildView();
    void layoutView();
    // Makes ahead what the panel's first showing needs: artwork, its window, views for a first screen.
    void prepare();
    // Has the window's buffer made at the panel's size and cleared from `fromRow` down, a band a step.
    void clearWindowBuffer(int fromRow);
    // Rebuilds the tiles a moment later, once the window has been on the screen for a moment (waiting at most
    // `waits` moments); `exposedBefore` tells whether it was at the previous moment.
    void reloadWhenShown(int waits, bool exposedBefore = false);
    std::shared_ptr<ProjectDataModel> project() const;
    // The tiles of the project's pages and set-aside pages, as the project has them now.
    QList<PaperTileRef> makeTiles(bool temporary) const;
    // Lends views to the tiles in sight of the strip's arrangement and to the set-aside row's tiles.
    void layoutTiles();
    // Lays out the strip for `count` tiles and gives the scroll container the content size.
    void updateScrollViewContentSizeWithCount(qsizetype count);
    void updateFrameViewWithFrames(const QList<PaperTileRef>& tiles, std::optional<qsizetype> emptyIndex);
    // Lays out the strip's tiles with no gap and numbers them 1 .. n.
    void updateFrameView();
    void updateTemporaryViewWithFrames(const QList<PaperTileRef>& tiles);
    // Lays out the set-aside row; an opened tile there becomes a selected one; numbers them 1 .. n.
    void updateTemporaryView();
    // Numbers both lists and tells each tile which list it is in, whether its page is a key frame and how many
    // times its group repeats, as the project has them now.
    void updateFrameIndex();
    void numberTiles(bool temporary);
    void selectDupPaperWithPaper(const PaperTileRef& tile);
    void removeDupPaperWithPaper(const PaperTileRef& tile);
    // The editor's pending store lands, and the history starts from the page the editor shows, before a
    // change of the page list.
    void beginChange();
    // Tells the editor of a change of the pages; the mark then follows the editor to its page.
    void postUpdate(int type, const QVariantMap& fields);
    // Marks the tile of the page the editor shows as the opened one, when the opened tile shows another
    // drawing (another group) than the editor: after each change of the pages and each page the editor
    // goes to.
    void markEditorPage();
    void projectDataModelDidEditNotification(const QVariantMap& info);
    // Reloads the pictures of the tiles of an edited page's repeat group.
    void updatePaper(qint64 page);
    // The tiles a drag of `tile` carries, in the order the drag collects them.
    QList<PaperTileRef> carriedTiles(const PaperTileRef& tile) const;
    // The centre of a dragged tile in the panel's view, and whether it lies over the strip.
    QPointF dragCentre(const PTPaperView* view) const;
    bool isOverStrip(const PTPaperView* view) const;
    qsizetype dropIndexOf(const PTPaperView* view) const;
    // The drag is over: the carried tiles show in their lists again.
    void endDrag();

    // Panel gestures: move, resize by a handle.
    void panelMouseDown(const QPointF& point, const QPointF& globalPoint);
    void panelMouseDragged(const QPointF& globalPoint);
    void panelMouseUp(const QPointF& globalPoint);
    void windowShouldMove(const QPointF& delta);
    void windowScaleWithOffset(const QPointF& delta, bool isLeftBottom);
    // Places the panel at a y-up screen frame with the strip `stripFrame`, or fitted to the panel when empty.
    void updateFrameWindowWithFrame(const QRectF& frame, const QRectF& stripFrame, bool animated);

    PTDataModel& m_dataModel;
    PTUndoManager& m_undoManager;
    const EditorSession& m_session;
    QPointer<QWidget> m_view;
    PaperImageLoader* m_loader = nullptr;

    std::optional<QPointF> m_moveOldPoint;
    QList<PaperTileRef> m_paperArray;
    QList<PaperTileRef> m_temporaryArray;
    QList<PaperTileRef> m_paperSelectedArray;
    QList<PaperTileRef> m_temporarySelectedArray;
    // What the strip and the row show: their lists, or during a drag the tiles that stay, with the strip's
    // gap where the carried pages would drop.
    QList<PaperTileRef> m_stripShown;
    std::optional<qsizetype> m_stripGap;
    QList<PaperTileRef> m_rowShown;
    PaperViewPool m_pool;
    // The content moves while its size is given: the layout that follows lends the views.
    bool m_sizingContent = false;
    QWidget* m_picView = nullptr;
    QWidget* m_paperContextView = nullptr;
    ScrollVC* m_scrollVC = nullptr;
    float m_scrollValue = 0;
    FrameStripLayout::Strip m_strip;
    ImageView* m_leftScaleView = nullptr;
    ImageView* m_rightScaleView = nullptr;
    bool m_leftScale = false;
    bool m_rightScale = false;
    std::optional<QRect> m_oldRect;
    QWidget* m_temporaryView = nullptr;
    QWidget* m_temporaryContextView = nullptr;
    // Names the row while it is empty, so that it reads as a place to put pages.
    QLabel* m_temporaryHint = nullptr;
    QWidget* m_toolBar = nullptr;
    FrameRepeatView* m_frameRepeatView = nullptr;
    qint64 m_repeatViewShowPage = 0;
    qint64 m_originCount = 0;
    bool m_isFullScreen = false;
    int m_eventType = 0;
    QWidget* m_eventView = nullptr;
    HorizontalSlider* m_zoomSlider = nullptr;
    QPushButton* m_duplicateBtn = nullptr;
    QPushButton* m_deleteBtn = nullptr;
    QPushButton* m_fullScreenBtn = nullptr;
    QPushButton* m_closeBtn = nullptr;
    QPushButton* m_fullCloseBtn = nullptr;
    std::shared_ptr<AlertView> m_alertView;
    QList<PaperTileRef> m_moveArray;
    QList<PaperTileRef> m_paperRemainArray;
    QList<PaperTileRef> m_tempRemainArray;
    bool m_movingSelection = false;
    bool m_observing = false;
    bool m_reloadPending = false;
};
