// The project file of ProjectDataModel: the working folder as one encrypted ZIP, written whole or not at
// all, and opened only when it really holds a project, so that a bad file never changes a folder. Its
// PNG pictures are stored as they are (they are deflated already), its other files deflated.

#include "model/ProjectDataModel.h"
#include "model/ProjectPlistBounds.h"
#include "model/SafeZipExtractor.h"
#include "model/ZipArchiveWriter.h"

#include "platform/AppPaths.h"
#include "platform/SafePath.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace {

const QString kPlistName = QStringLiteral("Project.plist");

QByteArray projectFilePassword()
{
    return Settings::string(QString::fromLatin1(Settings::kProjectFilePassword)).toUtf8();
}

bool failed(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// The files a project file carries. The program's reader finds its sound as "audio.WAV" as well as
// "audio.wav", so every extension is taken in any case, or such a sound would vanish at the next save.
bool isCarried(const QString& relativePath)
{
    static const QStringList extensions = {QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("plist"),
                                           QStringLiteral("m4r"), QStringLiteral("caf"), QStringLiteral("wav"),
                                           QStringLiteral("aif")};
    return extensions.contains(QFileInfo(relativePath).suffix(), Qt::CaseInsensitive);
}

// An archive is a project only with a readable "Project.plist" at its top: anything else would reach
// the folder as a blank project that the next save writes over the user's file.
bool holdsReadableProject(const QString& unpackedFolder, QString* error)
{
    const QString path = QDir(unpackedFolder).filePath(kPlistName);
    if (!QFileInfo(path).isFile())
        return failed(error, QStringLiteral("The file holds no project (\"%1\" is missing)").arg(kPlistName));
    // A list that holds more than any project can is no project either: opening it would cost minutes.
    const ProjectPlistBounds::Reading reading = ProjectPlistBounds::read(path);
    if (!reading.plist)
        return failed(error, QStringLiteral("The project's \"%1\" cannot be read: %2").arg(kPlistName, reading.problem));
    return true;
}

// Two project files of one name opened at the same moment would be unpacked into one folder while each
// model reads it; openings of one name take turns instead, each reading the folder its own file left.
class NameTurn {
public:
    explicit NameTurn(QString name) : m_name(std::move(name))
    {
        std::unique_lock lock(state().mutex);
        state().released.wait(lock, [this] { return !state().busy.contains(m_name); });
        state().busy.insert(m_name);
    }
    ~NameTurn()
    {
        {
            const std::lock_guard lock(state().mutex);
            state().busy.remove(m_name);
        }
        state().released.notify_all();
    }
    NameTurn(const NameTurn&) = delete;
    NameTurn& operator=(const NameTurn&) = delete;

private:
    struct State {
        std::mutex mutex;
        std::condition_variable released;
        QSet<QString> busy;
    };
    static State& state()
    {
        static State instance;
        return instance;
    }

    QString m_name;
};

// Asks the extractor for "Project.plist" first, then for the files that show the page the editor opens
// the project at; once those are out, draws the page and hands it over before the rest is unpacked.
SafeZipExtractor::Lead openingPageLead(const ProjectDataModel::OpeningPageRead& openingPageRead)
{
    enum class Step { Plist, PageFiles, Draw, Done };
    struct State {
        Step step = Step::Plist;
        QStringList files;
    };
    auto state = std::make_shared<State>();
    return [openingPageRead, state](const QString& folder) -> QStringList {
        switch (std::exchange(state->step, static_cast<Step>(static_cast<int>(state->step) + 1))) {
        case Step::Plist:
            return {kPlistName};
        case Step::PageFiles: {
            const ProjectPlistBounds::Reading reading = ProjectPlistBounds::read(QDir(folder).filePath(kPlistName));
            if (!reading.plist)
                return {};
            state->files = ProjectDataModel::openingPageFilesWithPlist(*reading.plist);
            if (!state->files.isEmpty())
                return state->files;
            // A blank page without a background is a page all the same.
            state->step = Step::Done;
            [[fallthrough]];
        }
        case Step::Draw: {
            QStringList paths;
            for (const QString& file : std::as_const(state->files))
                paths.append(QDir(folder).filePath(file));
            openingPageRead(ProjectDataModel::drawingWithFiles(paths));
            return {};
        }
        case Step::Done:
            break;
        }
        state->step = Step::Done;
        return {};
    };
}

}  // namespace

std::shared_ptr<ProjectDataModel> ProjectDataModel::initWithPTFilePath(const QString& path, QString* error)
{
    // Only the last extension goes: "Walk.v2.pt" is the project "Walk.v2".
    return initWithPTFilePath(path, QFileInfo(path).completeBaseName(), error);
}

std::shared_ptr<ProjectDataModel> ProjectDataModel::initWithPTFilePath(const QString& path, const QString& name,
                                                                       QString* error,
                                                                       const std::function<void(double)>& progress,
                                                                       const OpeningPageRead& openingPageRead,
                                                                       const std::function<bool()>& stop)
{
    if (!SafePath::isSafeComponent(name)) {
        failed(error, QStringLiteral("\"%1\" cannot be the name of a project").arg(name));
        return nullptr;
    }
    const NameTurn turn(name);
    auto model = std::make_shared<ProjectDataModel>();
    model->changeNameToString(name);
    if (!model->unzipFile(path, error, progress, openingPageRead, stop))
        return nullptr;
    if (model->setCurProjectName(name) != LoadResult::Read) {
        failed(error, QStringLiteral("The project \"%1\" cannot be read after unpacking").arg(name));
        return nullptr;
    }
    return model;
}

bool ProjectDataModel::unzipFile(const QString& path, QString* error, const std::function<void(double)>& progress,
                                 const OpeningPageRead& openingPageRead, const std::function<bool()>& stop)
{
    const QString folder = projectDicPath();
    if (folder.isEmpty())
        return failed(error, QStringLiteral("The project has no working folder"));
    SafeZipExtractor extractor(projectFilePassword());
    extractor.setCheck(holdsReadableProject);
    // What a save would not carry is no part of the project: it is not kept either.
    extractor.setEntryFilter(isCarried);
    extractor.setProgress(progress);
    extractor.setStop(stop);
    if (openingPageRead)
        extractor.setLead(openingPageLead(openingPageRead));
    if (!extractor.extract(path, folder))
        return failed(error, extractor.errorString());
    return true;
}

bool ProjectDataModel::saveToFile(const QString& path, QString* error, const std::function<void(double)>& progress,
                                  bool* listNotStored)
{
    const QString folder = projectDicPath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return failed(error, QStringLiteral("The project has no working folder"));
    // No "Project.plist" write (nor the removal of files it no longer names) lands while the folder is
    // read, so the archive's property list and the files it names come from one moment, the newest one.
    // When the newest list cannot be stored, the one on disk still names only files that are there: the
    // files a change let go of leave only after a list without them is written.
    const WriteTurn turn(*this);
    // A list the one on disk holds already is not written again, and leaves nothing out.
    if (!writeWantedInTurn()) {
        if (!listNotStored)
            return failed(error,
                          QStringLiteral("\"%1\" could not be written; %2 was left as it was").arg(kPlistName, path));
        *listNotStored = true;
    }
    ZipArchiveWriter writer(path, projectFilePassword());
    writer.setProgress(progress);
    if (!writer.open() || !writer.addFolder(folder, isCarried))
        return failed(error, writer.errorString());
    // Without its property list an archive is no project: writing it would replace the user's file with
    // one that cannot be opened.
    if (!writer.entryNames().contains(kPlistName))
        return failed(error, QStringLiteral("The project folder holds no \"%1\"; %2 was left as it was").arg(kPlistName, path));
    if (!writer.commit())
        return failed(error, writer.errorString());
    return true;
}

bool ProjectDataModel::saveToFileWithRemove(const QString& path, QString* error)
{
    if (!saveToFile(path, error))
        return false;
    closeFolder();
    if (!SafePath::removeRecursively(AppPaths::projectsDir(), projectDicPath()))
        return failed(error, QStringLiteral("The working folder of \"%1\" could not be deleted").arg(curProjectName()));
    return true;
}

ProjectDataModel::ProjectFileFormat ProjectDataModel::formatWithString(const QString& string)
{
    const QString extension = QFileInfo(string).suffix().toUpper();
    if (extension == QLatin1String("PT"))
        return ProjectFileFormat::PT;
    if (extension == QLatin1String("PDF"))
        return ProjectFileFormat::PDF;
    if (extension == QLatin1String("PT2"))
        return ProjectFileFormat::PT2;
    return ProjectFileFormat::Unknown;
}

std::optional<QString> ProjectDataModel::extentionWithFormat(ProjectFileFormat format)
{
    switch (format) {
    case ProjectFileFormat::PT:
        return QStringLiteral("pt");
    case ProjectFileFormat::PDF:
        return QStringLiteral("pdf");
    case ProjectFileFormat::PT2:
        return QStringLiteral("pt2");
    case ProjectFileFormat::Unknown:
        break;
    }
    return std::nullopt;
}
