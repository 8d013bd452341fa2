#pragma once

#include "canvas/ArbitraryPathClipView.h"
#include "canvas/DrawToolState.h"
#include "canvas/DrawToolView.h"
#include "canvas/LayerCanvas.h"
#include "platform/Resources.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QPointF>
#include <QRectF>
#include <QSize>

#include <array>
#include <functional>
#include <memory>

class CanvasPreferences;
class CustomPhotoGalleryDataModel;
class DrawToolViewControllerDataSource;
class DrawToolViewControllerDelegate;
class QVariantAnimation;

// The clip tool: a box over the canvas that copies or cuts a rectangular or lasso-shaped part of the
// layer, takes a picture or a stamp, is moved, scaled and turned, and stamps what it holds back onto the
// layer, whole or where the user rubs it in. The box never touches the layer: it reads the canvas's frame
// and layer from its data source and hands finished layer-sized images to its delegate, whose canvas
// makes each one edit.
//
// Points are window content coordinates (y-up from the bottom-left of the view that holds the box); the
// box's frame is kept unrotated with its rotation about its centre beside it (ClipBoxGeometry). The box is
// painted through that transform and every pointer position is mapped back through its inverse, for the
// controls, the handles, the lasso and the tool's own canvas alike. Main thread only.
class DrawToolViewController : public QObject {
    Q_OBJECT

public:
    // The box's controls; each is shown, enabled and faded by the state.
    enum Control { DupControl, CutControl, AlbumControl, ShapeControl, LassoControl, StampControl, ClearControl,
                   RubbingControl, CloseControl, ControlCount };
    struct ControlLook {
        bool shown = false;
        bool enabled = false;
        qreal opacity = 1;
        // The mode the control switches is on (the control's second image).
        bool active = false;
        bool operator==(const ControlLook&) const = default;
    };
    static constexpr QSize kLayerSize{1280, 960};
    // The time between the end of a rubbing stroke and its stamp.
    static constexpr int kRubbingDelayMs = 200;

    // The box is made hidden inside `host`, whose lower-left corner is the origin of the window content
    // coordinates. The gallery (may be null) receives every picture the box takes. The tool's canvas looks
    // its brush masks up through `maskLoader`.
    DrawToolViewController(std::shared_ptr<CanvasPreferences> preferences, CustomPhotoGalleryDataModel* gallery,
                           QWidget* host, BrushEngine::MaskLoader maskLoader = Resources::image);
    ~DrawToolViewController() override;

    DrawToolView* view() const { return m_view; }
    // Not owned; the owner clears them before it goes away.
    void setDataSource(DrawToolViewControllerDataSource* dataSource) { m_dataSource = dataSource; }
    void setDelegate(DrawToolViewControllerDelegate* delegate) { m_delegate = delegate; }
    DrawToolViewControllerDelegate* delegate() const { return m_delegate; }

    // States.
    bool setDrawToolState(DrawToolState state);
    DrawToolState state() const { return m_state; }
    bool isLassoState() const { return m_state == DrawToolStateLasso; }
    bool isRubbingState() const { return m_state == DrawToolStateRubbing; }
    ControlLook control(Control control) const { return m_controls[control]; }
    bool moveViewShown() const { return m_moveViewShown; }
    bool drawViewShown() const { return m_drawViewShown; }
    bool stampContentShown() const { return m_stampContentShown; }
    bool clipViewShown() const { return m_clipViewShown; }
    qreal pictureOpacity() const { return m_pictureOpacity; }

    // Geometry.
    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF& frame);
    qreal frameCenterRotation() const { return m_rotation; }
    void setFrameCenterRotation(qreal degrees);
    void updateMarkPoint();
    void resetFrame();
    QPointF centerPoint() const { return m_centerPoint; }
    QPointF leftBottomPoint() const { return m_leftBottomPoint; }
    // Box coordinates: the controls, the handles and the content area.
    QRectF controlFrame(Control control) const;
    QRectF rotateHandleFrame() const;
    QRectF scaleHandleFrame() const;
    QRectF contentRect() const;

    // Gestures.
    bool isRotateWithPoint(QPointF point) const;
    bool isScaleWithPoint(QPointF point) const;
    bool started() const { return !m_originPoint.isNull(); }
    bool isRotated() const { return m_isRotate; }
    bool isScale() const { return m_isScale; }
    void beginRotateWithPoint(QPointF point);
    void rotateWithPoint(QPointF point);
    void endRotateWithPoint(QPointF point);
    void beginScaleWithPoint(QPointF point);
    void scaleWithPoint(QPointF point);
    void endScaleWithPoint(QPointF point);
    void beginMoveWithPoint(QPointF point);
    void moveToPoint(QPointF point);
    void endMoveWithPoint(QPointF point);

    // Pointer events.
    void mouseDown(QPointF point);
    void mouseDragged(QPointF point);
    void mouseUp(QPointF point);
    void mouseMoved(QPointF point);
    // The press was taken before its release (an alert showed): the box's move, scale or turn, a lasso and
    // rubbing end as their release at `point` would; a control, which acts only on its release, does nothing.
    void pressTaken(QPointF point);

    // The controls' actions.
    void pressControl(Control control);
    void dupContext();
    void cutContext();
    void album();
    void stampWithMask(const QImage& mask = {});
    void clear();
    void changeLasso();
    void changeRubbing();
    void selectShape();

    // The stamp area, shown over the box in the stamps state; the box's view takes it as a child.
    void setStampContentView(QWidget* view);
    QWidget* stampContentView() const { return m_stampContentView; }
    // Box coordinates of the stamp area.
    QRectF stampContentRect() const;
    // A picture chosen in the stamp area goes into the box; a "Shapes" stamp (`tint`) becomes its coverage
    // in the brush colour and opacity.
    void customPhotosPickerViewControllerDidSelectedImage(const QImage& image, bool tint);

    // The picture the box holds (null when it holds none).
    QImage picture() const { return m_picture; }
    bool holdsPicture() const { return !m_picture.isNull(); }
    ArbitraryPathClipView& clipView() { return m_clipView; }
    // The tool's own canvas: rubbing strokes, stretched over the content area.
    LayerCanvas& drawView() { return m_drawView; }
    // Stamps through the canvas's stroke in rubbing mode, then wipes the canvas.
    void drawViewTouchesEnd();
    void clipViewDidFinishedPath();

    // Where the picture import looks for a file: answers a path, or nothing when the user cancels.
    void setPictureChooser(std::function<QString()> chooser) { m_pictureChooser = std::move(chooser); }
    // In full-screen layout the closing box fades in place instead of shrinking.
    void setFullScreen(bool fullScreen) { m_fullScreen = fullScreen; }
    // Fades the box out and removes it; the delegate hears of it when it is gone.
    bool hiddenTool();
    bool isClosing() const { return m_closing != nullptr; }
    // How far the closing has gone, 0 to 1.
    qreal closingProgress() const;
    QPointF closingTarget() const { return m_closingTarget; }
    bool closingShrinks() const { return !m_fullScreen; }

Q_SIGNALS:
    // The box's look or geometry changed.
    void changed();
    // The stamp area has opened: its list is to be built anew.
    void stampsRequested();

private:
    QRectF requestDrawViewFrame();
    // The lasso view takes the content area's size.
    void resizeClipView();
    QTransform pictureToLayer(QSize pictureSize) const;
    // The lasso outline in layer pixels, or the content area's outline.
    QPolygonF layerRegion(QSize pictureSize) const;
    // Takes the picture into the box as duplicate, cut and import do; the picture library gains it unless
    // the tool stays in lasso mode.
    void takePicture(const QImage& picture, bool cutOutAlongLasso);
    void addToGallery();
    QPointF contentPoint(QPointF windowPoint) const;
    QPointF canvasPoint(QPointF windowPoint) const;
    std::optional<Control> controlAt(QPointF windowPoint) const;
    bool inContent(QPointF windowPoint) const;
    void applyBrush(std::optional<float> size, std::optional<float> alpha, std::optional<QColor> color,
                    const QColor& defaultColor);
    void finishClosing();

    std::shared_ptr<CanvasPreferences> m_preferences;
    CustomPhotoGalleryDataModel* m_gallery = nullptr;
    DrawToolViewControllerDataSource* m_dataSource = nullptr;
    DrawToolViewControllerDelegate* m_delegate = nullptr;
    QPointer<DrawToolView> m_view;
    QPointer<QWidget> m_stampContentView;
    ArbitraryPathClipView m_clipView;
    LayerCanvas m_drawView;
    std::function<QString()> m_pictureChooser;

    DrawToolState m_state = DrawToolStateEmpty;
    std::array<ControlLook, ControlCount> m_controls{};
    bool m_moveViewShown = false;
    bool m_drawViewShown = false;
    bool m_stampContentShown = false;
    bool m_clipViewShown = false;
    qreal m_pictureOpacity = 1;

    QImage m_picture;
    QRectF m_frame;
    qreal m_rotation = 0;
    QPointF m_originPoint;
    QPointF m_centerPoint;
    QPointF m_leftBottomPoint;
    bool m_isRotate = false;
    bool m_isScale = false;
    std::optional<Control> m_pressedControl;

    QVariantAnimation* m_closing = nullptr;
    QPointF m_closingTarget;
    bool m_fullScreen = false;
};
