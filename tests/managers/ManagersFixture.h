#pragma once

// A private Library, user defaults and application-wide model for each test of the project manager, with
// projects listed by name, and the pointer input the cards and the carousel take.

#include "model/PTDataModel.h"
#include "model/ProjectDataModel.h"
#include "platform/AppPaths.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "support/NoticeSpy.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

class ManagersFixture : public testing::Test {
protected:
    ManagersFixture() : m_previousLibrary(AppPaths::libraryDir())
    {
        AppPaths::setLibraryDir(m_root.filePath(QStringLiteral("Library")));
        AppPaths::ensureFolders();
        m_defaults = std::make_unique<UserDefaults>(m_root.filePath(QStringLiteral("Defaults.plist")));
        m_model = std::make_unique<PTDataModel>(*m_defaults);
        // The built-in libraries are in place before the test begins, as they soon are after a launch.
        m_model->waitForLibraries();
    }

    ~ManagersFixture() override
    {
        m_model.reset();
        m_defaults.reset();
        AppPaths::setLibraryDir(m_previousLibrary);
    }

    // Replaces the start-up project with these, in order, and makes one of them current.
    void listProjects(const QStringList& names, qint64 current)
    {
        for (const QString& name : names)
            ASSERT_TRUE(model().createProject(name, std::nullopt));
        model().removeProject(PTDataModel::kDefaultProjectName);
        ASSERT_EQ(model().projectsNameArray(), names);
        model().setDocumentCurrentIndex(current);
    }

    std::shared_ptr<ProjectDataModel> project(qint64 index) { return model().projectDataModelWithIndex(index); }

    // Draws a project's page-1 icon, the picture its card's player shows.
    static void paintFirstIcon(const ProjectDataModel& project, const QColor& color)
    {
        QImage icon(32, 24, QImage::Format_ARGB32);
        icon.fill(color);
        ASSERT_TRUE(icon.save(project.iconFullPathAtPage(1, false), "PNG"));
    }

    // A pointer event at a point of `receiver`, with the window position it would have, sent at `timestamp`
    // milliseconds.
    static void mouse(QWidget* receiver, QEvent::Type type, QPointF local, Qt::MouseButtons buttons,
                      quint64 timestamp = 0, Qt::MouseButton pressed = Qt::LeftButton)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : pressed;
        const QPointF scene = receiver->mapTo(receiver->window(), local);
        QMouseEvent event(type, local, scene, receiver->mapToGlobal(local), button, buttons, Qt::NoModifier);
        event.setTimestamp(timestamp);
        QApplication::sendEvent(receiver, &event);
    }
    static void click(QWidget* receiver, QPointF local, Qt::MouseButton button = Qt::LeftButton)
    {
        mouse(receiver, QEvent::MouseButtonPress, local, button, 0, button);
        mouse(receiver, QEvent::MouseButtonRelease, local, Qt::NoButton, 0, button);
    }

    PTDataModel& model() { return *m_model; }

private:
    QTemporaryDir m_root;
    QString m_previousLibrary;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<PTDataModel> m_model;
};
