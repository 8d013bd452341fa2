#include "app/MainWindow.h"

#include "app/DeskBackdrop.h"
#include "canvas/CanvasToolStrip.h"
#include "canvas/LocalCanvasPreferences.h"
#include "canvas/Quartz2DDrawView.h"
#include "editor/ZoomLimits.h"

#include <QScreen>

#include <algorithm>

namespace {

constexpr QSize kDefaultSize(1280, 860);
constexpr QSize kMinimumSize(960, 640);
constexpr int kStripGap = 18;  // wood between the window's edge, the tool strip and the paper

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , m_preferences(std::make_shared<LocalCanvasPreferences>())
{
    setWindowTitle(QStringLiteral("Peltra"));
    m_desk = new DeskBackdrop(this);
    setCentralWidget(m_desk);
    // The viewport clips the canvas when it is zoomed in; both are transparent, so the paper shows through.
    m_viewport = new QWidget(m_desk);
    m_drawView = new Quartz2DDrawView(m_preferences, m_viewport);
    m_drawView->setDelegate(this);
    m_toolStrip = new CanvasToolStrip(m_drawView, m_preferences, m_desk);
    m_toolStrip->resize(m_toolStrip->sizeHint());
    connect(m_desk, &DeskBackdrop::sheetRectChanged, this, &MainWindow::layOutDesk);
    m_desk->setReservedMargins(QMargins(m_toolStrip->width() + kStripGap, 0, 0, 0));

    setMinimumSize(kMinimumSize);
    resize(kDefaultSize);
    // On a small screen the window starts smaller, at most nine tenths of the screen, and centred on it.
    if (const QScreen* display = screen()) {
        const QRect available = display->availableGeometry();
        resize(kDefaultSize.boundedTo(available.size() * 0.9).expandedTo(kMinimumSize));
        move(available.center() - rect().center());
    }
}

MainWindow::~MainWindow()
{
    m_drawView->setDelegate(nullptr);
}

void MainWindow::layOutDesk(const QRect& sheet)
{
    // The strip lies level with the top of the paper, halfway between the window's edge and the paper.
    const int stripX = std::max(0, (sheet.left() - m_toolStrip->width()) / 2);
    const int stripY = std::clamp(sheet.top(), 0, std::max(0, m_desk->height() - m_toolStrip->height()));
    m_toolStrip->move(stripX, stripY);
    m_viewport->setGeometry(sheet);
    m_drawView->setFrame(QRectF(QPointF(0, 0), QSizeF(sheet.size())));
}

QSizeF MainWindow::zoomViewShouldMove(QWidget*, QSizeF delta)
{
    return ZoomLimits::allowedMove(delta, m_drawView->frame(), m_viewport->size());
}

void MainWindow::zoomViewDidMove(QWidget*, QSizeF delta)
{
    m_drawView->setFrameOrigin(m_drawView->frame().topLeft() + QPointF(delta.width(), delta.height()));
}

double MainWindow::zoomViewShouldZoom(QWidget*, double step)
{
    return ZoomLimits::allowedZoom(step, m_drawView->frame(), m_viewport->size());
}

void MainWindow::zoomViewDidZoom(QWidget*, const QRectF& frame)
{
    m_drawView->setFrame(ZoomLimits::coveringFrame(frame, m_viewport->size()));
}

bool MainWindow::drawViewShouldSetFrameTo(const QRectF&)
{
    return true;
}

// The sheet stays where the desk lays it out, whatever the canvas's frame; and nothing stores the layer until
// the editor binds the canvas to a project.
void MainWindow::drawViewDidSetFrameTo(const QRectF&) {}

void MainWindow::drawViewDidSetFrameOrigin(QPointF) {}

void MainWindow::drawViewFinishChanging(const FinishedChange&) {}
