// PTDataModel: the background and stamp libraries it owns, reached under the names the rest of the program
// uses, and the two background operations that touch projects.

#include "model/PTDataModel.h"

#include "model/ProjectDataModel.h"

#include <QFileInfo>

// --- Background library ---

int PTDataModel::backgroundTypeWithBackgroundName(const QString& name)
{
    return BackgroundLibrary::backgroundTypeWithBackgroundName(name);
}

bool PTDataModel::backgroundInCaches(const QString& name)
{
    return BackgroundLibrary::backgroundInCaches(name);
}

bool PTDataModel::canEdit(const QString& name)
{
    return BackgroundLibrary::canEdit(name);
}

bool PTDataModel::canDuplicate(const QString& name)
{
    return BackgroundLibrary::canDuplicate(name);
}

QStringList PTDataModel::backgroundsNameArray() const
{
    return m_backgrounds.backgroundsNameArray();
}

QString PTDataModel::backgroundDirectoryPathWithBGName(const QString& name) const
{
    return m_backgrounds.backgroundDirectoryPathWithBGName(name);
}

QString PTDataModel::backgroundInfoFilePathWithBGName(const QString& name) const
{
    return m_backgrounds.backgroundInfoFilePathWithBGName(name);
}

QString PTDataModel::staticBackgroundFilePathWithBGName(const QString& name, const QString& fileName) const
{
    return m_backgrounds.staticBackgroundFilePathWithBGName(name, fileName);
}

void PTDataModel::loadBackgrounds()
{
    m_backgrounds.loadBackgrounds();
}

void PTDataModel::updateBackgroundWithName(const QString& name)
{
    m_backgrounds.updateBackgroundWithName(name);
}

bool PTDataModel::addBackground(const QString& name)
{
    return m_backgrounds.addBackground(name);
}

bool PTDataModel::addBackgroundWithZipFile(const QString& archivePath, const QByteArray& password)
{
    return m_backgrounds.addBackgroundWithZipFile(archivePath, password);
}

std::optional<BackgroundInfo> PTDataModel::backgroundInfoWithBGName(const QString& name) const
{
    return m_backgrounds.backgroundInfoWithBGName(name);
}

quint64 PTDataModel::backgroundCountWithBGName(const QString& name) const
{
    return m_backgrounds.backgroundCountWithBGName(name);
}

int PTDataModel::backgroundTypeWithBGName(const QString& name) const
{
    return m_backgrounds.backgroundTypeWithBGName(name);
}

QString PTDataModel::backgroundFormatWithBGName(const QString& name) const
{
    return m_backgrounds.backgroundFormatWithBGName(name);
}

QString PTDataModel::backgroundThumFormatWithBGName(const QString& name) const
{
    return m_backgrounds.backgroundThumFormatWithBGName(name);
}

QStringList PTDataModel::backgroundsWithType(int type) const
{
    return m_backgrounds.backgroundsWithType(type);
}

qint64 PTDataModel::backgroundsCountWithType(int type) const
{
    return m_backgrounds.backgroundsCountWithType(type);
}

QString PTDataModel::backgroundFullPathWithBackgroundName(const QString& name) const
{
    return m_backgrounds.backgroundFullPathWithBackgroundName(name);
}

QString PTDataModel::backgroundIconFullPathWithBackgroundName(const QString& name) const
{
    return m_backgrounds.backgroundIconFullPathWithBackgroundName(name);
}

QString PTDataModel::dynamicBackgroundFullPathWithBackgroundName(const QString& name, qint64 page) const
{
    return m_backgrounds.dynamicBackgroundFullPathWithBackgroundName(name, page);
}

QString PTDataModel::dynamicBackgroundIconFullPathWithBackgroundName(const QString& name, qint64 page) const
{
    return m_backgrounds.dynamicBackgroundIconFullPathWithBackgroundName(name, page);
}

QString PTDataModel::createEmptyBackground(bool edit)
{
    return m_backgrounds.createEmptyBackground(edit);
}

QString PTDataModel::createBackgroundWithImage(const QImage& picture, bool edit)
{
    return m_backgrounds.createBackgroundWithImage(picture, edit);
}

bool PTDataModel::deleteBackgroundWithName(const QString& name)
{
    return m_backgrounds.deleteBackgroundWithName(name);
}

QString PTDataModel::duplicateBackgroundWithName(const QString& name)
{
    return m_backgrounds.duplicateBackgroundWithName(name);
}

void PTDataModel::updateProjectsWithBGName(const QString& name)
{
    if (backgroundTypeWithBackgroundName(name) != BackgroundLibrary::kUserStatic)
        return;
    for (const std::shared_ptr<ProjectDataModel>& project : projectModelArray()) {
        if (project->curBackgroundName() == name)
            m_backgrounds.replaceProjectCopies(name, project->backgroundFullPath(), project->backgroundIconFullPath());
    }
}

void PTDataModel::setBackground(const QString& name, const QList<std::shared_ptr<ProjectDataModel>>& projects)
{
    for (const std::shared_ptr<ProjectDataModel>& project : projects) {
        if (!project)
            continue;
        const QString copy = project->backgroundFullPath();
        if (project->curBackgroundName() == name && !copy.isEmpty() && QFileInfo::exists(copy))
            continue;
        // A name that cannot be a file name is refused by the project, and then nothing is copied for it.
        if (!project->setCurBackgroundName(name))
            continue;
        m_backgrounds.replaceProjectCopies(name, project->backgroundFullPath(), project->backgroundIconFullPath());
    }
    saveData();
}

// --- Stamp library ---

void PTDataModel::loadStamps()
{
    m_stamps.loadStamps();
}

QStringList PTDataModel::stamps() const
{
    return m_stamps.stamps();
}

qint64 PTDataModel::stampCount() const
{
    return m_stamps.stampCount();
}

std::optional<StampInfo> PTDataModel::stampInfoWithStampName(const QString& name)
{
    return m_stamps.stampInfoWithStampName(name);
}

void PTDataModel::updateStampInfoWithName(const QString& name)
{
    m_stamps.updateStampInfoWithName(name);
}

QString PTDataModel::stampInfoFilePathWithStampName(const QString& name) const
{
    return m_stamps.stampInfoFilePathWithStampName(name);
}

QString PTDataModel::stampPathWithStampName(const QString& name)
{
    return m_stamps.stampPathWithStampName(name);
}

QString PTDataModel::posterNameWithStampName(const QString& name)
{
    return m_stamps.posterNameWithStampName(name);
}

QString PTDataModel::posterImagePathWithStampName(const QString& name)
{
    return m_stamps.posterImagePathWithStampName(name);
}

QString PTDataModel::stampImagesPathComponentWithStampName(const QString& name)
{
    return m_stamps.stampImagesPathComponentWithStampName(name);
}

QString PTDataModel::stampThumbnailsPathComponentWithStampName(const QString& name)
{
    return m_stamps.stampThumbnailsPathComponentWithStampName(name);
}

QString PTDataModel::stampImagesDirectoryWithStampName(const QString& name)
{
    return m_stamps.stampImagesDirectoryWithStampName(name);
}

QString PTDataModel::stampThumbnailsDirectoryWithStampName(const QString& name)
{
    return m_stamps.stampThumbnailsDirectoryWithStampName(name);
}

QStringList PTDataModel::thumbnailNamesWithStampName(const QString& name)
{
    return m_stamps.thumbnailNamesWithStampName(name);
}

QString PTDataModel::thumbnailPathWithStampName(const QString& name, quint64 index)
{
    return m_stamps.thumbnailPathWithStampName(name, index);
}

QString PTDataModel::imagePathWithStampName(const QString& name, quint64 index)
{
    return m_stamps.imagePathWithStampName(name, index);
}

bool PTDataModel::posterImageExistWithStampName(const QString& name)
{
    return m_stamps.posterImageExistWithStampName(name);
}

bool PTDataModel::thumbnailExistWithStampName(const QString& name)
{
    return m_stamps.thumbnailExistWithStampName(name);
}

bool PTDataModel::imagesExistWithStampName(const QString& name)
{
    return m_stamps.imagesExistWithStampName(name);
}

void PTDataModel::restorePosterImage(const QString& source, const QString& name)
{
    m_stamps.restorePosterImage(source, name);
}

void PTDataModel::restoreThumbnails(const QString& source, const QString& name)
{
    m_stamps.restoreThumbnails(source, name);
}

void PTDataModel::restoreImages(const QString& source, const QString& name)
{
    m_stamps.restoreImages(source, name);
}

void PTDataModel::addStampToLocal(const QString& name)
{
    m_stamps.addStampToLocal(name);
}
