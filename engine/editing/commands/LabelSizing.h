#pragma once

#include "model/math/CADTypes.h"

#include <string>

namespace zor {

class ITextMeasurer;
class TElement;

// The world size of the box that shows text in the label's font: the text
// and 4 pixels more each way, measured at the document's fixed reference so
// that a label has the same size at every zoom and view rotation.
TCADPoint LabelBoxSize(const TElement& label, const std::string& text, ITextMeasurer& measurer);
// Makes the label's text rectangle an unturned box of that size around the
// label's reference point; nothing for a label without a simple geometry.
void SizeLabelToText(TElement& label, const std::string& text, ITextMeasurer& measurer);

} // namespace zor
