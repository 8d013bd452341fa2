#pragma once

#include <QImage>
#include <QList>

// One picture of what the canvas stack shows, drawn from the images of its views rather than from the
// screen: each shown view's image stretched over the whole drawing, at the view's alpha, bottom first.
namespace StackCompositor {

struct Layer {
    QImage image;
    qreal alpha = 1;
    bool hidden = false;
};

// A drawing-sized picture of the layers; a hidden layer or one without an image adds nothing.
QImage composite(const QList<Layer>& layers);

}  // namespace StackCompositor
