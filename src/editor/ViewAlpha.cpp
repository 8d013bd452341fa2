#include "editor/ViewAlpha.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

void ViewAlpha::setAlpha(QWidget* view, double alpha)
{
    if (!view)
        return;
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
    const auto* effect = view ? qobject_cast<const QGraphicsOpacityEffect*>(view->graphicsEffect()) : nullptr;
    return effect ? effect->opacity() : 1.0;
}
