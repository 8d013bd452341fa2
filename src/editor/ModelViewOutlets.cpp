/*
 * Builds the editor's whole widget tree in code and returns it as one struct of pointers. Every
 * widget is parented, directly or through a container, to a parentless root, so deleting
 * deskContentView frees them all, while the two panel controllers hang off the caller's owner.
 * Most controls start hidden for the desk to place and show. The canvas stack is created bottom to
 * top, so Qt's sibling order paints it in that order.
 */
#include "editor/ModelViewOutlets.h"

#include "canvas/Quartz2DDrawView.h"
#include "media/PTPlayView.h"
#include "media/PTPreView.h"
#include "panels/DrawToolsViewController.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "panels/LayerViewController.h"
#include "panels/PTColorSelectedViewController.h"
#include "panels/HorizontalSlider.h"
#include "panels/RollView.h"
#include "panels/VerticalLabel.h"

#include <QLabel>

namespace {

// Returns the widget it was given, so a new expression can be named and stored in one line.
template <typename Widget>
Widget* named(Widget* widget, const char* name)
{
    // The names are plain ASCII literals, so Latin-1 reads them exactly.
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Made out of sight: the desk shows the controls it places.
template <typename Widget>
Widget* hidden(Widget* widget, const char* name)
{
    named(widget, name)->hide();
    return widget;
}

// Only callers that pass true get a button that stays down when clicked; the rest are push
// buttons, and every one starts hidden.
ImageButton* button(QWidget* parent, const char* name, bool checkable = false)
{
    auto* made = hidden(new ImageButton(parent), name);
    made->setCheckable(checkable);
    return made;
}

}  // namespace

ModelViewOutlets ModelViewOutlets::build(std::shared_ptr<CanvasPreferences> preferences, ExtenDataModel* colours,
                                         QObject* owner)
{
    ModelViewOutlets o;
    // The root has no parent: whoever keeps deskContentView owns the tree beneath it.
    auto* root = named(new QWidget, "deskContentView");
    o.deskContentView = root;

    o.pageMark = hidden(new QLabel(root), "pageMark");
    o.fpsMark = hidden(new QLabel(root), "fpsMark");
    o.fpsSliderBar = hidden(new HorizontalSlider(root), "fpsSliderBar");
    o.jobNameTF = hidden(new ElidedLabel(root), "jobNameTF");

    o.undoBtn = button(root, "undoBtn");
    o.redoBtn = button(root, "redoBtn");
    o.displayABtn = button(root, "displayABtn", true);
    o.displayBBtn = button(root, "displayBBtn", true);
    o.displayCBtn = button(root, "displayCBtn", true);
    o.firstFrameBtn = button(root, "firstFrameBtn");
    o.stepBackward = button(root, "stepBackward");
    o.reseveBtn = button(root, "reseveBtn", true);
    o.loopBtn = button(root, "loopBtn", true);
    o.playBtn = button(root, "playBtn", true);
    o.stepForward = button(root, "stepForward");
    o.lastFrameBtn = button(root, "lastFrameBtn");

    // The stack is visible as soon as the desk places its container.
    o.drawContentView = named(new QWidget(root), "drawContentView");
    // drawRectView is the common parent of the stack below, so its layers are siblings and each
    // one created later paints over those before it.
    o.drawRectView = named(new QWidget(o.drawContentView), "drawRectView");
    o.backgroundImageView = named(new ImageView(o.drawRectView), "backgroundImageView");
    o.backFrame = named(new ImageView(o.drawRectView), "backFrame");
    o.nextFrame = named(new ImageView(o.drawRectView), "nextFrame");
    o.playView = hidden(new PTPlayView(o.drawRectView), "playView");
    o.otherLay = named(new ImageView(o.drawRectView), "otherLay");
    // Created after otherLay and before safeFrameView, so the canvas paints over the other layer
    // and under the safe frame.
    o.drawView = named(new Quartz2DDrawView(std::move(preferences), o.drawRectView), "drawView");
    o.safeFrameView = hidden(new ImageView(o.drawRectView), "safeFrameView");
    // Mouse events pass through these image layers to what lies under them, so a press reaches
    // drawView even where the safe frame covers it.
    for (QWidget* passive : {static_cast<QWidget*>(o.backgroundImageView), static_cast<QWidget*>(o.backFrame),
                             static_cast<QWidget*>(o.nextFrame), static_cast<QWidget*>(o.otherLay),
                             static_cast<QWidget*>(o.safeFrameView)})
        passive->setAttribute(Qt::WA_TransparentForMouseEvents);
    o.safeFrameBtn = button(root, "safeFrameBtn");

    o.frameCopyBtn = button(root, "frameCopyBtn");
    o.frameNewBtn = button(root, "frameNewBtn");
    o.frameDeleteBtn = button(root, "frameDeleteBtn");
    o.frameClearBtn = button(root, "frameClearBtn");
    o.frameAddBtn = button(root, "frameAddBtn");

    o.eraseBtn = button(root, "eraseBtn");
    o.penBtn = button(root, "penBtn");
    o.brush1Btn = button(root, "brush1Btn");
    o.brush2Btn = button(root, "brush2Btn");
    o.brush3Btn = button(root, "brush3Btn");
    o.brush4Btn = button(root, "brush4Btn");
    o.brush5Btn = button(root, "brush5Btn");
    o.fillToolBtn = button(root, "fillToolBtn", true);
    o.slideBar = hidden(new ImageView(root), "slideBar");
    o.preView = hidden(new PTPreView(root), "preView");

    o.openBackgroundBtn = button(root, "openBackgroundBtn", true);
    o.openMiddleGroundBtn = button(root, "openMiddleGroundBtn", true);
    o.openForeGroundBtn = button(root, "openForeGroundBtn", true);
    o.middlegroundBtn = button(root, "middlegroundBtn", true);
    o.foregroundBtn = button(root, "foregroundBtn", true);
    o.backgroundBtn = button(root, "backgroundBtn", true);
    o.bgStateMark = hidden(new ImageView(root), "bgStateMark");
    o.fullBGStateMark = hidden(new ImageView(root), "fullBGStateMark");

    // outView ignores the mouse too, so a press on it reaches whatever lies below.
    o.outView = named(new QWidget(root), "outView");
    o.outView->setAttribute(Qt::WA_TransparentForMouseEvents);
    o.rollView = hidden(new RollView(root), "rollView");
    o.fullRollView = hidden(new RollView(root), "fullRollView");
    o.fullBorderView = hidden(new QWidget(root), "fullBorderView");
    o.zoomMaxBtn = button(root, "zoomMaxBtn");
    // The panel controllers are QObject children of owner, not widgets under root, so deleting the
    // root does not delete them.
    o.fullToolsVC = new DrawToolsViewController(owner);
    o.fullToolsVC->setColorSelectVC(new PTColorSelectedViewController(colours));
    // Awake before its owner listens, so where it starts reaches nobody: the editor hands it the brush.
    o.fullToolsVC->awakeFromNib();
    o.fullLayerVC = new LayerViewController(owner);
    o.fullFilesItem = hidden(new QWidget(root), "fullFilesItem");
    // Each full-screen button and title is a child of its item, so hiding or moving the item
    // carries them with it.
    o.fullFilesBtn = button(o.fullFilesItem, "fullFilesBtn");
    o.fullFilesTF = hidden(new VerticalLabel(o.fullFilesItem), "fullFilesTF");
    o.fullPicItem = hidden(new QWidget(root), "fullPicItem");
    o.fullPicBtn = button(o.fullPicItem, "fullPicBtn");
    o.fullNavigatorItem = hidden(new QWidget(root), "fullNavigatorItem");
    o.fullNavigatorBtn = button(o.fullNavigatorItem, "fullNavigatorBtn");
    o.fullNavigatorTF = hidden(new VerticalLabel(o.fullNavigatorItem), "fullNavigatorTF");
    return o;
}

// The seven buttons from firstFrameBtn to lastFrameBtn, without undo, redo or the display buttons.
QList<ImageButton*> ModelViewOutlets::transportButtons() const
{
    return {firstFrameBtn, stepBackward, reseveBtn, loopBtn, playBtn, stepForward, lastFrameBtn};
}

// eraseBtn, penBtn, the five brush buttons and fillToolBtn, the only checkable one among them.
QList<ImageButton*> ModelViewOutlets::toolButtons() const
{
    return {eraseBtn, penBtn, brush1Btn, brush2Btn, brush3Btn, brush4Btn, brush5Btn, fillToolBtn};
}
