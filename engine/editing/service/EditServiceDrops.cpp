// The templet buffer that the host fills and drops.

#include "editing/service/EditService.h"

#include "io/MemoryStream.h"
#include "model/document/CADViewData.h"
#include "model/elements/ElementTrees.h"

namespace zor {

// Stores the host's templet record twice. templetBuffer_ is what Drop reads, and templetSet_ keeps
// the record as set, so that Drop can tell whether the buffer was replaced since. A null
// properties source clears templetHasProperties_.
void TEditService::SetTempletElement(std::vector<std::uint8_t> record, const ICustomPropertySource* properties,
                                     std::uint8_t kind) {
    templetBuffer_ = std::move(record);
    templetSet_ = templetBuffer_;
    templetHasProperties_ = properties != nullptr;
    templetProperties_.AssignFromInterface(properties);
    templetKind_ = kind;
}

TElement* TEditService::Drop(const TCADPoint& point) {
    // Nothing is placed while editing is off or while the buffer is empty.
    if (!GetEnabledEdit() || templetBuffer_.empty())
        return nullptr;
    io::MemoryStream stream(templetBuffer_);
    TElements list(&document_);
    std::unique_ptr<TElement> element = LoadTempletFromStream(stream, &document_, &list, true);
    document_.LinkElements(list, false);
    // A templet dropped from elsewhere keeps its own properties and kind.
    if (templetBuffer_ == templetSet_) {
        if (templetHasProperties_)
            element->GetProperties().Assign(templetProperties_);
        element->SetKind(templetKind_);
    }
    // PlaceElement snaps the element's centre to point and adds it with its children.
    return PlaceElement(std::move(element), point, true);
}

} // namespace zor
