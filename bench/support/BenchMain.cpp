#include "platform/AppPaths.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// Every benchmark runs headless against private, throw-away roots: timing a save never touches the real
// library, and a stray argument is an error rather than a silently ignored filter.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir root;
    AppPaths::setLibraryDir(root.filePath(QStringLiteral("Library")));
    AppPaths::setDocumentsDir(root.filePath(QStringLiteral("Documents")));
    AppPaths::setConfigDir(root.filePath(QStringLiteral("Config")));
    AppPaths::setResourcesDir(QStringLiteral(PELTRA_BUILD_RESOURCE_DIR));
    AppPaths::ensureFolders();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
