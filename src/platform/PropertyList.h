#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

// Property lists over libplist. Values map to QVariant: dictionary <-> QVariantMap, array <-> QVariantList
// (or QStringList), string <-> QString, integer <-> qint64 (any integer type on writing, within the signed
// 64-bit range), real <-> double (or float), boolean <-> bool, data <-> QByteArray, date <-> QDateTime (UTC;
// XML keeps whole seconds of the years 1 to 9999, binary milliseconds of any year). Other types cannot be
// written. Numbers never pass through the C locale, so a decimal-comma user locale changes nothing.
class PropertyList {
public:
    enum class Format { Xml, Binary };

    // Reads XML or binary; empty when the file is missing, unreadable or not a property list, and when
    // it nests or (through shared references) expands beyond what is safe to build.
    static std::optional<QVariant> read(const QString& path, QString* error = nullptr);
    static std::optional<QVariant> fromData(const QByteArray& data, QString* error = nullptr);

    // Empty when the value holds something without a property list form.
    static QByteArray toData(const QVariant& value, Format format = Format::Xml);
    // Writes atomically: a failed write leaves any earlier file whole and answers false.
    static bool write(const QString& path, const QVariant& value, Format format = Format::Xml);
};
