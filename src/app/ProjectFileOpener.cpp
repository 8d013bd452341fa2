#include "app/ProjectFileOpener.h"

#include "app/OpenedProjectReport.h"
#include "model/PTDataModel.h"
#include "panels/ActivityView.h"
#include "platform/LocalizedString.h"
#include "platform/QuitBudget.h"
#include "platform/SafePath.h"

#include <QFileInfo>

#include <utility>

namespace {

// The project list records files as paths or as file URLs; both compare by the file they reach.
QString canonicalFile(const QString& recorded)
{
    const QString path = recorded.startsWith(QStringLiteral("file:")) ? QUrl(recorded).toLocalFile() : recorded;
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

// A project is named after its file, less the last extension ("Walk.v2.pt" is "Walk.v2").
QString nameOfFile(const QString& path)
{
    return QFileInfo(path).completeBaseName();
}

}  // namespace

ProjectFileOpener::ProjectFileOpener(PTDataModel& model, QObject* parent)
    : QObject(parent)
    , m_model(model)
{
    setReader({});
}

void ProjectFileOpener::setReader(Reader reader)
{
    if (!reader) {
        // The opener outlives the reading (its worker finishes the job before the opener goes).
        reader = [this](const QString& path, const QString& name, QString* error,
                        const std::function<void(double)>& progress,
                        const std::function<void(const QImage&)>& openingPage) {
            return ProjectDataModel::initWithPTFilePath(path, name, error, progress, openingPage,
                                                        [this] { return isStopped(); });
        };
    }
    m_reader = std::move(reader);
}

ProjectFileOpener::~ProjectFileOpener()
{
    // The worker and the looks' worker then each finish the file or picture at hand, and go.
    m_stopped = true;
}

bool ProjectFileOpener::isStopped() const
{
    return m_stopped.load() || QuitBudget::hasBegun();
}

qint64 ProjectFileOpener::listedIndex(const QString& path, const QString& name, bool byName) const
{
    const QString file = canonicalFile(path);
    const PTDataModel::Projects list = m_model.projects();
    for (qint64 i = 0; i < list.names.size(); ++i) {
        const QString recorded = canonicalFile(list.paths.at(i));
        if ((!file.isEmpty() && recorded == file) || (byName && list.names.at(i) == name))
            return i;
    }
    return -1;
}

void ProjectFileOpener::open(const QUrl& url)
{
    m_jobs.push_back({url.isEmpty() ? QString() : url.toLocalFile(), true, nullptr, 0});
    next();
}

void ProjectFileOpener::append(const QStringList& paths)
{
    auto batch = std::make_shared<Batch>();
    batch->results.resize(paths.size());
    // The names listed as the files are chosen: a file of one of them is skipped. Two chosen files of one
    // new name both come in, the second under a name of its own.
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (listedIndex(QString(), nameOfFile(paths.at(i))) >= 0) {
            batch->results[i] = {Outcome::Skipped, {}, {}};
            continue;
        }
        ++batch->remaining;
        m_jobs.push_back({paths.at(i), false, batch, i});
    }
    if (batch->remaining == 0) {
        Q_EMIT appended(batch->results);
        return;
    }
    next();
}

void ProjectFileOpener::next()
{
    while (!m_busy && !m_jobs.empty()) {
        const Job job = m_jobs.front();
        m_jobs.pop_front();
        if (job.makeCurrent && job.path.isEmpty()) {
            m_model.createProject(PTDataModel::kDefaultProjectName, std::nullopt);
            report(job, {Outcome::Created, {}, {}});
            continue;
        }
        const QString base = nameOfFile(job.path);
        if (job.makeCurrent) {
            // Checked now, once the files asked for before are listed: the same file asked for twice in a
            // row is read once. A listed project that only shares the file's name is another project.
            if (const qint64 index = listedIndex(job.path, base, false); index >= 0) {
                m_model.setDocumentCurrentIndex(index);
                report(job, {Outcome::Listed, {}, {}});
                continue;
            }
        }
        if (job.path.isEmpty() || !SafePath::isSafeComponent(base)) {
            QString message = LocalizedString(QStringLiteral("ProjectNameInvalidAlertFormat"));
            message.replace(QStringLiteral("%@"), QFileInfo(job.path).fileName());
            report(job, {Outcome::RefusedName, message, {}});
            continue;
        }
        // A name no listed project and no folder has, so nothing is unpacked over another project's files.
        const QString name = m_model.rightNameWithName(base);
        m_busy = true;
        const QString title = LocalizedString(QStringLiteral("Load")) + QStringLiteral("...");
        ActivityView::beginAnimationWithTitle(title);
        // The opener outlives the job (its worker finishes it before the opener goes); the answer is dropped
        // when the opener is gone by the time it arrives.
        // Only a file opened from outside becomes current: a file added from the menu shows nothing early.
        std::function<void(const QImage&)> openingPage;
        if (job.makeCurrent) {
            openingPage = [this, name](const QImage& page) {
                QMetaObject::invokeMethod(
                    this, [this, page, name] { Q_EMIT openingPageRead(page, name); }, Qt::QueuedConnection);
            };
        }
        m_worker.async([this, job, name, reader = m_reader, openingPage,
                        progress = ActivityView::progressReporter(title)] {
            QString error;
            // Recorded before anything is unpacked: a start after a kill removes what was put in place and
            // never listed.
            std::shared_ptr<ProjectDataModel> project;
            if (m_model.beginAddingProject(name, job.path))
                project = reader(job.path, name, &error, progress, openingPage);
            else
                error = QStringLiteral("The list of projects could not be written.");
            // What the look tries is taken now, before the project is listed and can be edited. The name goes
            // with a failure too: the record of the adding is dropped by it.
            Look look{name, {}, {}, {}};
            if (project)
                look = {name, project->recovery(), UnreadablePictures::drawnBy(*project), project};
            QMetaObject::invokeMethod(
                this, [this, job, project, error, look] { finish(job, project, error, look); }, Qt::QueuedConnection);
        });
    }
}

void ProjectFileOpener::finish(const Job& job, const std::shared_ptr<ProjectDataModel>& project, const QString& error,
                               const Look& look)
{
    // On the way out nothing more is listed or told: what was unpacked is the next start's to remove.
    if (isStopped())
        return;
    const QString& name = look.name;
    m_busy = false;
    const QString file = QFileInfo(job.path).fileName();
    Result result{Outcome::Opened, {}, {}};
    if (!project) {
        m_model.abandonAddingProject(name);
        result = {Outcome::Failed, QStringLiteral("\"%1\" cannot be opened. %2").arg(file, error), {}};
    } else if (!m_model.appendProject(project, job.path)) {
        m_model.abandonAddingProject(name);
        result = {Outcome::Failed, QStringLiteral("The project \"%1\" cannot be added to the list.").arg(name), {}};
    } else {
        if (job.makeCurrent)
            m_model.setDocumentCurrentIndex(m_model.indexWithProjectModel(project));
        if (job.makeCurrent && name != nameOfFile(job.path)) {
            result = {Outcome::OpenedRenamed, LocalizedString(QStringLiteral("ProjectOpenedAsFormat"))
                                                  .arg(file, name, nameOfFile(job.path)), {}};
        }
        // A file opened from outside is looked at on its own; the files of one append together.
        std::shared_ptr<Looks> looks = job.batch ? job.batch->looks : std::make_shared<Looks>();
        looks->closed = !job.batch;
        lookAt(looks, look);
        // Everything is written again as after any change of the list, on the worker: that is a property
        // list per listed project, each waiting for the disk (and for a project file being saved from its
        // project), which the window must not wait for. A file asked for next is read after it.
        m_worker.async([&model = m_model] { model.saveData(); });
    }
    report(job, result);
    next();
    if (!m_busy)
        ActivityView::stopAnimation();
}

void ProjectFileOpener::report(const Job& job, Result result)
{
    result.file = job.path;
    if (!job.batch) {
        Q_EMIT opened(result);
        return;
    }
    job.batch->results[job.slot] = result;
    if (--job.batch->remaining == 0) {
        Q_EMIT appended(job.batch->results);
        job.batch->looks->closed = true;
        if (job.batch->looks->pending == 0 && job.batch->looks->any)
            Q_EMIT looked(job.batch->looks->told);
    }
}

void ProjectFileOpener::lookAt(const std::shared_ptr<Looks>& looks, const Look& look)
{
    ++looks->pending;
    looks->any = true;
    // Every picture the pages draw is decoded once: for a project of hundreds of drawn pages that takes
    // longer than reading the file (lookForUnreadablePictures in the project-file benchmark), so the window
    // has the project first.
    // It stops between two pictures once its project is no longer listed, or the reading and looks are no
    // longer wanted; it then tells nothing.
    m_looks.async([this, looks, look, check = m_pictureCheck] {
        const auto stop = [this, &look] {
            const std::shared_ptr<ProjectDataModel> project = look.project.lock();
            return isStopped() || !project || m_model.indexWithProjectModel(project) == PTDataModel::kNotFound;
        };
        const std::optional<UnreadablePictures> found = UnreadablePictures::of(look.drawn, stop, check);
        const QString told = found ? OpenedProjectReport::message(look.name, look.recovery, *found) : QString();
        QMetaObject::invokeMethod(
            this,
            [this, looks, told] {
                if (!told.isEmpty())
                    looks->told.append(told);
                lookDone(looks);
            },
            Qt::QueuedConnection);
    });
}

void ProjectFileOpener::lookDone(const std::shared_ptr<Looks>& looks)
{
    if (--looks->pending == 0 && looks->closed && !isStopped())
        Q_EMIT looked(looks->told);
}
