#pragma once

// How the gallery's grids order their tiles, largest first.
enum VideoSortType {
    VideoSortTypeNone = 0,     // the list's own order, from its end
    VideoSortTypeUpdated = 1,  // by the entries' update date
    VideoSortTypeRated = 2,    // by likes minus dislikes
    VideoSortTypeViewed = 3,   // by view count
};
