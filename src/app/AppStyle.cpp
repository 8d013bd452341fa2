#include "app/AppStyle.h"

#include "app/DeferredIconEngine.h"

#include <QPointer>

QIcon AppStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const
{
    if (standardIcon != SP_ToolBarHorizontalExtensionButton && standardIcon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    // Made later, without the option and the widget, which need not outlive this call (these icons do not
    // depend on them); the style may be gone by then too.
    const QPointer<QStyle> style(baseStyle());
    return QIcon(new DeferredIconEngine([style, standardIcon] {
        return style ? style->standardIcon(standardIcon) : QIcon();
    }));
}
