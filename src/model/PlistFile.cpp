#include "model/PlistFile.h"

#include "platform/CopyAside.h"
#include "platform/PropertyList.h"

#include <QFileInfo>

std::optional<QVariantMap> PlistFile::readDictionary(const QString& path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QString error;
    const std::optional<QVariant> value = PropertyList::read(path, &error);
    if (value && value->typeId() == QMetaType::QVariantMap)
        return value->toMap();
    const std::optional<QString> kept = CopyAside::keep(path, QStringLiteral(".damaged"));
    qWarning("Cannot read %s (%s); %s", qUtf8Printable(path),
             qUtf8Printable(error.isEmpty() ? QStringLiteral("not a dictionary") : error),
             kept ? qUtf8Printable(QStringLiteral("a copy was kept as ") + *kept) : "no copy could be kept");
    return std::nullopt;
}

QString PlistFile::damagedCopyPath(const QString& path)
{
    return path + QStringLiteral(".damaged");
}
