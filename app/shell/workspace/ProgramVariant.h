#pragma once

#include "Program.h"

namespace zor::app::variant {

// The program this build is linked as: what a main window or a start that is
// handed none is, as tests and benches make them. Each program defines it.
const IProgram& LinkedProgram();

// Whether the linked program keeps the recent-files list.
bool KeepsFileHistory();

} // namespace zor::app::variant
