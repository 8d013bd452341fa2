#pragma once

#include "sharing/AtomFeed.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;
class Spinner;

// The gallery's pages are built in code from these parts, at fixed frames (y-down, in the page).
namespace GalleryWidgets {

inline const QColor kGridPaper(236, 233, 226);
inline const QColor kStripShade(30, 24, 20);

// A label for text that may come from the service: plain text, never markup.
QLabel* textLabel(QWidget* parent, const QRect& frame, int pixelSize = 13, bool bold = false);
QPushButton* button(QWidget* parent, const QString& title, const QRect& frame, bool checkable = false);
// A spinner, shown only while it turns.
Spinner* spinner(QWidget* parent, const QRect& frame);
// A scroll view over a document that the gallery's layouts place.
QScrollArea* scrollView(QWidget* parent, const QRect& frame, const QColor& paper, Qt::Orientation scrolling);
// Places a tile at a y-up origin inside a document of the given height.
void placeTile(QWidget* tile, const QPointF& origin, double documentHeight);

// Takes every tile off the screen and lets it go.
template <typename Tile>
void clearTiles(QList<Tile*>& tiles)
{
    for (Tile* tile : tiles) {
        tile->hide();
        tile->deleteLater();
    }
    tiles.clear();
}

template <typename Tile>
QList<AtomFeed::Entry> entriesOf(const QList<Tile*>& tiles)
{
    QList<AtomFeed::Entry> entries;
    for (const Tile* tile : tiles)
        entries.append(tile->videoEntry());
    return entries;
}

}  // namespace GalleryWidgets
