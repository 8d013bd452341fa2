#pragma once

#include <QString>
#include <QtGlobal>

// The gallery's texts that follow from numbers: a video's duration and view count, a comment's age and the
// message key of a failed sign-in.
namespace GalleryText {

// "mm:ss"; the minutes may run past 99.
QString durationText(qint64 seconds);
// "<count> views".
QString viewsText(qint64 count);
// How long ago a comment was made, in the largest whole unit, in the service's own English wording (which
// is not translated). A comment dated after the local clock counts as made just now.
QString ageText(qint64 seconds);
// The string-table key that explains a failed sign-in with the client's error code: a service that cannot
// be reached, a refused account, or anything else. The upload dialog's sign-in is told the same way.
QString signInErrorKey(int code);

}  // namespace GalleryText
