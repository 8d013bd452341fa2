#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Bundle resources by the names the program uses ("layer_bg.png", "Shapes/...").
class Resources {
public:
    // Full path of a resource, or empty when it does not exist or the name leaves the bundle.
    static QString path(const QString& name);
    static QByteArray data(const QString& name);
    // A null image when missing or undecodable.
    static QImage image(const QString& name);
};
