#pragma once

class BackgroundManagerVC;

class BackgroundManagerVCDelegate {
public:
    virtual ~BackgroundManagerVCDelegate() = default;

    // Optional: the chosen background changed.
    virtual void backgroundManagerVCDidChange(BackgroundManagerVC*) {}
};
