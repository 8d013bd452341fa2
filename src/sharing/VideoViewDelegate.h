#pragma once

class VideoView;

// Hears of a gallery tile whose picture was pressed.
class VideoViewDelegate {
public:
    virtual ~VideoViewDelegate() = default;

    virtual void videoDidSelected(VideoView* tile) = 0;
};
