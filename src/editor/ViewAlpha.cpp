#include "editor/ViewAlpha.h"

#include "panels/ImageView.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

void ViewAlpha::setAlpha(QWidget* view, double alpha)
{
    if (!view)
        return;
    // An image view paints its own alpha: the canvas's stack is repainted under every move of a clip box,
    // and an effect would render each of its views offscreen for each repaint.
    if (auto* image = qobject_cast<ImageView*>(view)) {
        image->setOpacity(alpha);
        return;
    }
    if (alpha >= 1.0) {
        view->setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha);
}

double ViewAlpha::alpha(const QWidget* view)
{
    if (const auto* image = qobject_cast<const ImageView*>(view))
        return image->opacity();
    const auto* effect = view ? qobject_cast<const QGraphicsOpacityEffect*>(view->graphicsEffect()) : nullptr;
    return effect ? effect->opacity() : 1.0;
}
