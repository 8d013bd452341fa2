#pragma once

#include <QList>
#include <QPointer>

#include <utility>

class PTProjectView;
class QWidget;

// Which of the project manager's list cards show and which hold their parts, as the list scrolls. The cards in
// sight (and the next to come into it) show in the list and get their parts; a card that leaves sight goes to a
// hidden shelf, since Qt walks every child of the list, shown or not, at each paint, at each search for the
// widget under the pointer and at each card hidden there; and one that leaves the rows around it
// (ProjectListLayout::rowsKeepingParts) gives its parts back, so that memory follows the cards in sight rather
// than every card ever seen. Each update looks at the cards it showed or gave parts before and at the rows around
// those in sight, never at the whole list. A row far out of sight may have no card at all. Main thread only.
class ProjectListSight {
public:
    // `list` shows the cards in sight; `shelf`, never shown, holds the others. A card keeps its geometry on either.
    // Given before the first update.
    void setHolders(QWidget* list, QWidget* shelf);
    // `cards` holds the card of each row, every row in sight [first, last) `inSight` with one. The card being
    // dragged stays shown with its parts, and on top of the others. Returns the cards that gave their parts back:
    // they have left the rows around those in sight.
    QList<PTProjectView*> update(const QList<PTProjectView*>& cards, std::pair<qsizetype, qsizetype> inSight,
                                 PTProjectView* dragged);
    // The list cards that hold their parts now.
    QList<PTProjectView*> cardsWithParts() const;

private:
    QPointer<QWidget> m_list;
    QPointer<QWidget> m_shelf;
    QList<QPointer<PTProjectView>> m_shown;
    QList<QPointer<PTProjectView>> m_withParts;
};
