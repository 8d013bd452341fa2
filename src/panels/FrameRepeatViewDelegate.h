#pragma once

#include <QtGlobal>

class FrameRepeatView;

// All three messages are optional.
class FrameRepeatViewDelegate {
public:
    virtual ~FrameRepeatViewDelegate() = default;
    // Cancel: repeatCount() is still the count at opening.
    virtual void frameRepeatViewDidCancel(FrameRepeatView* /*view*/) {}
    // Done: repeatCount() holds the confirmed count.
    virtual void frameRepeatViewDidFinished(FrameRepeatView* /*view*/) {}
    // Minus or plus was pressed; the count being edited.
    virtual void frameRepeatViewChanged(FrameRepeatView* /*view*/, quint64 /*count*/) {}
};
