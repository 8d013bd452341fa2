#include "platform/AppPaths.h"
#include "support/TestFolders.h"
#include "support/XvfbDisplay.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

// Every test binary runs against private, throw-away roots, a fresh set for each test (TestFolders): no test
// reads or writes the real home, nor what another test left. A suite run with PELTRA_TEST_XVFB set gets its
// own X server (OpenGL needs one).
int main(int argc, char** argv)
{
    XvfbDisplay xvfb;
    if (qEnvironmentVariableIsSet("PELTRA_TEST_XVFB") && !xvfb.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(xvfb.errorString()));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    // What runs outside a test (listing the tests, objects made before the first) has roots of its own too.
    QTemporaryDir root;
    qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath(QStringLiteral("Data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath(QStringLiteral("XdgConfig"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(root.filePath(QStringLiteral("Cache"))));
    // Owner-only, as the folder must be: the temporary folder is made so.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root.path()));
    QApplication app(argc, argv);
    AppPaths::setLibraryDir(root.filePath(QStringLiteral("Library")));
    AppPaths::setDocumentsDir(root.filePath(QStringLiteral("Documents")));
    AppPaths::setConfigDir(root.filePath(QStringLiteral("Config")));
    AppPaths::setResourcesDir(QStringLiteral(PELTRA_BUILD_RESOURCE_DIR));
    ::testing::InitGoogleTest(&argc, argv);
    TestFolders::install();
    return RUN_ALL_TESTS();
}
