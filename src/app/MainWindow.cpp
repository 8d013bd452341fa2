#include "app/MainWindow.h"

#include "app/DeskBackdrop.h"

#include <QScreen>

namespace {

constexpr QSize kDefaultSize(1280, 860);
constexpr QSize kMinimumSize(960, 640);

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Peltra"));
    setCentralWidget(new DeskBackdrop(this));
    setMinimumSize(kMinimumSize);
    resize(kDefaultSize);
    // On a small screen the window starts smaller, at most nine tenths of the screen, and centred on it.
    if (const QScreen* display = screen()) {
        const QRect available = display->availableGeometry();
        resize(kDefaultSize.boundedTo(available.size() * 0.9).expandedTo(kMinimumSize));
        move(available.center() - rect().center());
    }
}
