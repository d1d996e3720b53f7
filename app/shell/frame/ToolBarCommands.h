#pragma once

namespace zor::app {

class IFrameParts;
class TCommandList;

// The View > ToolBar commands: each shows or hides its tool bar, and its
// check follows the bar however the bar was shown or hidden.
void LinkToolBarCommands(TCommandList& commands, const IFrameParts& frame);

} // namespace zor::app
