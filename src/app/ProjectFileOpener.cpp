#include "app/ProjectFileOpener.h"

#include "model/PTDataModel.h"
#include "model/ProjectDataModel.h"
#include "platform/SafePath.h"

#include <QFileInfo>

namespace {

// The project list records files as paths or as file URLs; both compare by the file they reach.
QString canonicalFile(const QString& recorded)
{
    const QString path = recorded.startsWith(QStringLiteral("file:")) ? QUrl(recorded).toLocalFile() : recorded;
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

}  // namespace

ProjectFileOpener::ProjectFileOpener(PTDataModel& model)
    : m_model(model)
{
}

qint64 ProjectFileOpener::listedIndex(const QString& path, const QString& name) const
{
    const QString file = canonicalFile(path);
    const PTDataModel::Projects list = m_model.projects();
    for (qint64 i = 0; i < list.names.size(); ++i) {
        const QString recorded = canonicalFile(list.paths.at(i));
        if ((!file.isEmpty() && recorded == file) || list.names.at(i) == name)
            return i;
    }
    return -1;
}

ProjectFileOpener::Result ProjectFileOpener::open(const QUrl& url)
{
    if (url.isEmpty()) {
        m_model.createProject(PTDataModel::kDefaultProjectName, std::nullopt);
        return {Outcome::Created, {}};
    }
    const QString path = url.toLocalFile();
    if (const qint64 index = listedIndex(path, QFileInfo(path).completeBaseName()); !path.isEmpty() && index >= 0) {
        m_model.setDocumentCurrentIndex(index);
        return {Outcome::Listed, {}};
    }
    Result result{Outcome::Opened, {}};
    if (const std::shared_ptr<ProjectDataModel> project = load(path, result))
        m_model.setDocumentCurrentIndex(m_model.indexWithProjectModel(project));
    return result;
}

ProjectFileOpener::Result ProjectFileOpener::append(const QString& path)
{
    if (listedIndex(QString(), QFileInfo(path).completeBaseName()) >= 0)
        return {Outcome::Listed, {}};
    Result result{Outcome::Opened, {}};
    load(path, result);
    return result;
}

std::shared_ptr<ProjectDataModel> ProjectFileOpener::load(const QString& path, Result& result)
{
    // Only the last extension goes, as the project model names a project after its file.
    const QString name = QFileInfo(path).completeBaseName();
    if (path.isEmpty() || !SafePath::isSafeComponent(name)) {
        result = {Outcome::RefusedName,
                  QStringLiteral("\"%1\" is not a name a project can have.").arg(QFileInfo(path).fileName())};
        return nullptr;
    }
    QString error;
    std::shared_ptr<ProjectDataModel> project = ProjectDataModel::initWithPTFilePath(path, &error);
    if (!project) {
        const QString file = QFileInfo(path).fileName();
        result = {Outcome::Failed, QStringLiteral("\"%1\" cannot be opened. %2").arg(file, error)};
        return nullptr;
    }
    if (!m_model.appendProject(project, path)) {
        result = {Outcome::Failed, QStringLiteral("The project \"%1\" cannot be added to the list.").arg(name)};
        return nullptr;
    }
    m_model.saveData();
    return project;
}
