#pragma once

class PTProjectView;
class QWidget;

// The project manager as a project card's owner: the card asks before it moves, opens or changes its
// selection, and reports each of those afterwards, as well as a confirmed delete request.
class PTProjectViewDelegate {
public:
    virtual ~PTProjectViewDelegate() = default;

    // OK was pressed in the card's delete confirmation.
    virtual void projectViewReceivedDeleteAction(PTProjectView* view) = 0;
    // First step of a drag; false keeps the card where it is.
    virtual bool projectViewShouldMove(PTProjectView* view) = 0;
    // Every drag step, before the card moves.
    virtual void projectViewMove(PTProjectView* view) = 0;
    // The area a dragged card stays inside, whatever the pointer does: the part of a list that shows it, so that
    // the card is seen whole where it will drop. Null: the card's window.
    virtual QWidget* projectViewDragArea(PTProjectView* /*view*/) { return nullptr; }
    // Mouse-up after a drag, after the last move.
    virtual void projectViewFinishMove(PTProjectView* view) = 0;
    // A drag that ended without its mouse-up (an alert took the press): the card goes back to its row.
    virtual void projectViewCancelMove(PTProjectView* /*view*/) {}
    // A click without drag; false turns it into a selection toggle.
    virtual bool projectViewShouldOpen(PTProjectView* view) = 0;
    // The card opened and made its project current.
    virtual void projectViewDidOpen(PTProjectView* view) = 0;
    virtual bool projectViewShouldSelect(PTProjectView* view) = 0;
    virtual bool projectViewShouldDiselect(PTProjectView* view) = 0;
    virtual void projectViewDidSelect(PTProjectView* view) = 0;
    virtual void projectViewDidDiselect(PTProjectView* view) = 0;
};
