#pragma once

#include <QString>

// Draws the built-in backgrounds into `outDir` under the file names the background library installs (every
// frame and its icon), and the blank canvas-sized picture "emptyImage.png". Deterministic: the same build
// always draws the same pixels. False when a file could not be written.
bool drawBackgrounds(const QString& outDir);
