#pragma once

// The running shell driven as a person drives it: keys typed into the window that has the keyboard and
// clicks made on a window at a widget's place, so that every event filter of the application (the desk's
// keys, the canvas's space hold, the panels' own watches) and every side window is in the way, as it is for
// a person.

#include "ShellFixture.h"

#include "editor/ModelViewOutlets.h"
#include "platform/NotificationNames.h"
#include "support/NoticeSpy.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <optional>

class DeskFixture : public ShellFixture {
protected:
    // Launches and gives the main window the keyboard, as the window manager does for a new window; returns
    // once the first project is open (the desk takes no input while a project opens) and the launch has
    // tucked the side windows away, which it does a second after launch whatever the person opened meanwhile.
    void launchDesk()
    {
        const NoticeSpy tucked(kUpdateFileManagerMenuNotification);
        launch();
        ASSERT_TRUE(waitUntil([this] { return !editor()->isShowingOpeningPage() && delegate->mainWindow()->isEnabled(); }));
        ASSERT_TRUE(waitUntil([&tucked] { return !tucked.notices.isEmpty(); }));
        ASSERT_TRUE(activate(delegate->mainWindow()));
    }

    // The window manager makes `window` active and gives it the keyboard, as it does for a click on it.
    static bool activate(QWidget* window)
    {
        window->activateWindow();
        return waitUntil([window] { return hasKeyboard(window); });
    }

    // Keys typed now go to `window`: its own platform window has the keyboard, or a native window inside it
    // (the test platform hands the keyboard to every window it shows, native children included).
    static bool hasKeyboard(const QWidget* window)
    {
        return QGuiApplication::focusWindow() && QApplication::activeWindow() == window;
    }

    // A key typed on the keyboard: it goes to the window that has the keyboard.
    static void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWindow* focus = QGuiApplication::focusWindow();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
    }
    static void type(char letter, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWindow* focus = QGuiApplication::focusWindow();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, letter, modifiers);
    }

    // A click on `widget` at `at` (its middle by default), made on the window it lies in.
    static void click(QWidget* widget, std::optional<QPoint> at = std::nullopt,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* window = widget->window();
        const QPoint point = widget->mapTo(window, at.value_or(widget->rect().center()));
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, modifiers, point);
    }

    // A drag with the left button across `widget`, on its window, from `from` to `to` in its coordinates as
    // they are when the drag starts: the pointer moves over the window, whatever the drag moves under it.
    static void drag(QWidget* widget, QPoint from, QPoint to, int steps = 10)
    {
        QWindow* window = widget->window()->windowHandle();
        const QPoint start = widget->mapTo(widget->window(), from);
        const QPoint way = to - from;
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(window, start + way * i / steps);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start + way);
    }

    const ModelViewOutlets& outlets() const { return editor()->outlets(); }

    // The shown windows that hold a widget of type T of their own (alerts hold LXButtons, the chooser a
    // DeleteAlertView); a window that belongs to another is not counted with it.
    template <typename T>
    static QList<QWidget*> shownWindowsHolding()
    {
        QList<QWidget*> found;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            for (T* part : window->findChildren<T*>()) {
                if (part->isVisible() && part->window() == window) {
                    found.append(window);
                    break;
                }
            }
        }
        return found;
    }

    // Every page's lays, in page order: what tells one page from another.
    static QStringList pageLays(const ProjectDataModel& project)
    {
        QStringList lays;
        for (const PageInfo& page : project.imagesArray())
            lays << page.laysArray.join(QLatin1Char('+'));
        return lays;
    }

    // Whether anything is drawn on the layer being edited.
    bool canvasDrawn() const
    {
        const QImage image = outlets().drawView->canvas().layer().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(line[x]) != 0)
                    return true;
            }
        }
        return false;
    }

    // A stroke across the middle of the canvas, drawn with the pen (the tool is remembered across launches)
    // and the mouse on the main window.
    void drawAcrossCanvas()
    {
        type('1');
        QWidget* canvas = outlets().drawView;
        drag(canvas, QPoint(canvas->width() / 5, canvas->height() / 2), QPoint(canvas->width() * 4 / 5, canvas->height() / 2));
    }
};
