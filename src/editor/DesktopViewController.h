#pragma once

#include "canvas/RotateViewDelegate.h"
#include "canvas/SelectViewDelegate.h"
#include "editor/DeskLayout.h"
#include "editor/KeyShortcutList.h"
#include "editor/ModelViewController.h"
#include "editor/WheelSteps.h"
#include "panels/BackgroundManagerVCDataSource.h"
#include "panels/BackgroundManagerVCDelegate.h"
#include "panels/ColorSelectedLayout.h"
#include "panels/DrawToolsViewControllerDelegate.h"
#include "panels/PTColorSelectedViewControllerDelegate.h"

#include <QMargins>
#include <QPointer>
#include <QRect>

#include <memory>

class ActivityView;
class QAction;
class ColorPickerView;
enum class DeskControl;
class DeskInputMonitor;
class DrawToolHost;
class ImageButton;
class ImageView;
class PTColorSelectedViewController;
class PTPicManagerControl;
class QAbstractAnimation;
class QHBoxLayout;
class QHelpEvent;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class RotateView;
class SelectView;

// The desk window's controller: the editor with the desk's own controls around the canvas. For now the
// desk offers playback (forwards, in reverse, looped), page stepping, the page commands (new, copy, delete,
// clear), the onion skin, the layer choice (middle ground, foreground, background), undo and redo and the
// zoom tool in a strip beside the paper, the tool palette (brushes, size and opacity with their pressure
// toggles, the clip tool) and the picture import in a column beside it, and the swatch bar beside that; a
// press on the playing player stops it, and the busy indicator lies over the desk while it runs. The rest of
// the desk comes with its own controls. The background button opens the background manager's menu. Every
// panel and tool acts on the editor through its delegate, which this class (or the base) answers.
class DesktopViewController : public ModelViewController,
                              public PTColorSelectedViewControllerDelegate,
                              public DrawToolsViewControllerDelegate,
                              public BackgroundManagerVCDataSource,
                              public BackgroundManagerVCDelegate,
                              public SelectViewDelegate,
                              public RotateViewDelegate {
    Q_OBJECT

public:
    // The strip's width (the editor's column and the tool column beside it), which the window keeps free
    // beside the paper.
    static constexpr int kColumnWidth = static_cast<int>(DeskLayout::kColumnWidth);
    static constexpr int kColumnGap = static_cast<int>(DeskLayout::kColumnGap);
    // The swatch bar stands in a column of its own beside the tools.
    static constexpr int kSwatchBarWidth = static_cast<int>(ColorSelectedLayout::kDeskBarSize.width());
    static constexpr int kStripWidth = 2 * kColumnWidth + 2 * kColumnGap + kSwatchBarWidth;
    // On a desk too narrow for that the bar stands under the tools, in the full-screen bar's low shape.
    static constexpr int kCompactStripWidth = 2 * kColumnWidth + kColumnGap;

    DesktopViewController(PTDataModel& dataModel, PTUndoManager& undoManager, QObject* parent = nullptr);
    ~DesktopViewController() override;

    // Gives the undo history the project as its job, once the stores queued before are over.
    void setPrjModel(std::shared_ptr<ProjectDataModel> project) override;

    // Places the canvas on the sheet of paper (in the view's own coordinates) and the strip beside it, the
    // swatch bar beside the tools or under them (kCompactStripWidth wide); the canvas is shown whole again.
    void layOutDesk(const QRect& sheet, bool swatchesUnderTools = false);
    bool swatchesUnderTools() const { return m_swatchesUnderTools; }
    // How tall the sheet must be for the strip and the tool column beside it to hold every control whole, the
    // swatch bar and the brush chooser beside the tools or under them.
    int minimumSheetHeight() const;
    // The lowest desk that holds the strip and the tool column whole beside a sheet lower than they are.
    int minimumDeskHeight() const;
    // The background button's action: the background manager's menu, centred on the desk.
    void selectBackground();

    ImageButton* zoomBtn() const { return m_zoomBtn; }
    ColorPickerView* colorPickerView() const { return m_colorPickerView; }
    PTColorSelectedViewController* colorSelectVC() const { return m_colorSelectVC; }

    // The swatch bar's owner: the brush takes the bar's colour; the palette list stands level with the bar,
    // over the paper's edge on the bar's side; pop-ups open in the desk's own view.
    void setDrawViewBrushColor(const QColor& color) override;
    std::optional<QRectF> colorSelectedViewControllerShouldShowColorTicketsViewRect(PTColorSelectedViewController* bar,
                                                                                   const QRectF& proposed) override;
    QWidget* colorSelectedViewControllerShouldShowColorTicketsViewInView(PTColorSelectedViewController* bar,
                                                                         QWidget* proposed) override;

    // --- Side windows (DesktopViewController_SideWindows.cpp) ---
    // Each places a window of the registry; a slot that holds no window is left alone. The project strip
    // and the navigator stand at the left edge of the desk's screen, the layer panel at its right edge;
    // tucked away, each keeps only its tab on the screen. The frame strip runs along the screen's bottom:
    // put away, it is hidden.

    // Places the project strip (it moves at once) and hands its controller the desk's look.
    void setIsFileViewExpression(bool shown) override;
    // Slides the navigator's window in or out (nothing at all while the registry holds none).
    void setIsNavigatorExpression(bool shown) override;
    // Shows the frame strip along the bottom of the screen in full screen, or of the desk's window's size
    // on the desk, or hides it.
    void setIsPicViewExpression(bool shown) override;
    // Slides the layer panel's window in or out (nothing at all while the registry holds none), and hands
    // the panel the desk's look and the layer masks.
    void setIsLayerExpression(bool shown) override;
    // After a change of layout: the frame strip and the layer panel take their places for it.
    void updateSubWindowInfo();
    // The full-screen layer's handles of the side windows, each shown while its window is away.
    void updateFullScreenHandles();
    // How far in from the desk's left and right edges the side windows stand over it where they are now,
    // shown or tucked away: the window keeps the editor's view, and with it every control and pop-up of the
    // desk, out of those strips. Follows the side windows and the desk's window (sideRoomChanged).
    QMargins sideRoom() const { return m_sideRoom; }
    // Where the frame manager opens beside the desk's window, at `panel`'s size (SideWindowLayout::
    // frameManagerFrame on the desk's screen), in the screen's own coordinates.
    QRect frameManagerPlace(const QSize& panel) const;

    // --- Full screen and the desk's layout (DesktopViewController_FullScreen.cpp, _Layout.cpp) ---
    // The desk follows the window system's full-screen state of its window (zoomMax, the full-screen
    // button, or the window manager's own switch); leaving it gives the window back the state and the frame
    // it had: maximised again, or at its frame.

    // The flag, the drawing preferences' copy and the zoom menu items (which work only on the desk).
    void setIsFullScreen(bool fullScreen) override;
    // The change of layout: saves the window's frame when entering, closes pop-ups, the clip tool and the
    // palette list, fades the full-screen layer in (or out) and then lays the desk out for the mode.
    void changeToFullScreen(bool fullScreen, bool animated);
    // Lays the desk out for the current mode: the title bar, the canvas's place, the page slider.
    void updateContentView();
    // The canvas's place: the sheet on the desk, the player area of the full-screen panel in full screen.
    void updateDrawContentView();
    // The window's frame as it was when full screen last began; empty before the first.
    QRect savedWindowFrame() const { return m_savedWindowFrame; }
    // The full-screen layer over the desk, the panel in it and the title bar with the project's name.
    QWidget* fullContentView() const { return m_fullContentView; }
    QWidget* titleBar() const { return m_titleBar; }
    // The full-screen panel's swatch bar: the tool palette's, placed on the board.
    PTColorSelectedViewController* fColorSelectVC() const;
    // The background row opens the background manager instead of being selected.
    bool layerViewControllerShouldUpdateSelectStatus(LayerViewController* panel, bool selected, int layType) override;

    // Opens the clip tool; disabled while it is open.
    ImageButton* drawToolButton() const;
    DrawToolHost* drawToolHost() const { return m_drawToolHost; }

    // An open clip tool's own canvas takes the brush size and opacity too.
    void setSize(float size) override;
    void setOpacity(float opacity) override;

    // The tool palette beside the strip: brushes, size and opacity go to the canvas; its pressure toggles
    // work the desk's pressure buttons; its clip-tool button opens the clip tool or closes the open one.
    void drawToolsViewControllerDidSelectBrush(DrawToolsViewController* palette, quint64 brushType) override;
    void drawToolsViewControllerDidBeginChange(DrawToolsViewController* palette, float value,
                                               DrawToolsSliderType type) override;
    void drawToolsViewControllerDidChange(DrawToolsViewController* palette, float value,
                                          DrawToolsSliderType type) override;
    void drawToolsViewControllerDidFinishChange(DrawToolsViewController* palette, float value,
                                                DrawToolsSliderType type) override;
    void drawToolsViewControllerDidUpdateEffect(DrawToolsViewController* palette, bool enabled,
                                                DrawToolsSliderType type) override;
    // The colour the palette's swatch bar chose goes to the canvas.
    void drawToolsViewControllerBrushColorDidChange(DrawToolsViewController* palette, const QColor& color) override;
    bool drawToolsViewControllerGraphToolShouldOpen(DrawToolsViewController* palette) override;
    void drawToolsViewControllerGraphToolDidOpen(DrawToolsViewController* palette) override;

    // --- Keyboard shortcuts and the scroll wheel ---

    // The key monitor's handler: a shortcut typed into the desk's window, the root window or a side window of
    // the desk (none into another window, an alert or a text field) is consumed, and acts as a press of its
    // button would, only while that button is enabled; true then. The space bar is left to the canvas, whose
    // hold tells a tap (play or stop) from a hold (pan).
    bool keyDownMonitorHandler(QKeyEvent* event, const QWidget* window);
    // Whether a key typed into `window` (null: none) is the desk's: the desk's own window, the root window and
    // the side windows around it, while no text field there has the keyboard.
    bool isDeskKey(const QWidget* window) const;
    // The wheel over the desk (the page roller turns by itself): Ctrl sizes the brush, Alt sets its opacity,
    // alone it turns pages.
    void scrollWheel(QWheelEvent* event);
    // The background manager: its library centred on the desk, its colour panel beside the background
    // button, both in the desk's own view; a colour being worked shows behind the layers.
    QRectF backgroundManagerVCShouldShowMenu(BackgroundManagerVC* manager, const QRectF& frame) override;
    QRectF backgroundManagerVCShouldShowLibrary(BackgroundManagerVC* manager, const QRectF& frame) override;
    QRectF backgroundManagerVCShouldShowColorPickerPanel(BackgroundManagerVC* manager, const QRectF& frame) override;
    QWidget* backgroundManagerVCShouldShowSubview(BackgroundManagerVC* manager) override;
    void backgroundManagerVCDidChange(BackgroundManagerVC* manager) override;

    // --- Brush chooser and canvas rotation (DesktopViewController_BrushChooser.cpp and _Rotation.cpp) ---

    // The sliding brush chooser: its items are the pen and the five brushes, and choosing one presses that
    // tool's button; its preview strip shows in outView, 20 points right of where it would stand.
    SelectView* brushChooser() const { return m_brushChooser; }
    void selectViewDidSelectIndex(SelectView* chooser, quint64 index) override;
    std::optional<QRectF> selectViewShouldShowPreViewInRect(SelectView* chooser, QWidget* preview,
                                                            const QRectF& proposed) override;
    QWidget* selectViewShouldShowPreViewInView(SelectView* chooser, QWidget* preview, QWidget* proposed) override;

    // Canvas rotation: rotateBtn switches rotation mode, in which the still picture of the stack (preImage)
    // turns with drags on the rotation control; leaving it shows the live canvas turned by the final angle,
    // strokes landing under the pointer. The angle carries over to the next use.
    ImageButton* rotateBtn() const { return m_rotateBtn; }
    ImageView* rotatePreIV() const { return m_rotatePreIV; }
    // Made on first use over the canvas's viewport; the desk hides its own toggle button.
    RotateView* rotateView();
    bool isRotate() const { return m_isRotate; }
    void rotateStatusAction();
    void setRotateStatus(bool on);
    // The drawing-sized picture of what the stack shows: background, onion skin and the two layers.
    QImage preImage() const;
    void rotateViewDidBeginRotate(RotateView* view, float angle) override;
    void rotateViewDidRotate(RotateView* view, float angle) override;
    void rotateViewDidFinishRotate(RotateView* view, float angle) override;


    // --- The desk's own buttons, the Edit and Play menus ---

    // The base dispatch, then the desk's own buttons: the frame and project buttons ask the shell to show
    // or hide their managers, the draw-tool button opens the clip tool.
    void buttonPressed(QObject* sender) override;
    // The Edit and Play menus' actions, by the item's tag; they press the desk's buttons whether or not
    // those are enabled (the menus' own items follow the mode). A tag outside 1 to 7 does nothing.
    void editMenuPressed(QAction* item);
    void playMenuPressed(QAction* item);
    ImageButton* picButton() const { return m_picButton; }
    ImageButton* fileButton() const { return m_fileButton; }
    // The clip tool's button is disabled exactly while a tool is open; the palette's clip-tool button, which
    // stands for it on the desk, shows it pressed then.
    void enableDrawToolButton(bool enabled);

    // --- The mouse on the desk ---

    // The page roller's picture on the desk: a drag on it up or down turns a page back or on.
    ImageView* pageRollView() const { return m_pageRollView; }
    // A press on the desk (not on the canvas or a control of its own) is being handled.
    bool isMove() const { return m_isMove; }

Q_SIGNALS:
    // The side windows moved in or out of the desk: sideRoom() changed.
    void sideRoomChanged(const QMargins& room);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void brushDidChange(BrushType brushType) override;
    // Hands the window to the window system's own move, which follows the pointer until the button is
    // let go; false where the platform cannot.
    virtual bool startWindowMove();

private:
    // The full-screen layer, the title bar and the page slider's track; the second swatch bar.
    void buildFullScreenPanel();
    // The full-screen layer's handles of the navigator, the project strip and the frame strip, and their
    // places on a screen of that size.
    void buildFullScreenItems();
    void placeFullScreenItems(const QSizeF& screen);
    void buildTitleBar();
    // The window changed its state from `before`: in or out of full screen.
    void windowStateChanged(Qt::WindowStates before);
    void fullScreenTransitionCompletion();
    // The strip, the tool column and the swatch bars beside the canvas's place.
    void placeColumns(const QRect& area);
    // The desk window's size that the windowed layout uses: as it was when full screen last began, or the
    // window's own size before the first full screen.
    QSize savedWindowSize() const;
    // Shows a side window over the desk's window at a y-up frame of the desk window's screen, sliding
    // it there when it is already shown.
    void placeSideWindow(QWidget* window, const QRectF& frameOnScreen, int slideMsec);
    // The usable area of the screen the desk's window is on (the primary screen before it is shown).
    QRect deskScreen() const;
    // The desk window's title and menu bar, y-up in deskScreen(), which the side windows keep clear of.
    QRectF deskTopBand() const;
    // The desk's window moved or changed its size: the side windows whose places its title and menu bar
    // reach into, or leave, follow it.
    void deskWindowMoved();
    // Where the navigator, the project strip and the layer panel stand now (y-up in deskScreen()), those that
    // are on the screen; and the desk's own place there.
    QList<QRectF> sideWindowPlaces() const;
    QRectF deskPlace() const;
    // Takes sideRoom() again from those places; tells the window when it changed.
    void updateSideRoom();
    // Side windows out on both sides of a desk too narrow for them and a paper kLeastPaperWidth wide: those on
    // the side brought out before the other go back, so that the paper keeps its width.
    void giveWayToThePaper();
    // Where the frame strip stands while shown, in the current mode, and its placing there.
    QRectF frameStripFrame() const;
    void placeFrameStrip(PTPicManagerControl* controller);
    void buildStrip();
    QHBoxLayout* speedLine();
    void titlePlayButton(ImageButton* button, const QString& title);
    // The tool palette and the picture import, in a column beside the strip.
    void buildToolColumn();
    // Where a pop-up of `size` stands centred on the desk, y-up in the desk's view.
    QPointF centredOnDesk(QSizeF size) const;
    // The knobs follow the desk's scale.
    void placeKnobs();

    QWidget* m_strip = nullptr;
    ImageButton* m_zoomBtn = nullptr;
    QWidget* m_toolColumn = nullptr;
    PTColorSelectedViewController* m_colorSelectVC = nullptr;
    ActivityView* m_activityView = nullptr;
    ColorPickerView* m_colorPickerView = nullptr;
    DrawToolHost* m_drawToolHost = nullptr;

    // Keyboard shortcuts and the scroll wheel.
    void addLocalMonitor();
    void performShortcut(ShortcutAction action);
    // Presses a button as a click would, only while it is enabled.
    void pressIfEnabled(ImageButton* button);
    void stepSizeByKey(int step);
    void cycleOnionSkin();
    void switchLayerByKey();
    std::unique_ptr<DeskInputMonitor> m_monitor;
    WheelSteps m_wheelSteps;
    // The desk window's frame as it was when full screen last began; empty before the first.
    QRect m_savedWindowFrame;
    // The window was maximised when full screen last began, and is maximised again when it ends.
    bool m_maximizedBeforeFullScreen = false;
    // Where the desk's backdrop put the sheet of paper; the canvas's place on the desk.
    QRect m_sheet;
    bool m_swatchesUnderTools = false;
    QWidget* m_fullContentView = nullptr;
    QWidget* m_titleBar = nullptr;
    ImageView* m_pageTrack = nullptr;
    QPointer<QWidget> m_deskWindow;  // the window whose full-screen state the desk follows
    // The desk window's title and menu bar, y-up in its screen, as the side windows were placed for it last.
    QRectF m_topBand;
    QRectF m_frameStripFrame;  // where the frame strip was placed last
    QMargins m_sideRoom;
    // The side of the desk a side window came out on last: the left column's, or the layer panel's.
    bool m_lastOutOnLeft = false;
    QPointer<QAbstractAnimation> m_fade;

    // Brush chooser and canvas rotation.
    void buildBrushChooser();
    void placeBrushChooser();
    // The height the chooser takes under a swatch bar standing under the tools.
    int brushChooserRoom() const;
    void buildRotation();
    // The rotation's views cover the canvas's viewport.
    void placeRotation();
    SelectView* m_brushChooser = nullptr;
    ImageButton* m_rotateBtn = nullptr;
    ImageView* m_rotatePreIV = nullptr;
    RotateView* m_rotateView = nullptr;
    bool m_isRotate = false;

    // The desk's own buttons, the Edit and Play menus.
    ImageButton* m_picButton = nullptr;
    ImageButton* m_fileButton = nullptr;

    // The mouse on the desk.
    // Presses, drags and releases that reach the desk view itself; true when the desk took the event.
    bool deskMouseEvent(QMouseEvent* event);
    // The painted control a press at a desk point lands on, of those the desk shows now.
    DeskControl deskControlAt(QPointF point) const;
    // The painted controls' tips: the pictures let the pointer through, so the desk shows their tips.
    bool deskToolTip(QHelpEvent* event);
    void deskPressed(QPointF point);
    void deskDragged(QPointF point);
    void deskReleased(QPointF point);
    // The desk's press was taken before its release (an alert showed).
    void deskPressTaken();
    ImageView* m_pageRollView = nullptr;
    // Where the pointer was at the desk's last press or drag, y-up.
    QPointF m_deskPoint;
    bool m_isMove = false;
    bool m_pageRoll = false;
    QPointF m_rollStartPoint;
    // A press on the empty windowed desk: its first drag moves the window.
    bool m_windowMoveArmed = false;

    // The page rollers and the background tags (DesktopViewController_Rollers.cpp): each mode shows its own,
    // the desk's in the strip and beside it, full screen's on the board.
    void buildRollersAndTags();
    // The full-screen roller at the end of the page slider, each mode's tag beside the background's buttons.
    void placeRollersAndTags();
    // Where a tag stands in the desk's view: in the gap between the paper and the strip, level with the
    // background's buttons.
    QRect backgroundTagPlace() const;
    // Holds the desk's tag, so that it goes with the desk while its rules still say whether it shows.
    QWidget* m_bgStateSlot = nullptr;
};
