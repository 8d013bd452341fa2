#pragma once

class QWidget;

// A view's alpha as the desk uses it (1 opaque, 0 invisible but still in place). A widget has none of its
// own, so a view below 1 carries an opacity effect, which Qt skips when fully opaque or fully transparent;
// an image view paints its alpha itself.
namespace ViewAlpha {

void setAlpha(QWidget* view, double alpha);
double alpha(const QWidget* view);

}  // namespace ViewAlpha
