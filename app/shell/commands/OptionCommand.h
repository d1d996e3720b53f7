#pragma once

namespace zor::app {

class ICommandWorkspace;

// Tool > Option: the option dialog over the program's settings, which
// applies what changed through the workspace's option host.
void ActOptionExecute(ICommandWorkspace& main);

} // namespace zor::app
