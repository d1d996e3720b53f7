// Elements that reach the drawing from outside: the templet buffer that the
// host fills and drops, element lists the host hands over, and where they land.

#include "editing/service/EditService.h"

#include "io/MemoryStream.h"
#include "model/connectors/ConnectorSocketElement.h"
#include "model/document/CADViewData.h"
#include "model/elements/ElementTrees.h"
#include "model/geometry/GeometryTransform.h"
#include "view/CADView.h"

#include <unordered_set>

namespace zor {

namespace {

TCADPoint Minus(const TCADPoint& a, const TCADPoint& b) {
    return MakeCADPoint(a.X - b.X, a.Y - b.Y);
}

} // namespace

std::vector<TElement*> TEditService::Pointers(const std::vector<std::unique_ptr<TElement>>& elements) {
    std::vector<TElement*> pointers;
    pointers.reserve(elements.size());
    for (const auto& element : elements)
        pointers.push_back(element.get());
    return pointers;
}

TCADPoint TEditService::JointCentre(const std::vector<TElement*>& elements) {
    TElements list;
    for (TElement* element : elements)
        list.Add(element);
    return CADRectCenter(list.GetRect());
}

void TEditService::MoveTrees(const std::vector<TElement*>& trees, const TCADPoint& offset) {
    if (offset.X == 0 && offset.Y == 0)
        return;
    std::unordered_set<const TElement*> listed(trees.begin(), trees.end());
    TGeometryTransform move;
    move.Reset();
    move.Translate(offset.X, offset.Y);
    for (TElement* element : trees) {
        const auto* socket = dynamic_cast<const TConnectorSocketElement*>(element);
        if (socket && listed.contains(socket->GetOwnerElement()))
            continue;
        move.TransformElement(*element, false, true, true);
    }
}

std::vector<std::unique_ptr<TElement>> TEditService::ReadElements(std::span<const std::uint8_t> record) {
    io::MemoryStream stream(std::vector<std::uint8_t>(record.begin(), record.end()));
    TElements list(&document_);
    LoadElementsFromStream(stream, &document_, list, true);
    const auto trees = [&list] {
        std::vector<std::unique_ptr<TElement>> tops;
        for (TElement* element : list.Items())
            if (!element->GetParent())
                tops.emplace_back(element);
        return tops;
    };
    // Linking may join a tree's top to a group the record names by ID: the
    // trees are the elements still without a group afterwards, or that top
    // would be owned twice.
    try {
        document_.LinkElements(list, false);
    } catch (...) {
        trees();
        throw;
    }
    return trees();
}

void TEditService::SetTempletElement(std::vector<std::uint8_t> record, const ICustomPropertySource* properties,
                                     std::uint8_t kind) {
    templetBuffer_ = std::move(record);
    templetSet_ = templetBuffer_;
    templetHasProperties_ = properties != nullptr;
    templetProperties_.AssignFromInterface(properties);
    templetKind_ = kind;
}

TElement* TEditService::Drop(const TCADPoint& point) {
    if (!enabledEdit_ || templetBuffer_.empty())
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
    return PlaceElement(std::move(element), point, true);
}

TElement* TEditService::PlaceElement(std::unique_ptr<TElement> element, const TCADPoint& point, bool withChildren) {
    if (!enabledEdit_ || !element)
        return nullptr;
    TCADPoint offset = Minus(point, CADRectCenter(element->GetRect()));
    // The new element is in no layer yet, so nothing of the drawing is left out.
    SnapElementsExcept({element.get()}, offset, {});
    MoveTrees({element.get()}, offset);
    return AddElement(std::move(element), "元件", withChildren);
}

void TEditService::LoadElements(std::vector<std::unique_ptr<TElement>> trees, const TCADPoint& point) {
    if (!enabledEdit_ || trees.empty())
        return;
    const std::vector<TElement*> pointers = Pointers(trees);
    MoveTrees(pointers, Minus(point, JointCentre(pointers)));
    AddElements(std::move(trees), true);
}

} // namespace zor
