#pragma once

// The seams live with the dialogs in app/libraries, which open modal dialogs too.
#include "skin/Seam.h"
