#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// The record of one page as "Project.plist" stores it. Keys the program does not know are carried in
// `extra` and written back unchanged, so a file from a newer version loses nothing by passing through.
struct PageInfo {
    static constexpr qint64 kKeyFrame = 1;
    static constexpr qint64 kDuplicate = 2;

    QStringList laysArray;                 // "LaysArray": entry i is the lay of layer position i + 1
    QString iconName;                      // "IconName": base name of the icon and snapshot files
    std::optional<qint64> frameInfo;       // "kFrameInfo": 1 key frame, 2 duplicate; absent = key frame
    std::optional<qint64> repeatNumber;    // "kReapeatNumber": pages of the group; absent = 1
    std::optional<qint64> layOpenMark;     // "ImageLayOpenMarkKey": bit i = lay i visible at the last refresh
    QVariantMap extra;

    bool isKeyFrame() const { return !frameInfo || *frameInfo == kKeyFrame; }
    bool isDuplicate() const { return frameInfo == kDuplicate; }

    static PageInfo fromPlist(const QVariantMap& plist);
    QVariantMap toPlist() const;

    friend bool operator==(const PageInfo&, const PageInfo&) = default;
};
