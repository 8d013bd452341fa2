// ModelViewController: creation, the observers and teardown.

#include "editor/ModelViewController.h"

#include "canvas/ModelCanvasPreferences.h"
#include "canvas/PTZoomView.h"
#include "canvas/Quartz2DDrawView.h"
#include "editor/BrushKnobPanel.h"
#include "editor/PlaybackSpeed.h"
#include "media/PTPlayView.h"
#include "model/PTDataModel.h"
#include "model/ProjectDataModel.h"
#include "panels/LayerViewController.h"
#include "panels/RollView.h"
#include "panels/Slider.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

#include <QCoreApplication>
#include <QWidget>

// The members are initialized in their declared order, so the session exists before the canvas
// preferences take it, and those exist before the outlets are built from them.
ModelViewController::ModelViewController(PTDataModel& dataModel, PTUndoManager& undoManager, QObject* parent)
    : QObject(parent)
    , m_dataModel(dataModel)
    , m_undoManager(undoManager)
    , m_store(undoManager)
    , m_canvasPreferences(std::make_shared<ModelCanvasPreferences>(m_session, dataModel))
    , m_outlets(ModelViewOutlets::build(m_canvasPreferences, dataModel.extenDataModel(), this))
{
    // The desk's content view becomes the controller's view, which the destructor deletes.
    m_view = m_outlets.deskContentView;
    // Made out of sight, like the other controls: the desk shows it where it offers the knobs.
    m_brushKnobs = new BrushKnobPanel(m_view);
    // It stays hidden until the desk offers the knobs.
    m_brushKnobs->hide();
    m_outlets.drawView->setDelegate(this);
    m_navigatorVC = new NavigatorViewController(m_session, dataModel, this);
    m_navigatorVC->setDelegate(this);
    // The observers are added first; awakeFromNib then sets up the slider, the rollers, the layer
    // panel, the loop flag and the canvas stack.
    addNotification();
    awakeFromNib();
    m_navigatorVC->view();
}

ModelViewController::~ModelViewController()
{
    // The desk's part of the controller is gone: a press still held there is not ended through it.
    queueCanvasChange();
    // Returns only once every store, including the one just queued, is on disk, so nothing is
    // still being written when the views go.
    waitForStores();
    // Nothing the view does while it goes may reach the controller any more.
    m_outlets.drawView->setDelegate(nullptr);
    m_outlets.playView->setDelegate(nullptr);
    // The zoom view pointer starts null, and the navigator is a QPointer, which reads null once
    // its object is destroyed.
    if (m_zoomView)
        m_zoomView->setDelegate(nullptr);
    m_outlets.fullLayerVC->setDelegate(nullptr);
    if (m_navigatorVC)
        m_navigatorVC->setDelegate(nullptr);
    // The delegates above were cleared first, so the views destroyed with it cannot call back into
    // this controller.
    delete m_view;
}

void ModelViewController::addNotification()
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(kPicManagerNeedUpdateNotification, this,
                       [this](const Notification&) { picManagerNeedUpdateNotification(); });
    center.addObserver(kCurrentDataModelUpdateNotification, this,
                       [this](const Notification&) { currentDataModelUpdataNotification(); });
    center.addObserver(kFileManagerBackgroundUpdateNotification, this,
                       [this](const Notification&) { backgroundNeedUpdateNotification(); });
    center.addObserver(kPicManagerDidUpdateNotification, this,
                       [this](const Notification& n) { picManagerDidUpdateNotification(n.userInfo); });
    center.addObserver(kProjectDataModelDidChangeNotification, this,
                       [this](const Notification& n) { projectDataModelDidChangeNotification(n.userInfo); });
    center.addObserver(kLoadFrameNotification, this,
                       [this](const Notification& n) { loadFramesStateChanged(n.userInfo); });
    // At the quit, applicationWillTerminate stores the pending change.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &ModelViewController::applicationWillTerminate);
}

void ModelViewController::awakeFromNib()
{
    // The speed slider's range is the playback speed's frames-per-second range.
    m_outlets.fpsSliderBar->setMinValue(PlaybackSpeed::kMinFramesPerSecond);
    m_outlets.fpsSliderBar->setMaxValue(PlaybackSpeed::kMaxFramesPerSecond);
    m_outlets.rollView->setDelegate(this);
    m_outlets.fullRollView->setDelegate(this);
    m_outlets.fullLayerVC->setDelegate(this);
    // Gives the loop flag of the application and the player the loop button's starting state.
    loopPressed();
    // Puts the canvas and the other layer in the edited layer's order, with the overlays above
    // them.
    restackCanvas();
}
