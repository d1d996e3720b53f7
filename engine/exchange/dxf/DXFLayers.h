#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zor {

class TCADViewData;

// A layer of a DXF file's layer table, mapped onto a document layer.
struct TDXFLayer {
    std::string Name;
    // 0x00BBGGRR, from the absolute colour number.
    std::int32_t Color = 0;
    // A negative colour number switches the layer off: its elements are not hit.
    bool Capture = true;
    // The index of the document layer that takes it.
    int DocumentLayer = 0;
};

// Gives each mapped document layer the file layer's name, line colour and
// capture flag. Layers the document does not have are passed over.
void ApplyDXFLayers(TCADViewData& document, const std::vector<TDXFLayer>& layers);

} // namespace zor
