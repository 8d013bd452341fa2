/*
 * Builds the Own kind of tile. The client is set before the entry because setVideoEntry already
 * downloads the thumbnail through it.
 */
#include "sharing/OurVideoView.h"

OurVideoView::OurVideoView(QWidget* parent)
    : VideoView(GalleryTileLayout::TileKind::Own, parent)
{
}

OurVideoView::OurVideoView(const AtomFeed::Entry& entry, YoutubeServerInterface* service, QWidget* parent)
    : OurVideoView(parent)
{
    setService(service);
    setVideoEntry(entry);
}
