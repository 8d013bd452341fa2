#pragma once

#include <QImage>

// The application icon: a small flip-book fanning open, a bouncing ball drawn on its top page, and a pencil.
QImage drawAppIcon();
