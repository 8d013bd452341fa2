#pragma once

#include <QtGlobal>

class RollView;

// How the page roller turned.
enum RollStatus : int {
    RollStatusBack = 0,
    RollStatusIdle = 1,
    RollStatusForward = 2,
};

class RollViewDelegate {
public:
    virtual ~RollViewDelegate() = default;

    // A completed turn; `pageCount` is the count the roller shows.
    virtual void rollViewDidRoll(RollView* roller, RollStatus status, quint64 pageCount) = 0;
};
