#pragma once

#include "managers/FrameStripLayout.h"
#include "managers/PTPaperViewDelegate.h"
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
// tiles. Main thread only; edit notices from the editor arrive there too.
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
    bool needMoveAll(const PTPaperView* view) const;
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

    QList<PTPaperView*> paperArray() const { return m_paperArray; }
    QList<PTPaperView*> temporaryArray() const { return m_temporaryArray; }
    QList<PTPaperView*> paperSelectedArray() const { return m_paperSelectedArray; }
    QList<PTPaperView*> moveArray() const { return m_moveArray; }
    QList<PTPaperView*> temporarySelectedArray() const { return m_temporarySelectedArray; }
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
    std::shared_ptr<AlertView> alertView() const { return m_alertView; }
    // Waits until every tile picture asked for so far has been read (its delivery is still queued).
    void waitForPictures();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildView();
    void layoutView();
    PTPaperView* makeTile(qint64 page, bool temporary);
    void clearTiles(QList<PTPaperView*>& tiles, QList<PTPaperView*>& selection);
    std::shared_ptr<ProjectDataModel> project() const;
    // Lays out the strip for `count` tiles and gives the scroll container the content size.
    void updateScrollViewContentSizeWithCount(qsizetype count);
    void updateFrameViewWithFrames(const QList<PTPaperView*>& tiles, std::optional<qsizetype> emptyIndex);
    // Lays out the strip's tiles with no gap and numbers them 1 .. n.
    void updateFrameView();
    void updateTemporaryViewWithFrames(const QList<PTPaperView*>& tiles);
    // Lays out the set-aside row; an opened tile there becomes a selected one; numbers them 1 .. n.
    void updateTemporaryView();
    // Numbers both lists and tells each tile which list it is in.
    void updateFrameIndex();
    void selectDupPaperWithPaper(PTPaperView* tile);
    void removeDupPaperWithPaper(PTPaperView* tile);
    // The editor's pending store lands, and the history starts from the page the editor shows, before a
    // change of the page list.
    void beginChange();
    void postUpdate(int type, const QVariantMap& fields);
    void projectDataModelDidEditNotification(const QVariantMap& info);
    // Reloads the pictures of the tiles of an edited page's repeat group.
    void updatePaper(qint64 page);
    // The tiles a drag of `view` carries, in the order the Part's drag collects them.
    QList<PTPaperView*> carriedTiles(PTPaperView* view) const;
    // The centre of a dragged tile in the panel's view, and whether it lies over the strip.
    QPointF dragCentre(const PTPaperView* view) const;
    bool isOverStrip(const PTPaperView* view) const;
    qsizetype dropIndexOf(const PTPaperView* view) const;
    // Puts carried tiles into the strip's content or the set-aside row, as tiles of that list.
    void placeCarried(bool temporary);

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
    QList<PTPaperView*> m_paperArray;
    QList<PTPaperView*> m_temporaryArray;
    QList<PTPaperView*> m_paperSelectedArray;
    QList<PTPaperView*> m_temporarySelectedArray;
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
    std::shared_ptr<AlertView> m_alertView;
    QList<PTPaperView*> m_moveArray;
    QList<PTPaperView*> m_paperRemainArray;
    QList<PTPaperView*> m_tempRemainArray;
    bool m_movingSelection = false;
    bool m_observing = false;
    bool m_reloadPending = false;
};
