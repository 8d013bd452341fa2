#pragma once

class DeleteAlertView;

// The choice of the frame action chooser.
enum DeleteAlertAction : int {
    DeleteAlertActionDelete = 0,  // delete the frame
    DeleteAlertActionClear = 1,   // clear the frame
};

// Both messages are optional. The chooser never removes itself: the delegate removes it
// (DeleteAlertView::removeFromSuperview) when either arrives.
class DeleteAlertViewDelegate {
public:
    virtual ~DeleteAlertViewDelegate() = default;
    // A press landed outside the chooser's panel.
    virtual void deleteAlertViewDidCancel(DeleteAlertView* /*view*/) {}
    virtual void deleteAlertViewDidSelectAction(DeleteAlertView* /*view*/, DeleteAlertAction /*action*/) {}
};
