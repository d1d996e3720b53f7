#pragma once

namespace zor::app {

class TFrmMain;

// Tool > Layer Set: fills the layer dialog from the current drawing and
// writes back only what the user changed.
void ActLayerSetExecute(TFrmMain& main);

} // namespace zor::app
