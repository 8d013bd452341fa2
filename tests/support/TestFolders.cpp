#include "support/TestFolders.h"

#include "platform/AppPaths.h"
#include "platform/NotificationCenter.h"
#include "platform/Settings.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::vector<std::function<void()>>& settleSteps()
{
    static std::vector<std::function<void()>> steps;
    return steps;
}

std::unique_ptr<QTemporaryDir>& current()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

// The folders are made before the fixture is, and removed after it is gone.
class FreshFolders : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override
    {
        auto dir = std::make_unique<QTemporaryDir>();
        if (!dir->isValid())
            qFatal("Cannot make the test's folder: %s", qUtf8Printable(dir->errorString()));
        // XDG_RUNTIME_DIR must be private to its user; the temporary folder is made owner-only.
        const QString runtime = dir->filePath(QStringLiteral("Runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir->filePath(QStringLiteral("Data"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir->filePath(QStringLiteral("XdgConfig"))));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(dir->filePath(QStringLiteral("Cache"))));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        AppPaths::setLibraryDir(dir->filePath(QStringLiteral("Library")));
        AppPaths::setDocumentsDir(dir->filePath(QStringLiteral("Documents")));
        AppPaths::setConfigDir(dir->filePath(QStringLiteral("Config")));
        AppPaths::ensureFolders();
        current() = std::move(dir);
        // As a new start finds them: no defaults or settings of an earlier test, and no notice an earlier test
        // left waiting for an observer.
        UserDefaults::standardUserDefaults().reload();
        Settings::reload();
        NotificationCenter::defaultCenter().dropKeptNotices();
    }

    void OnTestEnd(const testing::TestInfo&) override
    {
        for (const std::function<void()>& settle : settleSteps())
            settle();
        QThreadPool::globalInstance()->waitForDone();
        // Objects the test handed to deleteLater go now, while their folders are still there.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        current().reset();
    }
};

}  // namespace

namespace TestFolders {

QString root()
{
    return current() ? current()->path() : QString();
}

void addSettleStep(std::function<void()> settle)
{
    settleSteps().push_back(std::move(settle));
}

void install()
{
    testing::UnitTest::GetInstance()->listeners().Append(new FreshFolders);
}

}  // namespace TestFolders
