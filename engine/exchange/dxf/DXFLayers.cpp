/*
 * Copies the mapped file layers' names, line colours and capture flags onto the document's layers.
 */
#include "exchange/dxf/DXFLayers.h"

#include "model/document/CADViewData.h"
#include "model/document/Layer.h"

namespace zor {

void ApplyDXFLayers(TCADViewData& document, const std::vector<TDXFLayer>& layers) {
    TLayers& documentLayers = document.GetLayers();
    for (const TDXFLayer& layer : layers) {
        // Entries with an index outside the document's layers are skipped; a later entry for the
        // same index overwrites an earlier one.
        if (layer.DocumentLayer < 0 || layer.DocumentLayer >= documentLayers.Count())
            continue;
        TLayer* target = documentLayers.GetItem(layer.DocumentLayer);
        target->GetDefaultStyle().GetLineProperties().SetColor(layer.Color);
        target->SetCapture(layer.Capture);
        target->SetName(layer.Name);
    }
}

} // namespace zor
