// Feeds arbitrary bytes to the extractor as an archive (with the project-file password, so encrypted
// entries are decrypted and inflated too). Besides crashes and sanitizer reports it looks for the one fault
// that matters most: any file written outside the destination folder.

#include "model/SafeZipExtractor.h"
#include "platform/AppPaths.h"
#include "platform/Settings.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QTemporaryDir* g_work = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    static QTemporaryDir work;
    g_work = &work;
    AppPaths::setConfigDir(work.filePath(QStringLiteral("Config")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer archive(&bytes);
    archive.open(QIODevice::ReadOnly);

    const QString area = g_work->filePath(QStringLiteral("area"));
    const QString destination = area + QStringLiteral("/a/b/out");
    QDir().mkpath(area + QStringLiteral("/a/b"));
    SafeZipExtractor extractor(Settings::string(QString::fromLatin1(Settings::kProjectFilePassword)).toUtf8());
    extractor.setLimits({1000, 64 * 1024 * 1024});
    extractor.extract(archive, destination);

    QDirIterator it(area, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path != area + QStringLiteral("/a") && path != area + QStringLiteral("/a/b") && path != destination
            && !path.startsWith(destination + QLatin1Char('/'))) {
            std::fprintf(stderr, "written outside the destination: %s\n", qPrintable(path));
            std::abort();
        }
        if (it.fileInfo().isSymLink()) {
            std::fprintf(stderr, "symbolic link created: %s\n", qPrintable(path));
            std::abort();
        }
    }
    QDir(area).removeRecursively();
    return 0;
}
