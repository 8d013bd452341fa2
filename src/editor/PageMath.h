#pragma once

#include <QString>

// The editor's page numbers: 1-based, and the current page always the key frame of its run.
namespace PageMath {

// A requested page brought into 1 .. pageCount (to the count when above it, then to 1 when below 1).
qint64 clampedPage(qint64 page, qint64 pageCount);
// The page mark, "%03ld/%03ld".
QString pageMarkText(qint64 page, qint64 pageCount);

}  // namespace PageMath
