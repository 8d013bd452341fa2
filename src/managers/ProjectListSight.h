#pragma once

#include <QList>
#include <QPointer>

#include <utility>

class PTProjectView;

// Which of the project manager's list cards show and which hold their parts, as the list scrolls. The cards in
// sight (and the next to come into it) show and get their parts; a card that leaves sight is hidden, since Qt
// walks a widget's shown children at each paint and pointer event, and one that leaves the rows around it
// (ProjectListLayout::rowsKeepingParts) gives its parts back, so that memory follows the cards in sight rather
// than every card ever seen. Each update looks at the cards it showed or gave parts before and at the rows around
// those in sight, never at the whole list. Main thread only.
class ProjectListSight {
public:
    // `cards` holds the card of each row; `inSight` the rows in sight [first, last). The card being dragged stays
    // shown with its parts, and on top of the others.
    void update(const QList<PTProjectView*>& cards, std::pair<qsizetype, qsizetype> inSight, PTProjectView* dragged);
    // The list cards that hold their parts now.
    QList<PTProjectView*> cardsWithParts() const;

private:
    QList<QPointer<PTProjectView>> m_shown;
    QList<QPointer<PTProjectView>> m_withParts;
};
