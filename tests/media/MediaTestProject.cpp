/*
 * Gives each fixture its own shared data model, with user defaults kept in the fixture's temporary
 * folder, and creates a new current project in it. setPages resizes the project's page list and
 * writes a PNG snapshot and icon for each page. The destructor drops the project before clearing
 * the shared model.
 */
#include "MediaTestProject.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// With leftHalfOnly, columns below width / 2 get the colour and the rest stay transparent. For 80
// pixels, that is columns 0 to 39.
void writeFilled(const QString& path, QSize size, const QColor& color, bool leftHalfOnly = false)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(leftHalfOnly ? QColor(Qt::transparent) : color);
    if (leftHalfOnly) {
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width() / 2; ++x)
                image.setPixelColor(x, y, color);
        }
    }
    ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
}

} // namespace

MediaTestProject::MediaTestProject()
{
    // Counts the fixtures in the process so that each project gets a new name: media1, media2 and
    // so on.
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
    setPages(colors, snapshotSize, false);
}

void MediaTestProject::setHalfDrawnPages(const QList<QColor>& colors)
{
    setPages(colors, QSize(80, 60), true);
}

void MediaTestProject::setPages(const QList<QColor>& colors, QSize snapshotSize, bool leftHalfOnly)
{
    // Pages are added or removed at the end, but at least one is kept, so an empty list leaves one
    // page with no files written. With 5 pages and 3 colours, page 5 and then page 4 are deleted.
    while (m_project->imageCount() < colors.size())
        ASSERT_TRUE(m_project->createImageAtPage(m_project->imageCount() + 1));
    while (m_project->imageCount() > std::max<qsizetype>(1, colors.size()))
        ASSERT_TRUE(m_project->deleteImageAtPage(m_project->imageCount(), false));
    for (qint64 page = 1; page <= colors.size(); ++page) {
        const QColor color = colors[page - 1];
        writeFilled(m_project->snapshotFullPathAtPage(page, false), snapshotSize, color, leftHalfOnly);
        // Icons are always 13 by 9 and fully filled in the darker shade, even for half-drawn
        // pages.
        writeFilled(m_project->iconFullPathAtPage(page, false), QSize(13, 9), iconColor(color));
    }
}
