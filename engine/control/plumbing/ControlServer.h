#pragma once

#include "com/ServerModule.h"

namespace zor {

// The classes the control library serves, in the order it registers them:
// Properties, then the control. Registering writes the in-process server
// entries, the control entries and the type library.
void AddControlClasses(com::ServerModule& module);

} // namespace zor
