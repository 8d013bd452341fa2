#pragma once

#include <QtGlobal>

class PTPaperView;

// The frame manager as a page tile's owner. Every message is optional: a question left unanswered counts as
// yes, a report as nothing to do.
class PTPaperViewDelegate {
public:
    virtual ~PTPaperViewDelegate() = default;

    // A click without drag, at mouse-up; type 0 plain, 1 shift, 2 command (command wins over shift). On yes
    // the tile toggles its selection, or, after a plain click on a page of the strip, opens.
    virtual bool paperViewShouldSelected(PTPaperView* /*view*/, int /*type*/) { return true; }
    // A repeat button was pressed on a key frame whose group repeats `originCount` times.
    virtual void paperViewNeedShowRepeatCountView(PTPaperView* /*view*/, qint64 /*originCount*/) {}
    // The first drag step; no keeps the tile where it is.
    virtual bool paperViewShouldMove(PTPaperView* /*view*/) { return true; }
    // Every drag step, before the tile moves.
    virtual void paperViewMove(PTPaperView* /*view*/) {}
    // The last drag step, after the tile has moved.
    virtual void paperViewFinishMove(PTPaperView* /*view*/) {}
    // The drag ended without a drop (its release was taken): the pages stay where they were.
    virtual void paperViewCancelMove(PTPaperView* /*view*/) {}
};
