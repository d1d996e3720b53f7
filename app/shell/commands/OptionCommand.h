#pragma once

namespace zor::app {

class TFrmMain;

// Tool > Option: the option dialog over the program's settings, which
// applies what changed to the main window itself.
void ActOptionExecute(TFrmMain& main);

} // namespace zor::app
