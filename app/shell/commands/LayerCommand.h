#pragma once

#include <QPointer>

namespace zor::app {

class IWorkspace;
class TfrmLayerAndBackground;

// Tool > Layer Set: fills the layer dialog from the current drawing and
// writes back only what the user changed. The caller keeps the dialog
// between runs; it is made at first use.
void ActLayerSetExecute(IWorkspace& main, QPointer<TfrmLayerAndBackground>& kept);

} // namespace zor::app
