#pragma once

#include <QProxyStyle>

// The desktop's own style, with the menu bar's overflow icons read when they are first shown rather than
// when the menu bar is made: reading them loaded every image plugin Qt has before the window could show.
class AppStyle : public QProxyStyle {
    Q_OBJECT
public:
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
