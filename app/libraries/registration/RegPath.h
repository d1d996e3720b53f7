#pragma once

#include "com/UserRegistry.h"

#include <string>
#include <string_view>

namespace zor::app {

// The folder the control library was last registered from, with its trailing
// separator, kept in the per-user registry (key "reg", value "reg"). Empty
// when it was never stored. Registry errors raise com::RegistryError.
std::string ReadRegPath(const com::UserRegistry& registry = com::UserRegistry());
void WriteRegPath(std::string_view folder, com::UserRegistry registry = com::UserRegistry());

} // namespace zor::app
