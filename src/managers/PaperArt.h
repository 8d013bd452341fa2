#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

// The page tiles' artwork (mats and repeat badges) at the sizes the tiles draw it. Each picture is read once
// a run and scaled once for each size, so that painting a screen of tiles only copies pixels. Reading and
// scaling the artwork is most of what a first screen of tiles costs, so the frame manager has the sizes it
// shows first made on a worker before it first opens. Any thread.
class PaperArt {
public:
    // The bundle's picture `name` at `size` points on a screen of `ratio` device pixels a point; a null image
    // when the picture is missing or the size is empty.
    static QImage at(const QString& name, const QSizeF& size, qreal ratio);
    // Makes every picture at every size now, on the calling thread.
    static void prepare(const QStringList& names, const QList<QSize>& sizes, qreal ratio);
};
