#pragma once

#include "canvas/BrushType.h"
#include "canvas/DrawType.h"

// What a tool does with a stroke and how the editor offers it, one row per BrushType.
struct BrushTraits {
    // The brush mask in the bundle; null for the fill tool, which draws no dabs and so keeps the previous
    // tool's flags and masks.
    const char* maskName;
    DrawType drawType;
    // Each dab takes one of the mask's seven turned copies at random, else the unturned one.
    bool enableRotate;
    // Dabs keep a gap of an eighth of their size; else every sample is a dab.
    bool enableDis;
    // The smoother keeps its curve points whole (anti-aliased lines).
    bool anti;
    // The opacity is divided by this for each dab.
    float alphaDegree;
    // With pressure scaling the size, the dabs take the smoother's widths; the eraser keeps its size.
    bool followsWidths;
    // The brush ring shows the mask in the brush colour; the eraser's ring shows its own mask.
    bool tintedRing;
    // How large the brush ring is drawn against the brush size.
    float ringFactor;
    // The fountain pen: its own width curve in place of the smoother, and no pressure switches.
    bool fountainPen;
    // The smallest size the editor's size knob offers for the tool.
    float minSize;

    static const BrushTraits& of(BrushType type);
};
