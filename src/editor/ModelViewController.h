#pragma once

#include "canvas/BrushType.h"
#include "canvas/OpenGLDrawViewDelegate.h"
#include "canvas/PTZoomViewDelegate.h"
#include "editor/ChangeStore.h"
#include "editor/EditorState.h"
#include "editor/ModelViewOutlets.h"
#include "editor/PageImageLoader.h"
#include "editor/PageQuestion.h"
#include "editor/PictureImport.h"
#include "editor/WindowHold.h"
#include "media/PTPlayViewDelegate.h"
#include "model/EditorSession.h"
#include "panels/BackgroundManagerVC.h"
#include "panels/DeleteAlertViewDelegate.h"
#include "panels/LayerViewControllerDelegate.h"
#include "panels/NavigatorViewController.h"
#include "panels/NavigatorViewControllerDelegate.h"
#include "panels/RollViewDelegate.h"
#include "panels/SliderDelegate.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AlertView;
class BrushKnobPanel;
class CanvasPreferences;
class DeleteAlertView;
class EditorToast;
class ImageView;
class PTDataModel;
class PTUndoManager;
class PTZoomView;
class ProjectDataModel;
class SheetWindow;

// The editor: it binds the current project to the layer canvas and the panels, holds the current page, the
// page count, the mode and the edited layer, stores every finished change, and changes pages. Only its
// subclass, the desk controller, is made. Main thread only; the finished changes are stored by one worker
// (ChangeStore), which whatever reads or changes the stored files waits for.
//
// The members are spread over files by topic: ModelViewController.cpp (creation, observers),
// ModelViewController_State.cpp (binding, mode, layers, zoom tool, page slider),
// ModelViewController_Save.cpp (storing finished changes), ModelViewController_Pages.cpp (page changes,
// the onion skin, undo and redo), ModelViewController_Commands.cpp (the desk's button action and the
// commands it runs, the toast, the delete-or-clear chooser), ModelViewController_Speed.cpp (the speed
// slider), ModelViewController_Notify.cpp (notification handlers), ModelViewController_Brush.cpp (the
// brush, its size and opacity), ModelViewController_Import.cpp (pictures imported as pages),
// ModelViewController_Canvas.cpp (canvas and zoom-overlay answers), ModelViewController_Play.cpp
// (playback and the player's answers) and ModelViewController_Opening.cpp (a project file being opened).
class ModelViewController : public QObject,
                            public OpenGLDrawViewDelegate,
                            public PTZoomViewDelegate,
                            public PTPlayViewDelegate,
                            public DeleteAlertViewDelegate,
                            public SliderDelegate,
                            public RollViewDelegate,
                            public LayerViewControllerDelegate,
                            public NavigatorViewControllerDelegate {
    Q_OBJECT

public:
    // The models must outlive the controller.
    ModelViewController(PTDataModel& dataModel, PTUndoManager& undoManager, QObject* parent = nullptr);
    // Stores a change still pending, waits for every store and deletes the view.
    ~ModelViewController() override;

    // The view holding every outlet. A window may adopt it, but the controller deletes it: the window
    // destroys the controller before itself.
    QWidget* view() const { return m_view; }
    const ModelViewOutlets& outlets() const { return m_outlets; }
    // The editor's state for this run, which the windows, the menus and the panels read and set.
    EditorSession& session() { return m_session; }
    const EditorSession& session() const { return m_session; }

    // --- Project and mode ---

    // Binds a project and shows its last page (the key frame of the last run).
    virtual void setPrjModel(std::shared_ptr<ProjectDataModel> project);
    std::shared_ptr<ProjectDataModel> prjModel() const { return m_prjModel; }
    // Switches the mode (EditorState) and every control that depends on it.
    void setState(int state);
    int state() const { return m_state; }
    // The three visibility toggles from the project and the current page.
    void updateOpenMarkBtnState();

    qint64 cuPage() const { return m_cuPage; }
    qint64 toPage() const { return m_toPage; }
    qint64 displayState() const { return m_displayState; }
    QString curEditBackgroundName() const { return m_curEditBackgroundName; }
    float brushMinSize() const { return m_brushMinSize; }

    // --- Layers ---

    // The LayType of the selected layer button.
    int selectLayerType() const;
    void setSelectLayerType(int layType);
    // The LayType mask of the visibility toggles that are on.
    int visabledLayerType() const;
    void setVisabledLayerType(int mask);
    // The layer panel's answers: its tab shows or tucks it away; a row's toggle switches that layer's
    // visibility as its desk button would, and a row's click edits that layer (the background's is the
    // desk's); the panel then has the masks back.
    void layerViewControllerDidReceivedUpdateHiddenAction(LayerViewController* panel) override;
    void layerViewControllerDidUpdateVisableStatus(LayerViewController* panel, bool visible, int layType) override;
    bool layerViewControllerShouldUpdateSelectStatus(LayerViewController* panel, bool selected, int layType) override;
    void layerViewControllerDidUpdateSelectStatus(LayerViewController* panel, bool selected, int layType) override;
    std::optional<int> layerViewControllerSelectType(LayerViewController* panel) override;
    // Shows the layer panel's window at the screen's right edge, or tucks it away; the desk places it.
    virtual void setIsLayerExpression(bool shown) { m_isLayerExpression = shown; }
    bool isLayerExpression() const { return m_isLayerExpression; }
    // The layer buttons after a switch; true when the middle ground is edited.
    void updateLayState(bool middleGround);
    // Edits another layer position (LayPosition), or leaves background editing for it.
    void setLayPosition(qint64 position);

    // --- Views ---

    // Turns the zoom tool to a ZoomState, or off when that state is already on.
    void setZoomState(int zoomState);
    PTZoomView* zoomView() const { return m_zoomView; }
    void setNeedSafeFrame(bool needSafeFrame);
    bool needSafeFrame() const { return m_needSafeFrame; }
    // The page-slider knob follows a drag (y-up desk point); at the release the page changes.
    void setPreSliderBarPosition(QPointF point, bool end);
    // Toggles the window's full screen.
    void zoomMax();

    NavigatorViewController* navigatorVC() const { return m_navigatorVC; }
    // The navigator's answers: it shows the current page; its zoom-mode toggle turns the zoom tool; its
    // mark pans the canvas, and a finished zoom fits the marked part of the page to the viewport; its tab
    // shows or tucks it away.
    void navigatorViewControllerDidFinishLaunching(NavigatorViewController* navigator) override;
    void navigatorViewControllerDidChangeZoomState(NavigatorViewController* navigator, int zoomState) override;
    void navigatorViewControllerDidChangeWithMarkRect(NavigatorViewController* navigator, const QRectF& markRect,
                                                      const QRectF& originRect) override;
    void navigatorViewControllerDidZoomWithMarkRect(NavigatorViewController* navigator, const QRectF& markRect,
                                                    const QRectF& originRect) override;
    void navigatorViewControllerDidReceiveCloseAction(NavigatorViewController* navigator) override;
    // Shows the navigator's window at the screen's left edge, or tucks it away; the desk places it.
    virtual void setIsNavigatorExpression(bool shown) { m_isNavigatorExpression = shown; }
    bool isNavigatorExpression() const { return m_isNavigatorExpression; }
    // Shows the project strip at the screen's left edge, or tucks it away; the desk places it.
    virtual void setIsFileViewExpression(bool shown) { m_isFileViewExpression = shown; }
    bool isFileViewExpression() const { return m_isFileViewExpression; }
    // Shows the frame strip along the bottom, or puts it away; the desk places it.
    virtual void setIsPicViewExpression(bool shown) { m_isPicViewExpression = shown; }
    bool isPicViewExpression() const { return m_isPicViewExpression; }
    BackgroundManagerVC* backgroundManager() const { return m_backgroundManager; }
    void setBackgroundManager(BackgroundManagerVC* manager) { m_backgroundManager = manager; }
    bool isFullScreen() const { return m_isFullScreen; }
    // The full-screen layout's flag; the desk lays itself out for it.
    virtual void setIsFullScreen(bool fullScreen) { m_isFullScreen = fullScreen; }
    // The page slider, size bar and opacity bar are being dragged on the desk.
    bool preSliderBarMove() const { return m_preSliderBarMove; }
    void setPreSliderBarMove(bool moving) { m_preSliderBarMove = moving; }

    // --- Brush, size and opacity ---

    // Chooses a tool by its stored number (BrushType), after ending a press held on the canvas; a number that
    // is no tool changes nothing.
    void brushSelected(int number);
    static float brushMinSizeForBrushType(BrushType brushType);
    // Apply a size or an opacity to the canvas, the knob, its label and the current tool's preference;
    // callers keep to the ranges.
    virtual void setSize(float size);
    virtual void setOpacity(float opacity);
    // The value a knob dragged to a y-up desk point stands for.
    void setSizeBarPosition(QPointF point);
    void setOpacityBarPosition(QPointF point);
    // The knobs are being dragged; while the opacity knob is, the canvas keeps its opacity.
    bool sizeBarMove() const { return m_sizeBarMove; }
    void setSizeBarMove(bool moving) { m_sizeBarMove = moving; }
    bool opacityBarMove() const { return m_opacityBarMove; }
    void setOpacityBarMove(bool moving) { m_opacityBarMove = moving; }
    // The knobs with their labels and the pressure toggles.
    BrushKnobPanel* brushKnobs() const { return m_brushKnobs; }

    // --- Storing finished changes ---

    // Ends a press held on the desk (PressHold::takeWithin), then queues the store of the canvas's image as the
    // edited layer (or background) when the canvas has unsaved changes, and clears its edited flag; true when
    // a store was queued. Whatever shows the page next takes the image from the store while it is under way.
    // Every change of the page, the layer, the project or the mode passes here first.
    bool queueChange();
    // The re-save before the page, the layer, the project or the mode changes: stores the canvas's image
    // when it has unsaved changes, waits for every store, and clears the canvas's edited flag. True when
    // this call stored something.
    bool saveData();
    // The same for a project file, without waiting: answers the wait for the worker that makes the file
    // (ChangeStore::storedWait), which returns once this change and every earlier one are on disk.
    ChangeStore::StoredWait saveDataForProjectFile(const std::shared_ptr<ProjectDataModel>& project);
    // Refreshes the layer panel's row of what the canvas edits (unless its layer is still being read, which
    // the row gets by the page's reads) and posts the change notice.
    void postPaperUpdateNotification(bool undo);
    // Returns once every store queued so far is on disk.
    void waitForStores();
    // The platform's will-terminate notice: the pending change is stored before the application goes.
    void applicationWillTerminate();
    // The way out's own save: the pending change is queued, an import under way stops between two pictures
    // (the next start tells how far it came), and the stores are waited for until `deadline`; answers the files
    // of the stores not over by then, which the quit tells (the redraw of stale page images has stopped: the
    // way out is under way).
    QStringList saveDataBefore(QDeadlineTimer deadline);

    // --- Pages ---

    // Shows a page: clamped to the page count and moved back to the key frame of its run.
    void gotoPage(qint64 page);
    void saveAndGotoPage(qint64 page);
    // One page forwards or backwards, with the re-save; always true.
    bool paging(bool forward);
    // The loaders of the views of a page, none of which waits for the stores: a layer a store is still
    // writing shows the store's image, and every other picture is read in the background and shown when it
    // arrives. The canvas holds input until its layer has arrived (Quartz2DDrawView::isLoading).
    void updateBGImageWithPage(qint64 page);
    void updateEditLayWithPage(qint64 page);
    void updateOtherLayWithPage(qint64 page);
    void updateLaysWithPage(qint64 page);
    void updateOthersFrameWithPage(qint64 page);
    // Chooses an onion-skin mode (DisplayState), or switches it off when it is the one on.
    void showDisplayState(qint64 displayState);
    // The canvas frame follows the navigator's visible-area mark again (after the window zoomed).
    void needUpdateDrawView();
    // One step of the history (true: undo), then the page or background it concerns.
    void undoRedo(bool undo);

    // --- Editing commands ---

    // The action of every desk button, by identity of the sender; menus and keys press the buttons.
    virtual void buttonPressed(QObject* sender);
    // The status line over the canvas: shown for a moment, or begun and stopped.
    void showAlertWithTitle(const QString& title);
    void beginAlertWithTitle(const QString& title);
    void stopAlert();
    // Deletes the current page's run (the delete confirmation's operation).
    void deleteCurPaper();
    void deleteAlertViewDidCancel(DeleteAlertView* view) override;
    void deleteAlertViewDidSelectAction(DeleteAlertView* view, DeleteAlertAction action) override;
    // The speed slider (frames per second): the project's speed and the label follow; the end of a drag
    // saves the project.
    void sliderDidBeginSlider(Slider* slider, float value) override;
    void sliderValueDidChanged(Slider* slider, float value) override;
    void sliderDidFinishSlider(Slider* slider, float value) override;
    // A roller's turn presses the step button of its direction, as a click would (not while the mode
    // disables it); nothing while the roller counts no pages.
    void rollViewDidRoll(RollView* roller, RollStatus status, quint64 pageCount) override;

    // --- Notification handlers ---

    // Another project became current, or background editing began or ended.
    void currentDataModelUpdataNotification();
    // The frame manager is about to change pages.
    void picManagerNeedUpdateNotification();
    // The project's background changed.
    void backgroundNeedUpdateNotification();
    // The frame manager changed pages ("PicManagerUpdateInfo"): the editor follows the page it showed, and
    // offers the frame manager's step to undo.
    void picManagerDidUpdateNotification(const QVariantMap& info);
    // A picture import's progress ("StateString").
    void loadFramesStateChanged(const QVariantMap& info);
    // A project was renamed ("Type" "Rename"): the bound project's name shows anew and stays the history's
    // job, whose steps are kept.
    void projectDataModelDidChangeNotification(const QVariantMap& info);

    // --- Picture import ---

    // The add-frames command: starts the busy indicator, stores the pending change and asks for pictures
    // and folders in the open panel, with the layer and the page they follow; then imports them.
    void loadFrames();
    // Imports the pictures of the chosen files and folders after `beginPage` (0: before the first page)
    // into a layer position; the busy indicator runs until the import is over.
    void creatFrames(const QStringList& chosen, qint64 layPosition, quint64 beginPage);
    bool isImporting() const { return m_pictureImport.isRunning(); }
    void updateLoadFrameState(const QString& state);

    // --- A project file being opened ---

    // Shows the page of a project whose file is still being unpacked in place of the canvas, and takes
    // input from the windows until endOpeningPage(): the project shown below is not the one on screen.
    // The project's name stands in the title meanwhile.
    void showOpeningPage(const QImage& page, const QString& name);
    // The open is over, opened or failed: the canvas shows the current project again and takes input.
    void endOpeningPage();
    bool isShowingOpeningPage() const;

    // --- Canvas and zoom overlay ---

    QSizeF zoomViewShouldMove(QWidget* view, QSizeF delta) override;
    void zoomViewDidMove(QWidget* view, QSizeF delta) override;
    double zoomViewShouldZoom(QWidget* view, double step) override;
    void zoomViewDidZoom(QWidget* view, const QRectF& frame) override;
    bool drawViewShouldSetFrameTo(const QRectF& frame) override;
    void drawViewDidSetFrameTo(const QRectF& frame) override;
    void drawViewDidSetFrameOrigin(QPointF origin) override;
    // Stores the change where it was drawn, when the canvas reports an edit.
    void drawViewFinishChanging(const FinishedChange& change) override;

    // --- Playback ---

    // Plays the project from the current page in a direction, or stops the player when it already plays
    // that way.
    void playPressed(bool reverse);
    // The loop button's state becomes the loop flag of the application and the player.
    void loopPressed();

    // The player's answers: the editor is in the playing mode from the start of a playback to its stop, and
    // then edits the page the player shows.
    bool playViewshouldPlay(PTPlayView* view) override;
    void playViewDidPlay(PTPlayView* view) override;
    bool playViewshouldPlay(PTPlayView* view, qint64 page) override;
    void playViewDidPlay(PTPlayView* view, qint64 page) override;
    void playViewDidStop(PTPlayView* view) override;

protected:
    // The onion-skin buttons show the mode: the one on at full alpha, the others at half.
    void showOnionButtons();
    PTDataModel& dataModel() const { return m_dataModel; }
    PTUndoManager& undoManager() const { return m_undoManager; }
    std::shared_ptr<CanvasPreferences> canvasPreferences() const { return m_canvasPreferences; }
    // Every button of the action's table sends its clicks to buttonPressed.
    void connectCommandButtons();
    // After brushSelected has chosen a tool, for controls of a subclass that show the choice.
    virtual void brushDidChange(BrushType) {}
    // Undo and redo, on the desk and in the Edit menu, are enabled when the mode offers them and the history
    // holds a step to take.
    void refreshUndoButtons();
    // Gives the history the project as its job, behind the stores queued so far: their steps belong to the
    // project they were drawn on.
    void bindHistoryAfterStores(std::shared_ptr<ProjectDataModel> project);

private:
    struct CommandRow;
    enum class PageStep { First, Previous, Next, Last };

    void addNotification();
    void awakeFromNib();
    // Runs `change` to the history on the store worker behind the stores, whose entries come first;
    // `onTheWay` counts it until then for the undo buttons, which are refreshed after it.
    void changeHistoryAfterStores(std::atomic<int>& onTheWay, std::function<void()> change);
    // The projects that use the background take its image, and the cards are told.
    void backgroundDidFinishEditing(const QString& name);
    // What the header calls the background being edited.
    QString backgroundTitle() const;
    // Background tags: by the mode, or by the background's visibility. The tags mark a library background
    // in the project, or the background being edited: switching the project's background off hides them,
    // switching it on shows them only for a library background, and while a background is edited (when the
    // canvas stands for it and the project's own switch does not count) they stay.
    void applyBackgroundTagsByMode();
    void applyBackgroundTagsByVisibility(bool backgroundOn);
    // What the canvas edits now, for a store; empty when nothing is bound.
    std::optional<StoreTarget> currentTarget() const;
    // queueChange without ending a held press.
    bool queueCanvasChange();
    // Queues a store and has its notice posted on the main thread once the files are written.
    void storeChange(const StoreTarget& target, const QImage& image);
    void postStoreNotice(const StoreTarget& target, const QImage& image, bool undo);
    // The canvas and the other layer in the order of the edited layer, the overlays above them.
    void restackCanvas();
    // Every view of the stack takes the canvas's frame.
    void followCanvasFrame(const QRectF& frame);
    void loadBackgroundIntoCanvas();
    // Starts the reads of everything of the page that is only shown.
    void ansySetImage(qint64 page);
    // Asks `request` to read the layer file `path` into `slot`, or hands the slot at once the image a store
    // still under way writes there.
    void requestLay(PageImageLoader::Request& request, PageImageLoader::Slot slot, const QString& path);
    // Whether a view that was given `held` still shows what `path` holds, within a change that kept every drawing.
    bool holdsAlready(const QString& held, const QString& path) const;
    void deliverPageImage(PageImageLoader::Slot slot, const QImage& image);

    static const std::vector<CommandRow>& commandRows();
    // Before a command records its step: the pending change is stored (saveData), every store is over and the
    // history starts from this page.
    void beginStep();
    // The new, duplicate and delete commands act only on a bound project outside background editing.
    bool pageListEditable() const;
    void stepPage(PageStep step);
    void playButtonPressed(ImageButton* button, bool reverse);
    void switchBackground(bool open);
    void switchLay(qint64 position, bool open);
    void newPage();
    void duplicatePage();
    // After a command's step: the undo buttons offer it, and the change notice ("Type" `type`) goes out.
    void postModelChange(const QString& type);
    // The status line, made with the first one.
    EditorToast& toast();
    // The chooser, its default the action of the button that opened it.
    void openDeleteChooser(DeleteAlertAction preferred);
    void closeDeleteChooser();
    // What a confirmation asked now would be about.
    PageQuestion questionNow() const;
    // The project has a background to switch on and off.
    bool hasBackground() const;
    void setFramesPerSecond(float framesPerSecond, bool save);
    // The knobs' scale: the desk's width over its design width.
    double knobScale() const;
    void finishImport(const PictureImport::Result& result);

    PTDataModel& m_dataModel;
    PTUndoManager& m_undoManager;
    ChangeStore m_store;
    EditorSession m_session;
    // The canvas and the zoom overlay read the session through these.
    std::shared_ptr<CanvasPreferences> m_canvasPreferences;
    QWidget* m_view = nullptr;
    ModelViewOutlets m_outlets;

    qint64 m_cuPage = 0;
    qint64 m_toPage = 0;
    qint64 m_displayState = DisplayStateOff;
    QString m_curEditBackgroundName;
    // The layer file whose drawing the canvas holds (empty while it holds something else, such as a
    // background being edited), the file each picture of the page was last asked for, and whether the change
    // being shown kept every drawing: then a picture already held is not read and painted again.
    QString m_editLayPath;
    std::array<QString, PageImageLoader::SlotCount> m_slotPaths;
    bool m_drawingsKept = false;
    bool m_preSliderBarMove = false;
    int m_state = EditorStateEditing;
    PTZoomView* m_zoomView = nullptr;
    QPointer<NavigatorViewController> m_navigatorVC;
    float m_brushMinSize = 8.0f;
    std::shared_ptr<ProjectDataModel> m_prjModel;
    // Set when the project's redraw of stale page images is to stop: another project is shown.
    std::shared_ptr<std::atomic<bool>> m_redrawStopped;
    QPointer<BackgroundManagerVC> m_backgroundManager;
    bool m_isFullScreen = false;
    bool m_isLayerExpression = false;
    bool m_isNavigatorExpression = false;
    bool m_isFileViewExpression = false;
    bool m_isPicViewExpression = false;
    bool m_needSafeFrame = false;
    // Page steps queued behind the stores whose history entries have not been recorded yet; the store
    // worker counts them down.
    std::atomic<int> m_stepsOnTheWay = 0;
    // Likewise the fresh histories of project switches.
    std::atomic<int> m_resetsOnTheWay = 0;
    EditorToast* m_toast = nullptr;
    BrushKnobPanel* m_brushKnobs = nullptr;
    bool m_sizeBarMove = false;
    bool m_opacityBarMove = false;
    // Stops a running import when the controller goes, and waits for it until the quit's deadline; the import
    // itself touches only the project and the history, which outlive the controller.
    PictureImport m_pictureImport;
    // The application's windows an import took input from, given it back when the import ends.
    WindowHold m_importHold;
    // The page of a project being opened, in place of the canvas until the open ends; made at the first open.
    ImageView* m_openingPage = nullptr;
    QString m_titleBeforeOpening;
    WindowHold m_openingHold;
    QPointer<DeleteAlertView> m_deleteChooser;
    // The chooser's window over the desk.
    QPointer<SheetWindow> m_deleteSheet;
    // Made once and shown again for every delete; it deletes the page it asked about or nothing.
    std::shared_ptr<AlertView> m_deleteAlertView;
    PageQuestion m_deleteQuestion;
    std::unique_ptr<PageImageLoader> m_pageLoader =
        std::make_unique<PageImageLoader>([this](PageImageLoader::Slot slot, const QImage& image) {
            deliverPageImage(slot, image);
        });
};
