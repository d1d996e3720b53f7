#pragma once

// The view's companions: the page layer under the document, the rulers beside
// it and the grip painter.

#include "view/CADPageLayer.h"
#include "view/CADRuler.h"
#include "view/render/CADDrawKeyPoint.h"
