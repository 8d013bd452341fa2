#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

// Bundle resources by the names the program uses ("layer_bg.png", "Shapes/...").
class Resources {
public:
    // Full path of a resource, or empty when it does not exist or the name leaves the bundle.
    static QString path(const QString& name);
    static QByteArray data(const QString& name);
    // A null image when missing or undecodable. Each picture is decoded once a run and shared: the same
    // artwork appears on many controls, and decoding it is most of what building a window costs.
    static QImage image(const QString& name);
    // Starts decoding these pictures on worker threads; a later image() of one of them takes the result,
    // waiting for it if it is still being decoded. Names that leave the bundle decode nothing.
    static void prefetchImages(const QStringList& names);
};
