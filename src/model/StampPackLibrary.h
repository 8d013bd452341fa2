#pragma once

#include <QString>

// The part of the stamp library that takes in the pieces of a downloaded content pack: a poster image, a
// thumbnails folder and an images folder, each moved from its source path into the named stamp set.
class StampPackLibrary {
public:
    virtual ~StampPackLibrary() = default;

    virtual void restorePosterImage(const QString& sourcePath, const QString& stampName) = 0;
    virtual void restoreThumbnails(const QString& sourcePath, const QString& stampName) = 0;
    virtual void restoreImages(const QString& sourcePath, const QString& stampName) = 0;
    // Lists the stamp set when it is not listed yet.
    virtual void addStampToLocal(const QString& stampName) = 0;
};
