#pragma once

// A private application-wide model, undo history and project for the editor tests, and the desk
// controller bound to them as the application binds it.

#include "canvas/Quartz2DDrawView.h"
#include "editor/DesktopViewController.h"
#include "model/ImageData.h"
#include "model/MyTools.h"
#include "model/PTDataModel.h"
#include "model/PTUndoManager.h"
#include "model/ProjectDataModel.h"
#include "panels/LXButton.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "support/NoticeSpy.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class EditorFixture : public testing::Test {
protected:
    EditorFixture()
        : defaults(root.filePath(QStringLiteral("Defaults.plist")))
        , model(defaults)
        , undo(root.filePath(QStringLiteral("Undo")))
    {
        // The built-in libraries are in place before the test begins, as they soon are after a launch.
        model.waitForLibraries();
        static int counter = 0;
        projectName = QStringLiteral("Editor%1").arg(++counter);
        model.createProject(projectName, std::nullopt);
        project = model.currentProjectDataModel();
    }

    ~EditorFixture() override { editor.reset(); }

    void SetUp() override { ASSERT_NE(project, nullptr); }

    // Adds pages until the project has `count`.
    void growTo(qint64 count)
    {
        while (project->imageCount() < count)
            project->createImageAtPage(project->imageCount() + 1);
    }

    // Makes page `page` a key frame that lasts `repeat` pages: its duplicates are inserted after it.
    void repeatPage(int page, int repeat)
    {
        QList<PageInfo> pages = project->imagesArray();
        pages[page - 1].repeatNumber = repeat;
        for (int i = 1; i < repeat; ++i) {
            PageInfo duplicate = pages[page - 1];
            duplicate.frameInfo = PageInfo::kDuplicate;
            duplicate.repeatNumber.reset();
            pages.insert(page, duplicate);
        }
        project->setImagesArray(pages);
    }

    // Binds the current project the way the application does at launch.
    void bind()
    {
        editor = std::make_unique<DesktopViewController>(model, undo);
        editor->view()->resize(1280, 750);
        editor->layOutDesk(QRect(100, 100, 800, 600));
        editor->currentDataModelUpdataNotification();
    }

    Quartz2DDrawView* canvas() const { return editor->outlets().drawView; }

    // A finished change: a filled rectangle pasted over the canvas, which ends the change as an edit.
    static QImage patch(const QColor& color, const QRect& rect)
    {
        QImage image = MyTools::createContext(QSizeF(gDrawingSize));
        QPainter(&image).fillRect(rect, color);
        return image;
    }
    void stroke(const QColor& color, const QRect& rect = QRect(100, 100, 200, 200))
    {
        canvas()->pasteImage(patch(color, rect));
    }

    // Taps the button of that title on the alert on screen; false when no alert offers it.
    static bool tapAlertButton(const QString& title)
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            for (LXButton* button : window->findChildren<LXButton*>()) {
                if (button->isVisible() && button->title() == title) {
                    Q_EMIT button->tapped(button);
                    return true;
                }
            }
        }
        return false;
    }

    // A left-button press, drag or release at a point of the widget, as the window system delivers it.
    static void sendMouse(QWidget* widget, QEvent::Type type, QPointF at)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }

    static QImage read(const QString& path) { return ImageData::imageWithContentsOfFile(path); }
    static QRgb pixel(const QImage& image, int x, int y) { return image.isNull() ? 0 : image.pixel(x, y); }
    QString layPath(qint64 page, qint64 position) const { return project->layFullPathAtPage(page, false, position); }

    // The background editing the background manager starts, announced as it announces it.
    void beginBackgroundEditing()
    {
        editor->backgroundManager()->createEmptyBackgroundForUsed(true);
        ASSERT_EQ(editor->state(), EditorStateBackground);
    }
    QString backgroundPath() const
    {
        return model.backgroundLibrary().backgroundFullPathWithBackgroundName(editor->curEditBackgroundName());
    }

    QTemporaryDir root;
    UserDefaults defaults;
    PTDataModel model;
    PTUndoManager undo;
    QString projectName;
    std::shared_ptr<ProjectDataModel> project;
    std::unique_ptr<DesktopViewController> editor;
};
