// Embedded objects made on request or pasted.

#include "editing/service/EditService.h"

#include "model/document/CADViewData.h"
#include "model/geometry/CADGeometries.h"
#include "model/ole/OleElement.h"
#include "model/styles/AreaStyle.h"
#include "model/styles/StyleProperties.h"

namespace zor {

// Builds an embedded-object element at point that is not yet in the drawing. It has half-axes of
// 2, locked width and height, no outline, and no fill with a white area colour. The caller owns
// it; Paste and DrawOleElement both start from it.
std::unique_ptr<TOLEElement> TEditService::NewOleElement(const TCADPoint& point) {
    auto ole = std::make_unique<TOLEElement>(&document_);
    ole->SetEditService(this);
    ole->SetLockWidth(true);
    ole->SetLockHeight(true);
    if (auto* image = dynamic_cast<TSimpleGeometry*>(ole->GetGeometry()))
        image->SetPointArray({point, MakeCADPoint(0, 2), MakeCADPoint(2, 0)});
    TStyle* style = ole->GetStyle();
    style->GetLineProperties().SetLineType(kNoOutline);
    style->GetLineProperties().SetColor(0);
    if (auto* area = dynamic_cast<TAreaStyle*>(style)) {
        area->GetAreaProperties().SetFillType(kNoFill);
        area->GetAreaProperties().SetColor(kWhite);
    }
    return ole;
}

TOLEElement* TEditService::DrawOleElement(const TCADPoint& point) {
    // Returns null when editing is off or the insert dialog is cancelled; otherwise the element is
    // added without children and returned.
    if (!GetEnabledEdit())
        return nullptr;
    auto ole = NewOleElement(point);
    // A cancelled choice frees the element: nothing is added.
    if (!ole->GetContainer().InsertObjectDialog())
        return nullptr;
    return static_cast<TOLEElement*>(AddElement(std::move(ole), "", false));
}

} // namespace zor
