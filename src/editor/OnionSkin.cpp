/*
 * Maps the onion-skin mode to the two neighbouring page numbers it shows, and turns the mode off
 * when the active one is chosen again.
 */
#include "editor/OnionSkin.h"

#include "editor/EditorState.h"

OnionSkin::Pages OnionSkin::pagesFor(qint64 displayState, qint64 page)
{
    switch (displayState) {
    case DisplayStateA:
        return {page - 2, page - 1};
    case DisplayStateB:
        return {page - 1, page + 1};
    case DisplayStateC:
        return {page + 1, page + 2};
    default:
        return {};
    }
}

qint64 OnionSkin::stateAfterChoosing(qint64 current, qint64 chosen)
{
    return chosen == current ? qint64{DisplayStateOff} : chosen;
}
