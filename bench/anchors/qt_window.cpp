// The floor of a start: the smallest Qt Widgets program that shows one titled window, started the way the
// program is (the X11 platform, the application's name), so a start benchmark can show what Qt itself takes
// on this machine beside what the program adds. It carries the program's title so the same watch finds it.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication::setApplicationName(QStringLiteral("Peltra"));
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Peltra"));
    window.resize(1024, 768);
    window.show();
    return QApplication::exec();
}
