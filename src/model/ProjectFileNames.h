#pragma once

#include "model/PageInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

// The files a page's names lead to in a project folder (a lay's picture "<lay>.png", a page's icon and
// snapshot "<icon>Icon.png" and "<icon>Snapshot.png"), and the names from a list that must not lead there as
// they stand. Beside them the folder holds files the program keeps for itself whatever the list says: the
// list, the background's picture, icon and plain colour, the sound. A name from a file made elsewhere that
// leads to one of those, or a page's icon name that leads to a lay's picture, would have the program write a
// plain colour or a thumbnail over a drawing, or delete the background with a lay: such a name is replaced
// when the list is read, as a name that could leave the folder is.
namespace ProjectFileNames {

// Whether the program keeps a file of this name in a project folder for a use of its own.
bool isProgramFile(const QString& fileName);

struct Unusable {
    QStringList lays;   // each once, in the order met
    QStringList icons;  // each once, in the order met
};

// The lay names of the pages and the lay records, and the icon names of the pages, that cannot name their
// files as they stand: names that are no safe file name, names whose files the program keeps for itself, and
// icon names whose icon or snapshot is a lay's picture. There the icon gives way: it is drawn again from the
// lays, and nothing draws a lay again.
Unusable unusable(const QList<PageInfo>& pages, const QList<PageInfo>& setAside, const QStringList& layRecords);

// The file in the project folder `folder` that holds the drawing of a lay of this name, whatever the name:
// "<lay>.png" where a project file's entry of that name was unpacked. Empty when there is none, when the name
// leads out of the folder or through a link, or when what is there is no regular file (a FIFO is never opened).
QString drawingOf(const QString& folder, const QString& lay);

}  // namespace ProjectFileNames
