/*
 * Saves a project of the list to its file, picked by index or as the current project, with any
 * failure given as translated text through an optional error pointer. A save by index needs a path
 * already recorded for that project. A save to a URL writes a local file and records it as the
 * project's path only once the write succeeds. An empty URL falls back to the recorded path.
 */
#include "model/PTDataModel.h"

#include "model/ProjectDataModel.h"

#include <QCoreApplication>

namespace {

// A null pointer means the caller wants no message, so the text is dropped.
void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

bool PTDataModel::saveToPtFile(QString* error)
{
    return saveToPtFileWithIndex(indexWithProjectModel(currentProjectDataModel()), error);
}

bool PTDataModel::saveToPtFileWithIndex(qint64 index, QString* error)
{
    const QString path = ptFilePathWithIndex(index);
    const std::shared_ptr<ProjectDataModel> model = projectDataModelWithIndex(index);
    // The model is checked first: an index outside the list also has an empty path, and should be
    // reported as no project rather than as an unsaved one.
    if (!model) {
        setError(error, QCoreApplication::translate("PTDataModel", "There is no project at that place in the list."));
        return false;
    }
    if (path.isEmpty()) {
        setError(error, QCoreApplication::translate("PTDataModel", "The project has not been saved to a file yet."));
        return false;
    }
    return model->saveToFile(path, error);
}

bool PTDataModel::saveToPtFileWithURL(const QUrl& url, QString* error)
{
    return saveToPtFileWithURL(url, indexWithProjectModel(currentProjectDataModel()), error);
}

bool PTDataModel::saveToPtFileWithURL(const QUrl& url, qint64 index, QString* error)
{
    // An empty URL is a plain Save to the path recorded for that project.
    if (url.isEmpty())
        return saveToPtFileWithIndex(index, error);
    const std::shared_ptr<ProjectDataModel> model = projectDataModelWithIndex(index);
    if (!model) {
        setError(error, QCoreApplication::translate("PTDataModel", "There is no project at that place in the list."));
        return false;
    }
    if (!url.isLocalFile()) {
        setError(error, QCoreApplication::translate("PTDataModel", "Projects can only be saved to local files."));
        return false;
    }
    // The path is recorded only after the file is whole: a failed save must not make a later Save write
    // to a file the user never got.
    const QString path = url.toLocalFile();
    return model->saveToFile(path, error) && setPtFilePathWithIndex(index, path);
}
