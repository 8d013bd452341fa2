#pragma once

#include <QImage>

// The wooden desk behind the paper: planks of warm oak with soft grain, lit gently from above.
QImage drawDeskBackdrop();
