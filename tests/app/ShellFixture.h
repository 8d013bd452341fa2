#pragma once

// The shell as the program starts it, on a private model, undo history and hand-over socket, with functions
// that make project files and find the alert on screen.

#include "app/AppActionDelegate.h"
#include "app/DocumentOpenRouter.h"
#include "app/PTMainWindow.h"
#include "canvas/Quartz2DDrawView.h"
#include "editor/DesktopViewController.h"
#include "model/PTDataModel.h"
#include "model/PTUndoManager.h"
#include "model/ProjectDataModel.h"
#include "panels/LXButton.h"
#include "panels/PTMenuUpdate.h"
#include "platform/NotificationCenter.h"
#include "platform/QuitBudget.h"
#include "platform/UserDefaults.h"
#include "support/NoticeSpy.h"
#include "support/WaitUntil.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

class ShellFixture : public testing::Test {
protected:
    ShellFixture()
        : defaults(root.filePath(QStringLiteral("Defaults.plist")))
        , model(defaults)
        , undo(root.filePath(QStringLiteral("Undo")))
        , router(root.filePath(QStringLiteral("peltra.socket")))
    {
        // The built-in libraries are in place before the test begins, as they soon are after a launch.
        model.waitForLibraries();
        model.createProject(uniqueName(QStringLiteral("Desk")), std::nullopt);
    }

    ~ShellFixture() override
    {
        delegate.reset();
        QuitBudget::reset();
    }

    // A start: no way out is under way (a test may quit and start again).
    void launch()
    {
        QuitBudget::reset();
        delegate = std::make_unique<AppActionDelegate>(model, undo, &router);
        delegate->applicationDidFinishLaunching();
    }

    DesktopViewController* editor() const { return delegate->deskViewController(); }
    EditorSession& session() const { return editor()->session(); }

    // A name no other project of the run has: a test may make several projects, and files named after them.
    static QString uniqueName(const QString& stem)
    {
        static int counter = 0;
        return QStringLiteral("%1%2").arg(stem).arg(++counter);
    }

    // A project file in `folder` (the test root when empty) for a project no longer in the list or on disk.
    QString projectFile(const QString& name, const QString& folder = QString())
    {
        const QString path = (folder.isEmpty() ? root.path() : folder) + QStringLiteral("/%1.pt").arg(name);
        const qint64 current = model.documentCurrentIndex();
        model.createProject(name, std::nullopt);
        QString error;
        EXPECT_TRUE(model.saveToPtFileWithURL(QUrl::fromLocalFile(path), &error)) << error.toStdString();
        model.removeProject(name);
        model.setDocumentCurrentIndex(current);
        return path;
    }

    // A stroke across the middle of the canvas, as the mouse draws it.
    static void stroke(Quartz2DDrawView* view)
    {
        const auto send = [view](QEvent::Type type, QPointF at) {
            const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, at, view->mapToGlobal(at), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(view, &event);
        };
        const QPointF from(view->width() * 0.2, view->height() * 0.5);
        const QPointF to(view->width() * 0.8, view->height() * 0.5);
        send(QEvent::MouseButtonPress, from);
        for (int i = 1; i <= 20; ++i)
            send(QEvent::MouseMove, from + (to - from) * i / 20.0);
        send(QEvent::MouseButtonRelease, to);
    }

    // The next file panel that runs is answered with `path` (the folder and the name typed) and accepted;
    // the files the panel proposed first go into `proposed` when given. The watch ends with its answer, or
    // when the caller deletes it.
    static QTimer* answerNextFileDialog(const QString& path, QStringList* proposed = nullptr)
    {
        auto* poll = new QTimer(qApp);
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, path, proposed] {
            // Looked for among the windows, not as the active modal one: an alert that comes meanwhile (a
            // store that failed on its worker) stands over the dialog, which still waits for its answer.
            QFileDialog* dialog = nullptr;
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (auto* shown = qobject_cast<QFileDialog*>(window); shown && shown->isVisible())
                    dialog = shown;
            }
            if (!dialog)
                return;
            poll->stop();
            poll->deleteLater();
            if (proposed)
                *proposed = dialog->selectedFiles();
            // The user already agreed to replace the file.
            dialog->setOption(QFileDialog::DontConfirmOverwrite);
            dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        poll->start();
        return poll;
    }

    // The button of the alert on screen that names `fragment`; null when none shows. An alert is a window of
    // its own, also where it belongs to another window.
    static LXButton* alertButtonNaming(const QString& fragment)
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            for (const QLabel* label : window->findChildren<QLabel*>()) {
                if (label->window() != window || !label->text().contains(fragment))
                    continue;
                for (LXButton* button : window->findChildren<LXButton*>()) {
                    if (button->window() == window && button->isVisible())
                        return button;
                }
            }
        }
        return nullptr;
    }

    // The person types Ctrl+Q, the desktop's key for Quit (which the test platform binds to nothing), into the
    // editor's window; returns once the program's loop has ended (a failure, not a hang, when it never does).
    void quitByKeys()
    {
        QAction* quit = PTMenuUpdate::menuItemWithTag(MenuTagApp, 0);
        ASSERT_NE(quit, nullptr);
        if (quit->shortcut().isEmpty())
            quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
        QWidget* window = delegate->mainWindow();
        window->activateWindow();
        ASSERT_TRUE(waitUntil([window] { return QGuiApplication::focusWindow() == window->windowHandle(); }));
        QTimer::singleShot(0, window, [window] { QTest::keyClick(window->windowHandle(), Qt::Key_Q, Qt::ControlModifier); });
        QTimer failed;
        failed.setSingleShot(true);
        QObject::connect(&failed, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        failed.start(60000);
        EXPECT_EQ(QApplication::exec(), 0) << "Ctrl+Q ended the program's loop";
    }

    // Closes that alert with its button; false when none shows.
    static bool closeAlertNaming(const QString& fragment)
    {
        LXButton* button = alertButtonNaming(fragment);
        if (button)
            Q_EMIT button->tapped(button);
        return button != nullptr;
    }

    QTemporaryDir root;
    UserDefaults defaults;
    PTDataModel model;
    PTUndoManager undo;
    DocumentOpenRouter router;
    std::unique_ptr<AppActionDelegate> delegate;
};
