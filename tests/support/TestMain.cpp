#include "platform/AppPaths.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Every test binary runs against private, throw-away roots: no test reads or writes the real home.
int main(int argc, char** argv)
{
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
