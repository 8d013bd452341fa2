// Feeds arbitrary bytes to the opening of a project file as the window opens one: the safe extraction, the
// page shown while the rest is unpacked, the check of its "Project.plist", the model reading and repairing that
// property list, the look for pages whose pictures do not read, and every picture its pages and background
// name, decoded as the editor decodes them. Besides crashes and sanitizer reports it looks for these faults: a
// file or link made outside the project's folder; a project that opens but cannot be saved and opened again;
// a page left with more lays than a page has, or a page shown while opening that decodes more pictures than
// the lays a page has and its background; and pages named as not read that read, or the reverse.
//
// Inputs come in two kinds, told apart by the first byte. With an even one the rest is the project file
// itself, which mostly tries the archive layer: encryption and CRCs turn nearly every change inside an
// entry into a damaged entry. With an odd one the rest is the files of a project, packed here with our
// own writer first, so that changes reach the property list and the pictures: records of a name length
// (1 byte), the entry name, a data length (2 bytes, little endian) and the data.

#include "model/ImageData.h"
#include "model/PageLays.h"
#include "model/ProjectDataModel.h"
#include "model/SafeZipExtractor.h"
#include "model/UnreadablePictures.h"
#include "model/ZipArchiveWriter.h"
#include "platform/AppPaths.h"
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

QTemporaryDir* g_work = nullptr;
QStringList g_libraryEntries;

// The names the project files below open as.
const QString kOpened = QStringLiteral("Fuzz");
const QString kSavedAgain = QStringLiteral("Again");

[[noreturn]] void fault(const char* what, const QString& detail)
{
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(detail));
    std::abort();
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void decode(const QString& path)
{
    if (!path.isEmpty())
        ImageData::imageWithContentsOfFile(path);
}

// Decodes every picture of the list's pages; answers the pages with a picture there that does not read.
QList<qint64> decodePagePictures(const ProjectDataModel& model, bool mark)
{
    QList<qint64> unreadable;
    const qint64 count = mark ? model.temporaryCount() : model.imageCount();
    for (qint64 page = 1; page <= count; ++page) {
        const std::optional<PageInfo> info = model.pageInfoWithPage(page, mark);
        if (!info || info->laysArray.size() > PageLays::kPerPage)
            fault("a page keeps more lays than a page has", QString::number(page));
        bool blank = false;
        for (qint64 position = 1; position <= model.frameLayCount(); ++position) {
            const QString lay = model.layFullPathAtPage(page, mark, position);
            decode(lay);
            blank = blank || (QFileInfo(lay).isFile() && ImageData::imageWithContentsOfFile(lay).isNull());
        }
        if (blank)
            unreadable.append(page);
        decode(model.iconFullPathAtPage(page, mark));
        decode(model.snapshotFullPathAtPage(page, mark));
    }
    return unreadable;
}

// Only the two project folders may appear in the Library, and no link anywhere in it.
void checkLibrary()
{
    const QString library = AppPaths::libraryDir();
    if (entriesOf(library) != g_libraryEntries)
        fault("written beside the projects", entriesOf(library).join(u' '));
    const QStringList projects = entriesOf(AppPaths::projectsDir());
    for (const QString& name : projects) {
        if (name != kOpened && name != kSavedAgain)
            fault("written outside the project's folder", name);
    }
    QDirIterator it(library, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileInfo().isSymLink())
            fault("symbolic link created", path);
    }
}

QByteArray password()
{
    return Settings::string(QString::fromLatin1(Settings::kProjectFilePassword)).toUtf8();
}

void writeFile(const QString& path, const char* data, qsizetype size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data, size) != size)
        fault("cannot write", path);
}

// Packs the records into an archive at `path`, every entry under its name as given.
void packProject(const QByteArray& records, const QString& path)
{
    const QString parts = g_work->filePath(QStringLiteral("parts"));
    QDir(parts).removeRecursively();
    QDir().mkpath(parts);
    ZipArchiveWriter writer(path, password());
    if (!writer.open())
        fault("cannot start an archive", writer.errorString());
    qsizetype at = 0;
    for (int index = 0; at < records.size(); ++index) {
        const auto nameLength = static_cast<uint8_t>(records[at++]);
        const QByteArray name = records.mid(at, nameLength);
        at += nameLength;
        if (at + 2 > records.size())
            break;
        const int dataLength = static_cast<uint8_t>(records[at]) | static_cast<uint8_t>(records[at + 1]) << 8;
        at += 2;
        const QByteArray data = records.mid(at, dataLength);
        at += dataLength;
        const QString part = QDir(parts).filePath(QString::number(index));
        writeFile(part, data.constData(), data.size());
        writer.addFile(part, QString::fromUtf8(name));  // names the writer refuses are left out
    }
    if (!writer.commit())
        fault("cannot finish an archive", writer.errorString());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    static QTemporaryDir work;
    g_work = &work;
    AppPaths::setLibraryDir(work.filePath(QStringLiteral("Library")));
    AppPaths::setConfigDir(work.filePath(QStringLiteral("Config")));
    AppPaths::ensureFolders();
    g_libraryEntries = entriesOf(AppPaths::libraryDir());
    QDir().mkpath(work.filePath(QStringLiteral("in")));
    QDir().mkpath(work.filePath(QStringLiteral("out")));
    // Small inputs may still inflate far; keep each run quick.
    Settings::setValue(QString::fromLatin1(SafeZipExtractor::kMaxEntriesSetting), 1000);
    Settings::setValue(QString::fromLatin1(SafeZipExtractor::kMaxTotalBytesSetting), 64 * 1024 * 1024);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = g_work->filePath(QStringLiteral("in/") + kOpened + QStringLiteral(".pt"));
    const QString again = g_work->filePath(QStringLiteral("out/") + kSavedAgain + QStringLiteral(".pt"));
    const QByteArray rest = size > 0 ? QByteArray(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size) - 1)
                                     : QByteArray();
    if (size > 0 && (data[0] & 1) != 0)
        packProject(rest, input);
    else
        writeFile(input, rest.constData(), rest.size());

    // The page shown while the file opens draws its background and the lays a page has, each picture once.
    const quint64 decodedBefore = ImageData::decodedCount();
    std::optional<quint64> openingPageDecodes;
    const auto openingPage = [&](const QImage&) { openingPageDecodes = ImageData::decodedCount() - decodedBefore; };
    if (const auto model = ProjectDataModel::initWithPTFilePath(input, kOpened, nullptr, {}, openingPage)) {
        if (openingPageDecodes > quint64(PageLays::kPerPage + 1))
            fault("the page shown while opening decoded more than a page draws", QString::number(*openingPageDecodes));
        const UnreadablePictures unreadable = UnreadablePictures::of(*model);
        if (decodePagePictures(*model, false) != unreadable.pages)
            fault("pages named as not read differ from those that do not read", QString());
        if (decodePagePictures(*model, true) != unreadable.marks)
            fault("set-aside pages named as not read differ from those that do not read", QString());
        const QString background = model->backgroundFullPath();
        decode(background);
        if (unreadable.background
            != (QFileInfo(background).isFile() && ImageData::imageWithContentsOfFile(background).isNull()))
            fault("the background named as not read differs from what reads", background);

        QString error;
        if (!model->saveToFile(again, &error))
            fault("an opened project cannot be saved", error);
        const auto reopened = ProjectDataModel::initWithPTFilePath(again, &error);
        if (!reopened)
            fault("a saved project cannot be opened", error);
        if (reopened->imageCount() != model->imageCount() || reopened->temporaryCount() != model->temporaryCount())
            fault("a saved project opens with other pages", QString::number(reopened->imageCount()));
    }

    checkLibrary();
    QDir(QDir(AppPaths::projectsDir()).filePath(kOpened)).removeRecursively();
    QDir(QDir(AppPaths::projectsDir()).filePath(kSavedAgain)).removeRecursively();
    QFile::remove(again);
    return 0;
}
