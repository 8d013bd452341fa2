#pragma once

#include "canvas/DrawType.h"

#include <QPointF>

// One stamp of a brush mask: centred on `centre` (canvas pixels, y up), `size` pixels square, drawn at
// opacity `alpha` from mask copy `copy` (0 unrotated, 1..7 turned by k x 45 degrees).
struct Dab {
    QPointF centre;
    float size = 0;
    float alpha = 0;
    int copy = 0;
    DrawType mode = DrawTypePaint;

    bool operator==(const Dab&) const = default;
};
