#pragma once

#include <QImage>

// The gallery's badges beside its grid, drawn at twice their size in points: a round badge with a filmstrip
// for the community's animations, and one with a star for the user's own collection.
enum class GalleryBadge { Community, Collection };

QImage drawGalleryBadge(GalleryBadge badge);
