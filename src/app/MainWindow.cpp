#include "app/MainWindow.h"

#include "app/DeskBackdrop.h"
#include "canvas/CanvasToolStrip.h"
#include "canvas/ModelCanvasPreferences.h"
#include "canvas/Quartz2DDrawView.h"
#include "editor/DesktopViewController.h"
#include "model/PTDataModel.h"
#include "model/PTUndoManager.h"

#include <QAction>
#include <QApplication>
#include <QScreen>

#include <algorithm>

namespace {

constexpr QSize kDefaultSize(1280, 860);
constexpr QSize kMinimumSize(960, 640);
constexpr int kStripGap = 18;  // wood between the window's edge, the tool strips and the paper

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : MainWindow(PTDataModel::sharedModel(), PTUndoManager::sharedManager(), parent)
{
}

MainWindow::MainWindow(PTDataModel& model, PTUndoManager& undoManager, QWidget* parent)
    : QMainWindow(parent)
    , m_preferences(std::make_shared<ModelCanvasPreferences>(model))
{
    setWindowTitle(QStringLiteral("Peltra"));
    m_desk = new DeskBackdrop(this);
    setCentralWidget(m_desk);
    // The editor's view lies over the whole desk; it is transparent, so the wood and the paper show through.
    m_editor = std::make_unique<DesktopViewController>(model, undoManager);
    m_editor->view()->setParent(m_desk);
    drawView()->setBrushSize(CanvasToolStrip::kStartSize);
    m_toolStrip = new CanvasToolStrip(drawView(), m_preferences, m_desk);
    m_toolStrip->resize(m_toolStrip->sizeHint());
    connect(m_desk, &DeskBackdrop::sheetRectChanged, this, &MainWindow::layOutDesk);
    m_desk->setReservedMargins(QMargins(m_toolStrip->width() + kStripGap, 0,
                                        DesktopViewController::kStripWidth + 2 * kStripGap, 0));

    setMinimumSize(kMinimumSize);
    resize(kDefaultSize);
    // On a small screen the window starts smaller, at most nine tenths of the screen, and centred on it.
    if (const QScreen* display = screen()) {
        const QRect available = display->availableGeometry();
        resize(kDefaultSize.boundedTo(available.size() * 0.9).expandedTo(kMinimumSize));
        move(available.center() - rect().center());
    }
    // Until the shell's menus come, quitting has its usual key; quitting stores the change still pending.
    auto* quit = new QAction(tr("Quit"), this);
    quit->setShortcut(QKeySequence::Quit);
    connect(quit, &QAction::triggered, qApp, &QApplication::quit, Qt::QueuedConnection);
    addAction(quit);
    // The current project becomes the editor's, with a fresh history.
    m_editor->currentDataModelUpdataNotification();
}

MainWindow::~MainWindow()
{
    m_editor.reset();
}

Quartz2DDrawView* MainWindow::drawView() const
{
    return m_editor->outlets().drawView;
}

void MainWindow::layOutDesk(const QRect& sheet)
{
    m_editor->view()->setGeometry(m_desk->rect());
    m_editor->layOutDesk(sheet);
    // The strip lies level with the top of the paper, halfway between the window's edge and the paper.
    const int stripX = std::max(0, (sheet.left() - m_toolStrip->width()) / 2);
    const int stripY = std::clamp(sheet.top(), 0, std::max(0, m_desk->height() - m_toolStrip->height()));
    m_toolStrip->move(stripX, stripY);
    m_toolStrip->raise();
}
