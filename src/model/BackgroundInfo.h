#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// The record of one library background, stored as "BackgroundInfo.plist" in the background's folder.
struct BackgroundInfo {
    QString backgroundName;        // "BackgroundName"
    // "BackgroundFormat", "BackgroundIconFormat": the image and icon file names; for an animated background
    // each holds "%d" where the frame number (from 0) goes. They are file data and never printf formats.
    QString backgroundFormat;
    QString backgroundIconFormat;
    qint64 backgroundCount = 1;    // "BackgroundCount"; see frameCount()
    qint64 backgroundType = 0;     // "BackgroundType"
    QVariantMap extra;             // kept as read, written back unchanged

    // A missing, zero or negative count means one frame.
    qint64 frameCount() const { return backgroundCount > 0 ? backgroundCount : 1; }

    // The record of a user static background named `name`: "<name>.png", "<name>Icon.png", one frame, the
    // type of its prefix.
    static BackgroundInfo userStatic(const QString& name);
    // Empty when the value is not a dictionary; fields of the wrong kind read as empty or 0.
    static std::optional<BackgroundInfo> fromPlist(const QVariant& value);
    QVariantMap toPlist() const;

    friend bool operator==(const BackgroundInfo&, const BackgroundInfo&) = default;
};
