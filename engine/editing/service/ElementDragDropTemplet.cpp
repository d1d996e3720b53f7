// The templet that the host sets and drops, and templets dropped on the view.

#include "editing/service/ElementDragDrop.h"

#include "editing/service/EditService.h"

#include "io/MemoryStream.h"
#include "model/document/CADViewData.h"
#include "model/elements/ElementTrees.h"

#include <algorithm>

namespace zor {

void TElementDragDrop::SetTempletElement(std::vector<std::uint8_t> record, const ICustomPropertySource* properties,
                                         std::uint8_t kind) {
    templet_ = std::move(record);
    templetHasProperties_ = properties != nullptr;
    templetProperties_.AssignFromInterface(properties);
    templetKind_ = kind;
}

TElement* TElementDragDrop::Drop(std::span<const std::uint8_t> record, const TCADPoint& point) {
    if (!service_.GetEnabledEdit() || record.empty())
        return nullptr;
    io::MemoryStream stream(std::vector<std::uint8_t>(record.begin(), record.end()));
    TElements list(&document_);
    std::unique_ptr<TElement> element = LoadTempletFromStream(stream, &document_, &list, true);
    document_.LinkElements(list, false);
    // A templet dropped from elsewhere keeps its own properties and kind.
    if (record.data() == templet_.data() || std::ranges::equal(record, templet_)) {
        if (templetHasProperties_) {
            // The host's list first; what the templet brings beside it (the
            // fields its labels show) stays.
            const TCustomProperties own = element->GetProperties();
            TCustomProperties& properties = element->GetProperties();
            properties.Assign(templetProperties_);
            for (int i = 0; i < own.GetCount(); ++i) {
                const std::string& name = own.GetName(i);
                if (properties.IndexOfName(name) >= 0)
                    continue;
                properties.SetValue(name, own.GetValueAt(i));
                const int at = properties.IndexOfName(name);
                properties.SetValueShow(at, own.GetValueShow(i));
                properties.SetIsTitles(at, own.GetIsTitles(i));
                properties.SetIsLabel(at, own.GetIsLabel(i));
            }
        }
        element->SetKind(templetKind_);
    }
    return service_.PlaceElement(std::move(element), point, true);
}

} // namespace zor
