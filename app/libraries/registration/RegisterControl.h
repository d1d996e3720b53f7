#pragma once

#include <string>

namespace zor::app {

// The file name of the control library in the program's folder.
inline constexpr const char* kControlLibraryName = "libVecdraftControl.so";

// Registers the control library of the code folder in the per-user registry,
// in process: entries of the control's classes and type library that name
// another folder are removed first (nothing is loaded from there), then the
// library is loaded from the code folder and registers itself. Only then is
// the folder stored (WriteRegPath). False, with the reason in `error`, when
// anything fails; a damaged registry file is left as it is.
bool RegisterControl(std::string* error = nullptr);

} // namespace zor::app
