/*
 * Moves list cards between the visible list widget and a hidden shelf, and has them load or give
 * back their parts as the rows in sight change. update walks the cards it last showed, then the
 * cards it last gave parts to, then the rows in sight. It stores new lists of QPointers, so cards
 * deleted in between drop out on the next pass. setHolders must come first.
 */
#include "managers/ProjectListSight.h"

#include "managers/PTProjectView.h"
#include "managers/ProjectListLayout.h"

#include <QSet>
#include <QWidget>

void ProjectListSight::setHolders(QWidget* list, QWidget* shelf)
{
    m_list = list;
    m_shelf = shelf;
}

QList<PTProjectView*> ProjectListSight::update(const QList<PTProjectView*>& cards,
                                              std::pair<qsizetype, qsizetype> inSight, PTProjectView* dragged)
{
    Q_ASSERT(m_list && m_shelf);
    QSet<const PTProjectView*> sight;
    // Every row in [first, last) is read from cards, so each must exist there.
    for (qsizetype row = inSight.first; row < inSight.second; ++row)
        sight.insert(cards[row]);
    QSet<const PTProjectView*> keeping;
    const auto [first, last] = ProjectListLayout::rowsKeepingParts(inSight, cards.size());
    for (qsizetype row = first; row < last; ++row)
        keeping.insert(cards[row]);

    QList<QPointer<PTProjectView>> shown;
    QSet<const PTProjectView*> stillShown;
    for (const QPointer<PTProjectView>& card : std::as_const(m_shown)) {
        // Skips cards deleted since the last update and entries met twice.
        if (!card || stillShown.contains(card))
            continue;
        if (sight.contains(card) || card == dragged) {
            shown.append(card);
            stillShown.insert(card);
        } else {
            // Hidden on the way (unless its owner put it there already).
            if (card->parentWidget() != m_shelf)
                card->setParent(m_shelf);
        }
    }
    QList<QPointer<PTProjectView>> withParts;
    QSet<const PTProjectView*> holding;
    QList<PTProjectView*> gaveBack;
    for (const QPointer<PTProjectView>& card : std::as_const(m_withParts)) {
        if (!card || holding.contains(card))
            continue;
        // A card playing stops, one with its editor open or dragged keeps them.
        if (keeping.contains(card) || card == dragged || !card->unloadParts()) {
            withParts.append(card);
            holding.insert(card);
        } else {
            gaveBack.append(card);
        }
    }
    for (qsizetype row = inSight.first; row < inSight.second; ++row) {
        PTProjectView* card = cards[row];
        // loadParts is called for every card in sight on each update, not only for cards that just
        // came into sight.
        card->loadParts();
        if (!holding.contains(card)) {
            withParts.append(card);
            holding.insert(card);
        }
        if (!stillShown.contains(card)) {
            shown.append(card);
            stillShown.insert(card);
        }
        if (card->parentWidget() != m_list) {
            // Last of the list's children: on top, where Qt's search for the widget under the pointer starts.
            card->setParent(m_list);
            card->show();
        } else if (card->isHidden()) {
            card->show();
            card->raise();
        }
    }
    if (dragged) {
        if (!stillShown.contains(dragged))
            shown.append(dragged);
        // Raised last so the dragged card paints above the others and is found first under the
        // pointer.
        dragged->raise();
    }
    m_shown = shown;
    m_withParts = withParts;
    // Holds only the cards whose unloadParts returned true on this pass.
    return gaveBack;
}

QList<PTProjectView*> ProjectListSight::cardsWithParts() const
{
    QList<PTProjectView*> cards;
    for (const QPointer<PTProjectView>& card : m_withParts) {
        // Cards deleted since the last update are left out.
        if (card)
            cards.append(card);
    }
    return cards;
}
