#include "platform/AppPaths.h"
#include "support/XvfbDisplay.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

// Every test binary runs against private, throw-away roots: no test reads or writes the real home. A
// suite run with PELTRA_TEST_XVFB set gets its own X server (OpenGL needs one).
int main(int argc, char** argv)
{
    XvfbDisplay xvfb;
    if (qEnvironmentVariableIsSet("PELTRA_TEST_XVFB") && !xvfb.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(xvfb.errorString()));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir root;
    AppPaths::setLibraryDir(root.filePath("Library"));
    AppPaths::setDocumentsDir(root.filePath("Documents"));
    AppPaths::setConfigDir(root.filePath("Config"));
    AppPaths::setResourcesDir(QStringLiteral(PELTRA_BUILD_RESOURCE_DIR));
    AppPaths::ensureFolders();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
