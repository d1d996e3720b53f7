#pragma once

#include <string>

namespace zor::app::walk {

// The walk's last steps, written out when the process dies of a signal or a
// sanitizer's report, so that even a crash says how to repeat it.
namespace crash_log {

// Installs the handlers once; header says which walk this is.
void Begin(const std::string& header);
void Push(const std::string& line);
// Replaces the last line (a step's answers arrive after it started).
void ReplaceLast(const std::string& line);

} // namespace crash_log
} // namespace zor::app::walk
