#pragma once

#include <QtGlobal>

// Which neighbouring pages the onion skin shows under the canvas (DisplayState). Repeat pages count like
// any page; a number outside the project simply has no picture.
namespace OnionSkin {

struct Pages {
    qint64 back = -1;  // shown by backFrame
    qint64 next = -1;  // shown by nextFrame
};

// Both -1 while the onion skin is off (or for an unknown mode).
Pages pagesFor(qint64 displayState, qint64 page);
// Choosing the mode that is on switches the onion skin off.
qint64 stateAfterChoosing(qint64 current, qint64 chosen);

}  // namespace OnionSkin
