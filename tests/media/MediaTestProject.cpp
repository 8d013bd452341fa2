#include "MediaTestProject.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace {

void writeFilled(const QString& path, QSize size, const QColor& color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
}

} // namespace

MediaTestProject::MediaTestProject()
{
    static int serial = 0;
    QDir().mkpath(outputDir());
    m_defaults = std::make_unique<UserDefaults>(m_dir.filePath("Defaults.plist"));
    PTDataModel::setSharedModel(std::make_unique<PTDataModel>(*m_defaults));
    PTDataModel& model = PTDataModel::sharedModel();
    // The built-in libraries are in place before the test begins, as they soon are after a launch.
    model.waitForLibraries();
    EXPECT_TRUE(model.createProject(QStringLiteral("media%1").arg(++serial), std::nullopt));
    m_project = model.currentProjectDataModel();
}

MediaTestProject::~MediaTestProject()
{
    m_project.reset();
    PTDataModel::setSharedModel(nullptr);
}

void MediaTestProject::setPages(const QList<QColor>& colors, QSize snapshotSize)
{
    while (m_project->imageCount() < colors.size())
        ASSERT_TRUE(m_project->createImageAtPage(m_project->imageCount() + 1));
    while (m_project->imageCount() > std::max<qsizetype>(1, colors.size()))
        ASSERT_TRUE(m_project->deleteImageAtPage(m_project->imageCount(), false));
    for (qint64 page = 1; page <= colors.size(); ++page) {
        const QColor color = colors[page - 1];
        writeFilled(m_project->snapshotFullPathAtPage(page, false), snapshotSize, color);
        writeFilled(m_project->iconFullPathAtPage(page, false), QSize(13, 9), iconColor(color));
    }
}
