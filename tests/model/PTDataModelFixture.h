#pragma once

#include "model/PTDataModel.h"
#include "platform/UserDefaults.h"

#include <QColor>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>

// A data root of its own for each test: the Library in a temporary folder and user defaults beside it.
// start() builds the model the way the application does at launch, reading the defaults from disk, so a
// stop() and a second start() are a restart.
class PTDataModelFixture : public ::testing::Test {
public:
    // For a spawned child of a test: the model start() builds, over that test's data root (its root()).
    struct Started {
        std::unique_ptr<UserDefaults> defaults;
        std::unique_ptr<PTDataModel> model;
    };
    static Started startOver(const QString& root);
    // The same; then the process ends at once, saving nothing more, as a killed one would.
    [[noreturn]] static void startAndEnd(const QString& root);

protected:
    PTDataModelFixture();
    ~PTDataModelFixture() override;

    // Builds the model and waits for the libraries it installs on a worker.
    PTDataModel& start();
    // Builds the model and returns while its worker may still be installing the libraries.
    PTDataModel& startInstalling();
    // Destroys the model (which saves) and forgets the defaults read.
    void stop();
    // Writes the defaults file as an earlier run would have left it.
    void writeDefaults(const QVariantMap& values);
    // Defaults of a current version listing these projects (no migration runs), then start().
    PTDataModel& startWithProjects(const QStringList& names, const QStringList& paths = {}, qint64 current = 0);
    // The defaults as they are on disk now.
    QVariantMap defaultsOnDisk() const;

    QString root() const { return m_dir.path(); }
    QString library() const { return libraryIn(root()); }
    QString projectFolder(const QString& name) const;
    // Every file and folder under the temporary folder, as relative paths, but the twins of writes under way.
    QSet<QString> allEntries() const;
    // A working folder with a "Project.plist" that no listed project owns.
    void makeUnlistedProject(const QString& name) const;

    // Lists a new project of `pages` pages whose every lay, icon and snapshot file is drawn in `color`.
    std::shared_ptr<ProjectDataModel> addProjectWithPages(const QString& name, int pages, const QColor& color);

    PTDataModel& model() { return *m_model; }

private:
    static QString libraryIn(const QString& root);
    static QString defaultsIn(const QString& root);

    QTemporaryDir m_dir;
    QString m_previousLibrary;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<PTDataModel> m_model;
};
