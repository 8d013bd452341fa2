/*
 * Checks that a stroke drawn in a MainWindow survives a restart. Synthetic mouse events draw
 * across the middle of a new project's canvas, and the window, undo manager and model are then
 * destroyed. A fresh PTDataModel built on the same defaults file must reopen that project, give
 * the same layer path, and find the stroke's pixels in the stored layer image.
 */
#include "app/MainWindow.h"
#include "canvas/Quartz2DDrawView.h"
#include "editor/DesktopViewController.h"
#include "model/ImageData.h"
#include "model/PTDataModel.h"
#include "model/PTUndoManager.h"
#include "model/ProjectDataModel.h"
#include "platform/UserDefaults.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Press and move events hold the left button; a release reports no buttons held, and a move names
// no button of its own.
void mouse(QWidget* widget, QEvent::Type type, QPointF position)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, position, widget->mapToGlobal(position), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

TEST(MainWindowBindingTest, AStrokeIsInTheCurrentProjectAfterARestart)
{
    QTemporaryDir root;
    // The defaults file outlives the inner scope, so the reopened model reads what the first one
    // wrote.
    UserDefaults defaults(root.filePath(QStringLiteral("Defaults.plist")));
    QString layPath;
    {
        PTDataModel model(defaults);
        PTUndoManager undo(root.filePath(QStringLiteral("Undo")));
        model.createProject(QStringLiteral("Restarted"), std::nullopt);
        MainWindow window(model, undo);
        window.show();
        ASSERT_TRUE(waitUntil([&] { return window.drawView()->width() > 100; }));
        EXPECT_EQ(window.editor()->prjModel(), model.currentProjectDataModel()) << "bound at launch";
        // Recorded now so the reopened project can be checked to name the same layer file.
        layPath = model.currentProjectDataModel()->layFullPathAtPage(1, false, 2);

        Quartz2DDrawView* view = window.drawView();
        const QPointF from(view->width() * 0.2, view->height() * 0.5);
        const QPointF to(view->width() * 0.8, view->height() * 0.5);
        mouse(view, QEvent::MouseButtonPress, from);
        // Twenty equal steps carry the pointer from 20% to 80% of the width along the view's
        // middle row.
        for (int i = 1; i <= 20; ++i)
            mouse(view, QEvent::MouseMove, from + (to - from) * i / 20.0);
        mouse(view, QEvent::MouseButtonRelease, to);
        // The window closes at once: its editor waits for the store on the way out.
    }
    PTDataModel reopened(defaults);
    EXPECT_EQ(reopened.currentProjectName(), QStringLiteral("Restarted"));
    EXPECT_EQ(reopened.currentProjectDataModel()->layFullPathAtPage(1, false, 2), layPath);
    const QImage lay = ImageData::imageWithContentsOfFile(layPath);
    ASSERT_FALSE(lay.isNull());
    EXPECT_GT(qAlpha(lay.pixel(640, 480)), 200) << "the stroke across the middle of the page";
}

}  // namespace
