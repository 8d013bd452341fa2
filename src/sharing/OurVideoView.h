#pragma once

#include "sharing/VideoView.h"

// The small gallery tile, 106 x 87: the strip of the user's own uploads and an author's other animations.
class OurVideoView : public VideoView {
    Q_OBJECT
public:
    explicit OurVideoView(QWidget* parent = nullptr);
    // Given the client first, then the entry, whose thumbnail it starts to load.
    OurVideoView(const AtomFeed::Entry& entry, YoutubeServerInterface* service, QWidget* parent = nullptr);
};
