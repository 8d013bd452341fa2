#pragma once

#include <QtGlobal>

class BrushSelectView;

// The owner of a brush chooser: it may refuse a click's choice, and hears of every choice a click made.
class BrushSelectViewDelegate {
public:
    virtual ~BrushSelectViewDelegate() = default;

    virtual bool brushSelectViewShouldSelectBrush(BrushSelectView* chooser, quint64 index) = 0;
    virtual void brushSelectViewDidSelectBrush(BrushSelectView* chooser, quint64 index) = 0;
};
