#pragma once

#include "panels/ElidedLabel.h"

#include <QList>

#include <memory>

class CanvasPreferences;
class DrawToolsViewController;
class ExtenDataModel;
class ImageButton;
class ImageView;
class LayerViewController;
class QObject;
class PTPlayView;
class PTPreView;
class QLabel;
class QWidget;
class Quartz2DDrawView;
class RollView;
class Slider;
class VerticalLabel;

// The editor's views and controls, made in code in place of an interface file and named as the editor
// knows them. Every outlet exists from the start (the controllers' code never meets a missing one); the
// desk controller places and shows those the desk offers. The canvas stack lies in drawRectView, which
// clips it, bottom to top: the background, the onion skin, the player, the other layer and the canvas (in
// the order of the edited layer), the safe frame.
struct ModelViewOutlets {
    // The view everything else lies in (the controller's view).
    QWidget* deskContentView = nullptr;

    // Page and speed.
    QLabel* pageMark = nullptr;
    QLabel* fpsMark = nullptr;
    Slider* fpsSliderBar = nullptr;
    ElidedLabel* jobNameTF = nullptr;

    // Transport.
    ImageButton* undoBtn = nullptr;
    ImageButton* redoBtn = nullptr;
    ImageButton* displayABtn = nullptr;
    ImageButton* displayBBtn = nullptr;
    ImageButton* displayCBtn = nullptr;
    ImageButton* firstFrameBtn = nullptr;
    ImageButton* stepBackward = nullptr;
    ImageButton* reseveBtn = nullptr;
    ImageButton* loopBtn = nullptr;
    ImageButton* playBtn = nullptr;
    ImageButton* stepForward = nullptr;
    ImageButton* lastFrameBtn = nullptr;

    // Canvas stack.
    QWidget* drawContentView = nullptr;
    QWidget* drawRectView = nullptr;
    ImageView* backgroundImageView = nullptr;
    ImageView* backFrame = nullptr;
    ImageView* nextFrame = nullptr;
    PTPlayView* playView = nullptr;
    ImageView* otherLay = nullptr;
    Quartz2DDrawView* drawView = nullptr;
    ImageView* safeFrameView = nullptr;
    ImageButton* safeFrameBtn = nullptr;

    // Page commands.
    ImageButton* frameCopyBtn = nullptr;
    ImageButton* frameNewBtn = nullptr;
    ImageButton* frameDeleteBtn = nullptr;
    ImageButton* frameClearBtn = nullptr;
    ImageButton* frameAddBtn = nullptr;

    // Tools.
    ImageButton* eraseBtn = nullptr;
    ImageButton* penBtn = nullptr;
    ImageButton* brush1Btn = nullptr;
    ImageButton* brush2Btn = nullptr;
    ImageButton* brush3Btn = nullptr;
    ImageButton* brush4Btn = nullptr;
    ImageButton* brush5Btn = nullptr;
    ImageButton* fillToolBtn = nullptr;
    ImageView* slideBar = nullptr;
    PTPreView* preView = nullptr;

    // Layers.
    ImageButton* openBackgroundBtn = nullptr;
    ImageButton* openMiddleGroundBtn = nullptr;
    ImageButton* openForeGroundBtn = nullptr;
    ImageButton* middlegroundBtn = nullptr;
    ImageButton* foregroundBtn = nullptr;
    ImageButton* backgroundBtn = nullptr;
    ImageView* bgStateMark = nullptr;
    ImageView* fullBGStateMark = nullptr;

    // Containers, rollers and the full-screen panels.
    QWidget* outView = nullptr;
    RollView* rollView = nullptr;
    RollView* fullRollView = nullptr;
    QWidget* fullBorderView = nullptr;
    DrawToolsViewController* fullToolsVC = nullptr;
    ImageButton* zoomMaxBtn = nullptr;
    LayerViewController* fullLayerVC = nullptr;
    // The full-screen layer's handles of the project strip, the frame strip and the navigator: each item
    // holds its button, the two side ones a title that runs up the item.
    QWidget* fullFilesItem = nullptr;
    VerticalLabel* fullFilesTF = nullptr;
    ImageButton* fullFilesBtn = nullptr;
    QWidget* fullPicItem = nullptr;
    ImageButton* fullPicBtn = nullptr;
    QWidget* fullNavigatorItem = nullptr;
    VerticalLabel* fullNavigatorTF = nullptr;
    ImageButton* fullNavigatorBtn = nullptr;

    // Builds every outlet inside a new view; the canvas takes `preferences`, the tool palette's swatch bar
    // shows `colours` (not owned). The two panel controllers are children of `owner`.
    static ModelViewOutlets build(std::shared_ptr<CanvasPreferences> preferences, ExtenDataModel* colours,
                                  QObject* owner);

    QList<ImageButton*> transportButtons() const;
    QList<ImageButton*> toolButtons() const;
};
