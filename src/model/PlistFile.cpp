/*
 * Reads a property-list file into a dictionary. When the file exists but fails to read, it is set
 * aside under a ".damaged" name before the reason is reported.
 */
#include "model/PlistFile.h"

#include "platform/CopyAside.h"

#include <QFileInfo>

std::optional<QVariantMap> PlistFile::readDictionary(const QString& path)
{
    return readDictionary(path, PropertyList::Bounds()).dictionary;
}

PlistFile::Reading PlistFile::readDictionary(const QString& path, const PropertyList::Bounds& bounds)
{
    Reading reading;
    // A missing file is no fault: it gives no problem text, nothing is kept, and no warning is
    // logged.
    if (!QFileInfo::exists(path))
        return reading;
    PropertyList::Report report;
    const std::optional<QVariant> value = PropertyList::read(path, bounds, &report);
    reading.textsCut = report.textsCut;
    if (value && value->typeId() == QMetaType::QVariantMap) {
        reading.dictionary = value->toMap();
        return reading;
    }
    reading.problem = report.error.isEmpty() ? QStringLiteral("not a dictionary") : report.error;
    reading.beyondBounds = report.beyondBounds;
    // Only a file that is beyond the bounds and larger than maxBytes is moved away; any other
    // failure leaves the original in place and keeps a copy.
    const bool tooLarge = report.beyondBounds && QFileInfo(path).size() > bounds.maxBytes;
    const std::optional<QString> kept = tooLarge ? CopyAside::moveAway(path, QStringLiteral(".damaged"))
                                                 : CopyAside::keep(path, QStringLiteral(".damaged"));
    reading.keptAs = kept.value_or(QString());
    qWarning("Cannot read %s (%s); %s", qUtf8Printable(path), qUtf8Printable(reading.problem),
             kept ? qUtf8Printable(QStringLiteral("it was kept as ") + *kept) : "it could not be kept");
    return reading;
}

QString PlistFile::damagedCopyPath(const QString& path)
{
    // Builds the name only; the path actually used is the one CopyAside returns into keptAs.
    return path + QStringLiteral(".damaged");
}
