#pragma once

// The shell as the program starts it, on a private model, undo history and hand-over socket, with functions
// that make project files and find the alert on screen.

#include "app/AppActionDelegate.h"
#include "app/DocumentOpenRouter.h"
#include "app/PTMainWindow.h"
#include "editor/DesktopViewController.h"
#include "model/PTDataModel.h"
#include "model/PTUndoManager.h"
#include "model/ProjectDataModel.h"
#include "panels/LXButton.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "support/NoticeSpy.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>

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
        model.createProject(uniqueName(QStringLiteral("Desk")), std::nullopt);
    }

    ~ShellFixture() override { delegate.reset(); }

    void launch()
    {
        delegate = std::make_unique<AppActionDelegate>(model, undo, &router);
        delegate->applicationDidFinishLaunching();
    }

    DesktopViewController* editor() const { return delegate->deskViewController(); }
    EditorSession& session() const { return editor()->session(); }

    // Project names are unique over the whole test run: every model shares one project folder.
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

    // The button of the alert on screen that names `fragment`; null when none shows.
    static LXButton* alertButtonNaming(const QString& fragment)
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            for (const QLabel* label : window->findChildren<QLabel*>()) {
                if (!label->text().contains(fragment))
                    continue;
                for (LXButton* button : window->findChildren<LXButton*>()) {
                    if (button->isVisible())
                        return button;
                }
            }
        }
        return nullptr;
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
