#pragma once

#include <functional>

class QWidget;

// Escape closes the pop-ups of the window that has the keyboard: the menus, lists, panels and modes that open
// inside a window's view (the background manager's menu, library and colour panel, the palette list, the
// colour panel, the eyedropper, the frame manager's repeat-count editor, the brush chooser's strip, the clip
// tool's box and its stamp list, the project strip's combine mode). Each registers once with what closes it.
// An Escape pressed while one or more of them show in that window closes each of them, as a press beside
// them closes them, and goes no further; with none shown the key goes on as usual. Main thread only.
namespace PopUpEscape {

// `close` closes `popUp`; it is called only while `popUp` exists and shows. The registration ends with the
// pop-up.
void add(QWidget* popUp, std::function<void()> close);

}  // namespace PopUpEscape
