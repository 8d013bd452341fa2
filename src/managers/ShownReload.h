#pragma once

// When a window's content is made after the window was asked to show. The window system shows the window a
// little later; its first painting is a step of the main thread, and making the content is another: run in
// the same step, the two add up with the waits for the window system that a newly shown window costs, so the
// content waits until the window has been seen on the screen at two checks running, one check apart.
namespace ShownReload {

struct Check {
    bool windowShown = false;    // the window is asked to be on the screen
    bool exposed = false;        // the window system shows it now
    bool exposedBefore = false;  // and did at the previous check (false at the first one)
    int waitsLeft = 0;           // checks still allowed before the content is made anyway
};

// Whether the content is made at this check; if not, the caller checks again one interval later.
bool reloadNow(const Check& check);

}  // namespace ShownReload
