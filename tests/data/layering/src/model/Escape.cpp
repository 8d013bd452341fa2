#include "../canvas/LayerCanvas.h"
