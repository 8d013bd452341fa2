#pragma once

#include <QtGlobal>

class PTPlayView;

// The player's owner: two vetoes and three reports. Every message arrives on the main thread, in the order
// the player acts: playViewshouldPlay -> playViewDidPlay, then per page playViewshouldPlay(page) ->
// playViewDidPlay(page), and exactly one playViewDidStop per stop (also for a stop of an idle player).
class PTPlayViewDelegate {
public:
    virtual ~PTPlayViewDelegate() = default;

    // Asked at the start of play(); false leaves the player idle with no timer.
    virtual bool playViewshouldPlay(PTPlayView* view) = 0;
    // Sent at the end of play(), once the timer runs.
    virtual void playViewDidPlay(PTPlayView* view) = 0;
    // Asked at the start of gotoPage() with the requested page before clamping; false keeps the current page.
    virtual bool playViewshouldPlay(PTPlayView* view, qint64 page) = 0;
    // Sent at the end of gotoPage() with the page now shown (clamped to 0 .. imageCount).
    virtual void playViewDidPlay(PTPlayView* view, qint64 page) = 0;
    // Sent at the end of stop().
    virtual void playViewDidStop(PTPlayView* view) = 0;
};
