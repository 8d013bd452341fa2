#pragma once

#include <QPointF>
#include <QSizeF>

// Pop-ups over the desk keep the arrow while the pointer is on them: each pointer move shows the arrow
// again if the canvas hid it, and locks cursor changes for 5 s while the pointer is well inside the pop-up
// (its bounds inset by the margin), for 0.1 s near its edge.
namespace PopUpCursor {

// `position` is y-down in a pop-up of the given size.
void keepArrow(QPointF position, QSizeF size, double margin);

}  // namespace PopUpCursor
