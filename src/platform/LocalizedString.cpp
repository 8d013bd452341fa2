/*
 * Maps identifier keys to text from a table read once, on the first lookup, from the bundle's
 * property list; a key the table lacks answers itself, as does every key when the table cannot be
 * read.
 */
#include "platform/LocalizedString.h"

#include "platform/PropertyList.h"
#include "platform/Resources.h"

#include <QHash>

namespace {

QHash<QString, QString> loadTable()
{
    const QString path = Resources::path(QStringLiteral("Localizable.plist"));
    // Stands as the reason when no path was found, since read is not called then.
    QString error = QStringLiteral("missing");
    const std::optional<QVariant> stored = path.isEmpty() ? std::nullopt : PropertyList::read(path, &error);
    if (!stored || stored->typeId() != QMetaType::QVariantMap) {
        const QString reason = stored ? QStringLiteral("not a dictionary") : error;
        qWarning("LocalizedString: no string table (%s)", qUtf8Printable(reason));
        return {};
    }
    QHash<QString, QString> table;
    const QVariantMap map = stored->toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.value().typeId() == QMetaType::QString)
            table.insert(it.key(), it.value().toString());
    }
    return table;
}

}  // namespace

QString LocalizedString(const QString& key)
{
    // A function-local static, so the file is read only once, on the first call.
    static const QHash<QString, QString> table = loadTable();
    return table.value(key, key);
}
