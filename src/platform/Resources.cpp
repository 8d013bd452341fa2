#include "platform/Resources.h"

#include "platform/AppPaths.h"
#include "platform/SafePath.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

QString Resources::path(const QString& name)
{
    // Names may reach into subfolders ("Shapes/star.png") but every part must be a plain name, and links
    // may not lead out of the bundle.
    const QStringList parts = name.split(QLatin1Char('/'));
    if (!std::all_of(parts.cbegin(), parts.cend(), SafePath::isSafeComponent))
        return {};
    const QString root = AppPaths::resourcesDir();
    const QString full = root + QLatin1Char('/') + name;
    if (!QFileInfo::exists(full) || !SafePath::isInside(root, full))
        return {};
    return full;
}

QByteArray Resources::data(const QString& name)
{
    const QString file = path(name);
    if (file.isEmpty())
        return {};
    QFile resource(file);
    return resource.open(QIODevice::ReadOnly) ? resource.readAll() : QByteArray();
}

QImage Resources::image(const QString& name)
{
    const QString file = path(name);
    return file.isEmpty() ? QImage() : QImage(file);
}
