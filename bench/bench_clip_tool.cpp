// The clip tool with a full-layer picture in the box: what one pointer event costs while the box is moved,
// scaled or turned (the controller's step and the box's repaint, rendered as the window system would
// paint it), and what a stamp of that picture onto the layer costs (the layer-sized stamp made by the
// tool and composited by the canvas, one edit). The anchor beside them is one plain full-layer
// composite, the least any stamp can cost.

#include "../tests/support/TestBrushMasks.h"
#include "canvas/DrawToolView.h"
#include "canvas/DrawToolViewController.h"
#include "canvas/DrawToolViewControllerDataSource.h"
#include "canvas/DrawToolViewControllerDelegate.h"
#include "canvas/LayerCanvas.h"
#include "canvas/LocalCanvasPreferences.h"

#include <QPainter>
#include <QRadialGradient>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr QSize kLayerSize = DrawToolViewController::kLayerSize;

QImage fullLayerPicture()
{
    QImage picture(kLayerSize, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QRadialGradient gradient(640, 480, 600);
    gradient.setColorAt(0, QColor(200, 40, 40, 255));
    gradient.setColorAt(1, QColor(40, 40, 200, 120));
    painter.fillRect(picture.rect(), gradient);
    return picture;
}

// A desk whose canvas fills 1280 x 960 points at the window's origin and composites stamps as the desk's
// canvas does.
class BenchDesk : public DrawToolViewControllerDataSource, public DrawToolViewControllerDelegate {
public:
    BenchDesk()
        : canvas(std::make_shared<LocalCanvasPreferences>(), TestBrushMasks::hardLoader)
    {
        canvas.setImage(fullLayerPicture());
    }
    QRectF drawToolViewControllerRequestDrawViewFrame(DrawToolViewController*) override { return {0, 0, 1280, 960}; }
    QImage drawToolViewControllerRequestOriginImage(DrawToolViewController*) override { return canvas.image(); }
    QRectF drawToolViewControllerRequestBaseFrame(DrawToolViewController*) override { return {0, 0, 300, 300}; }
    void drawToolViewControllerStamp(DrawToolViewController*, const QImage& image) override { canvas.pasteImage(image); }
    void drawToolViewControllerCut(DrawToolViewController*, const QImage& image) override
    {
        canvas.setImage(image, QRectF(QPointF(0, 0), QSizeF(kLayerSize)), true);
    }

    LayerCanvas canvas;
};

// A box holding a full-layer picture (by duplicating the whole layer), in a window of the desk's size.
struct BoxFixture {
    BoxFixture()
        : tool(std::make_shared<LocalCanvasPreferences>(), nullptr, &host, TestBrushMasks::hardLoader)
    {
        host.resize(1600, 1000);
        tool.setDataSource(&desk);
        tool.setDelegate(&desk);
        // The content area covers the whole canvas: the copy is the full 1280 x 960 layer.
        tool.setFrame({-35, -35, 1350, 1030});
        tool.updateMarkPoint();
        tool.dupContext();
        tool.view()->show();
        // Then a box of a typical on-screen size shows that picture.
        tool.setFrame({300, 150, 700, 560});
        tool.updateMarkPoint();
        screen = QImage(host.size(), QImage::Format_ARGB32_Premultiplied);
    }

    // What the window system does after the event: the box's area repainted.
    void repaint()
    {
        DrawToolView* view = tool.view();
        view->render(&screen, view->pos(), QRegion(), QWidget::DrawChildren);
    }

    QWidget host;
    BenchDesk desk;
    DrawToolViewController tool;
    QImage screen;
};

void BM_BoxMovePerPointerEvent(benchmark::State& state)
{
    BoxFixture f;
    f.tool.setFrameCenterRotation(double(state.range(0)));
    f.tool.beginMoveWithPoint({600, 400});
    int step = 0;
    for (auto _ : state) {
        f.tool.moveToPoint({600.0 + (step % 40), 400.0 + (step % 30)});
        f.repaint();
        ++step;
    }
    f.tool.endMoveWithPoint({600, 400});
    state.SetLabel(f.tool.picture().size() == kLayerSize ? "full-layer picture" : "wrong picture");
}

void BM_BoxScalePerPointerEvent(benchmark::State& state)
{
    BoxFixture f;
    const QPointF centre = f.tool.centerPoint();
    f.tool.beginScaleWithPoint(centre + QPointF(300, -250));
    int step = 0;
    for (auto _ : state) {
        // Back and forth, so that every event changes the size.
        f.tool.scaleWithPoint(centre + QPointF(200 + (step % 50) * 3, -150 - (step % 50) * 3));
        f.repaint();
        ++step;
    }
    f.tool.endScaleWithPoint({});
}

void BM_BoxRotatePerPointerEvent(benchmark::State& state)
{
    BoxFixture f;
    const QPointF centre = f.tool.centerPoint();
    f.tool.beginRotateWithPoint(f.tool.leftBottomPoint());
    int step = 0;
    for (auto _ : state) {
        const double angle = step * 0.05;
        f.tool.rotateWithPoint(centre + 200 * QPointF(std::cos(angle), std::sin(angle)));
        f.repaint();
        ++step;
    }
    f.tool.endRotateWithPoint({});
}

void BM_StampFullLayerPicture(benchmark::State& state)
{
    BoxFixture f;
    f.tool.setFrame({-35, -35, 1350, 1030});
    f.tool.updateMarkPoint();
    f.tool.setFrameCenterRotation(double(state.range(0)));
    for (auto _ : state)
        f.tool.stampWithMask();
}

// The anchor: one full-layer picture composited over a full layer.
void BM_AnchorFullLayerComposite(benchmark::State& state)
{
    const QImage picture = fullLayerPicture();
    QImage layer = fullLayerPicture();
    for (auto _ : state) {
        QPainter painter(&layer);
        painter.drawImage(0, 0, picture);
    }
}

}  // namespace

BENCHMARK(BM_BoxMovePerPointerEvent)->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxScalePerPointerEvent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxRotatePerPointerEvent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StampFullLayerPicture)->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnchorFullLayerComposite)->Unit(benchmark::kMillisecond);
