#pragma once

#include <QString>
#include <QStringList>

// The pictures an import takes from what the user chose in the open panel: a chosen file when its extension
// is one of the accepted ones (compared exactly: "Png" is not accepted), and of a chosen folder every entry
// directly in it (not in its sub-folders) with an accepted extension that is no folder; the import then reads
// and checks each. They go in as pages in the order of
// their whole paths, compared as plain strings (upper case before lower case).
namespace ImportPathList {

// "png", "PNG", "JPEG", "jpeg", "JPG", "jpg", "TIFF", "tiff", in the open panel's order.
const QStringList& acceptedExtensions();
bool isAcceptedPath(const QString& path);
// The ordering of import paths, a strict weak ordering: true when `a` comes before `b`, never for equal
// paths.
bool importPathComparator(const QString& a, const QString& b);
// The sorted picture paths of the chosen files and folders.
QStringList picturePaths(const QStringList& chosen);

}  // namespace ImportPathList
