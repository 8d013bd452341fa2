#pragma once

#include <QStringList>

// The lays a page has: one for each layer position, the middle ground and the foreground. Every drawing of a
// page, the editor's and the one shown while a project file opens, reads these and no more, so a list from a
// damaged or crafted file that names a thousand lays on one page costs what two cost.
namespace PageLays {

inline constexpr int kPerPage = 2;

// The lays of a page's "LaysArray" that it draws, position 1 first: at most kPerPage of them.
QStringList drawn(const QStringList& laysArray);
// Cuts the list to the lays a page can have; answers whether it named more.
bool cutToSize(QStringList& laysArray);

}  // namespace PageLays
