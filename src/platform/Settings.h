#pragma once

#include <QString>
#include <QVariant>

// Built-in passwords, keys and hosts, each a setting whose default is the program's original value. A user
// (or a test) overrides them in configDir/Settings.plist or with setValue.
class Settings {
public:
    static constexpr const char* kProjectFilePassword = "ProjectFilePassword";

    static QVariant value(const QString& key);
    static QString string(const QString& key);
    static void setValue(const QString& key, const QVariant& value);
    // Forgets overrides made with setValue and re-reads the settings file.
    static void reload();
};
