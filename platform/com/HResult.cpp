#include "com/HResult.h"
// The codes are constants; this unit keeps the shared library non-empty until
// the rest of the component layer lands.
