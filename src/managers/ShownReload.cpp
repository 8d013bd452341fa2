#include "managers/ShownReload.h"

namespace ShownReload {

bool reloadNow(const Check& check)
{
    // A hidden window has no first painting to keep apart from; a window system that never shows the window
    // does not hold the content back for ever.
    if (!check.windowShown || check.waitsLeft <= 0)
        return true;
    return check.exposed && check.exposedBefore;
}

}  // namespace ShownReload
