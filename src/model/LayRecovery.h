#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Pages put back together from the lay pictures of a project whose list of pages was lost or damaged. Where
// the lays' records survived, lays whose records give them the same first mark (the number of the page that
// drew them) go on one page, each at its record's layer position, the pages in mark order. Every other lay
// takes a page of its own, at its record's position or else the middle ground, in name order (a lay's name is
// the moment it was made).
namespace LayRecovery {

struct Lay {
    QString name;
    qint64 position = 0;  // its record's layer position; 0 when unknown
    qint64 mark = 0;      // its record's first mark; 0 when unknown
};

// Each page's lay names by layer position: entry i is position i + 1, empty where the page has no lay.
QList<QStringList> pages(QList<Lay> lays, int layCount);

// Whether a file of a project folder holds a lay by its name: 17 digits, then ".png".
bool isLayFileName(const QString& fileName);
// Whether a file of a project folder holds a page's icon or snapshot by its name: 17 digits, then "Icon.png" or
// "Snapshot.png".
bool isPageImageFileName(const QString& fileName);

}  // namespace LayRecovery
