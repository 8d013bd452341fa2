#pragma once

#include "canvas/DrawToolViewControllerDataSource.h"
#include "canvas/DrawToolViewControllerDelegate.h"

#include <QObject>

#include <memory>

class CanvasPreferences;
class CustomPhotoGalleryDataModel;
class DrawToolViewController;
class ImageButton;
class Quartz2DDrawView;
class QWidget;
class StampLibrary;

// The desk's side of the clip tool: the draw-tool button that opens it, the open tool, and the answers to
// its data source and delegate. The box lies in the desk's view, whose bottom-left corner is the origin of
// the tool's coordinates; stamps and cuts reach the layer through the canvas, so each is one edit, saved
// and undone like a stroke. Main thread only.
class DrawToolHost : public QObject, public DrawToolViewControllerDataSource, public DrawToolViewControllerDelegate {
    Q_OBJECT

public:
    // `paper` is where the canvas shows on the desk; the tool opens on it.
    DrawToolHost(QWidget* deskView, QWidget* paper, Quartz2DDrawView* drawView,
                 std::shared_ptr<CanvasPreferences> preferences,
                 StampLibrary* stamps, CustomPhotoGalleryDataModel* gallery, ImageButton* drawToolButton,
                 QObject* parent = nullptr);
    ~DrawToolHost() override;

    ImageButton* drawToolButton() const { return m_drawToolButton; }
    DrawToolViewController* drawTool() const { return m_drawTool.get(); }
    // The button's action: opens a tool centred in the desk, moved onto the paper where it would stand off
    // it, when none is open.
    void drawToolButtonPressed();
    // The button at alpha 1 when enabled, 0.5 when not; reported as toolOpenChanged(!enabled).
    void enableDrawToolButton(bool enabled);
    // Closes the open tool at once (nothing when none is open).
    void closeTool();
    // The open tool's canvas follows the desk's brush size and opacity.
    void setSize(float size);
    void setOpacity(float opacity);
    void setFullScreen(bool fullScreen) { m_fullScreen = fullScreen; }

    // Data source.
    QRectF drawToolViewControllerRequestDrawViewFrame(DrawToolViewController* tool) override;
    QImage drawToolViewControllerRequestOriginImage(DrawToolViewController* tool) override;
    QRectF drawToolViewControllerRequestBaseFrame(DrawToolViewController* tool) override;
    // The canvas's turn taken back, in the desk's y-up numbers.
    QTransform drawToolViewControllerRequestCanvasTurnBack(DrawToolViewController* tool) override;
    std::optional<QColor> drawToolViewControllerRequestSelectColor(DrawToolViewController* tool) override;
    std::optional<float> drawToolViewControllerRequestSelectAlpha(DrawToolViewController* tool) override;

    // Delegate.
    void drawToolViewControllerStamp(DrawToolViewController* tool, const QImage& image) override;
    void drawToolViewControllerCut(DrawToolViewController* tool, const QImage& image) override;
    std::optional<QRectF> drawToolViewControllerShouldMoveFromRect(DrawToolViewController* tool, const QRectF& from,
                                                                   const QRectF& to) override;
    std::optional<QPointF> drawToolViewControllerShouldClose(DrawToolViewController* tool) override;
    void drawToolViewControllerDidClose(DrawToolViewController* tool) override;
    std::optional<float> drawToolViewControllerRequestBrushSizeForRubbing(DrawToolViewController* tool) override;
    std::optional<float> drawToolViewControllerRequestBrushAlphaForRubbing(DrawToolViewController* tool) override;
    void drawToolViewControllerDidFail(DrawToolViewController* tool, const QString& message) override;

Q_SIGNALS:
    // A tool opened (true) or the open one closed (false).
    void toolOpenChanged(bool open);

private:
    QWidget* m_deskView;
    QWidget* m_paper;
    Quartz2DDrawView* m_drawView;
    std::shared_ptr<CanvasPreferences> m_preferences;
    StampLibrary* m_stamps;
    CustomPhotoGalleryDataModel* m_gallery;
    ImageButton* m_drawToolButton;
    std::unique_ptr<DrawToolViewController> m_drawTool;
    bool m_fullScreen = false;
};
