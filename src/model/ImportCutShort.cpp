/*
 * Keeps a list of cut-short imports under one user-defaults key: note appends a map holding the
 * project name and two counts, and take reads the whole list, removes the key and turns each
 * well-formed map into a sentence.
 */
#include "model/ImportCutShort.h"

#include "model/PlistValue.h"
#include "platform/UserDefaults.h"

#include <QVariantList>
#include <QVariantMap>

namespace ImportCutShort {

const QString kDefaultsKey = QStringLiteral("PicturesImportCutShort");

namespace {

const QString kProjectKey = QStringLiteral("Project");
const QString kImportedKey = QStringLiteral("Imported");
const QString kPicturesKey = QStringLiteral("Pictures");

}  // namespace

void note(UserDefaults& defaults, const QString& project, qint64 imported, qint64 pictures)
{
    QVariantList records = defaults.arrayForKey(kDefaultsKey);
    records.append(QVariantMap{{kProjectKey, project}, {kImportedKey, imported}, {kPicturesKey, pictures}});
    defaults.setObject(kDefaultsKey, records);
}

QStringList take(UserDefaults& defaults)
{
    const QVariantList records = defaults.arrayForKey(kDefaultsKey);
    // Removed before the loop, so each record is reported once, even one that is skipped as
    // malformed.
    defaults.removeObjectForKey(kDefaultsKey);
    QStringList sentences;
    for (const QVariant& value : records) {
        const QVariantMap record = value.toMap();
        const QVariant project = record.value(kProjectKey);
        const QVariant imported = record.value(kImportedKey);
        const QVariant pictures = record.value(kPicturesKey);
        // A record whose project is missing or not a string, or whose counts PlistValue does not
        // take as numbers, yields no sentence.
        if (project.typeId() != QMetaType::QString || !PlistValue::isNumber(imported) || !PlistValue::isNumber(pictures))
            continue;
        // Only the total picks the noun: 1 gives "1 of 1 picture", 3 gives "2 of 3 pictures".
        const qint64 of = PlistValue::integerValue(pictures);
        sentences.append(QStringLiteral("Importing pictures into \u201c%1\u201d was cut short when the program quit: "
                                        "%2 of %3 %4 came in as pages.")
                             .arg(project.toString())
                             .arg(PlistValue::integerValue(imported))
                             .arg(of)
                             .arg(of == 1 ? QStringLiteral("picture") : QStringLiteral("pictures")));
    }
    return sentences;
}

}  // namespace ImportCutShort
