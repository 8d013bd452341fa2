#pragma once

#include "model/PTDataModel.h"
#include "model/ProjectDataModel.h"
#include "platform/AppPaths.h"
#include "platform/UserDefaults.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <map>
#include <memory>

// Projects of the media benchmarks: every page an 800 x 600 snapshot with a drawn figure and text, as a page
// of a flip-book looks, and its icon. The top-left pixel names the page (red = low byte, green = high byte),
// so a benchmark can tell which page a view shows.
namespace MediaBenchProject {

inline QColor pageMark(qint64 page)
{
    return QColor(static_cast<int>(page & 0xff), static_cast<int>((page >> 8) & 0xff), 77);
}

inline qint64 pageOfMark(QRgb mark)
{
    return qRed(mark) | (qGreen(mark) << 8);
}

inline void writePage(ProjectDataModel& project, qint64 page, qint64 pages)
{
    QImage image(kPageSnapshotSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double t = static_cast<double>(page) / static_cast<double>(pages);
    painter.setPen(QPen(Qt::black, 6));
    painter.setBrush(QColor::fromHsv(static_cast<int>(page * 23 % 360), 200, 220));
    painter.drawEllipse(QPointF(100 + 600 * t, 300 + 150 * std::sin(t * 40)), 80, 80);
    painter.setPen(QPen(QColor(40, 40, 120), 3));
    for (int line = 0; line < 12; ++line)
        painter.drawLine(QPointF(40 + line * 60, 520), QPointF(70 + line * 60 + 30 * std::sin(t * 9 + line), 580));
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 40));
    painter.drawText(QRect(0, 0, 800, 100), Qt::AlignCenter, QStringLiteral("Page %1").arg(page));
    painter.end();
    image.setPixelColor(0, 0, pageMark(page));
    image.save(project.snapshotFullPathAtPage(page, false), "PNG");
    image.scaled(kPageIconSize).save(project.iconFullPathAtPage(page, false), "PNG");
}

// A shared model in a throw-away Library with the current project of `pages` pages, made once per size.
inline std::shared_ptr<ProjectDataModel> project(qint64 pages)
{
    static QTemporaryDir root;
    static UserDefaults* defaults = [] {
        AppPaths::setLibraryDir(root.filePath(QStringLiteral("Library")));
        AppPaths::setConfigDir(root.filePath(QStringLiteral("Config")));
        AppPaths::ensureFolders();
        auto* made = new UserDefaults(root.filePath(QStringLiteral("Defaults.plist")));
        PTDataModel::setSharedModel(std::make_unique<PTDataModel>(*made));
        return made;
    }();
    (void)defaults;
    static std::map<qint64, std::shared_ptr<ProjectDataModel>> made;
    auto& entry = made[pages];
    if (!entry) {
        PTDataModel& model = PTDataModel::sharedModel();
        model.createProject(QStringLiteral("bench%1").arg(pages), std::nullopt);
        entry = model.currentProjectDataModel();
        for (qint64 page = 2; page <= pages; ++page)
            entry->createImageAtPage(page);
        for (qint64 page = 1; page <= pages; ++page)
            writePage(*entry, page, pages);
        entry->setCurBackgroundColor(QColor(250, 240, 200));
    }
    return entry;
}

} // namespace MediaBenchProject
