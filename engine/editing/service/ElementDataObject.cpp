/*
 * Packs a dragged selection into two byte blocks when the drag starts: one as elements with the
 * centre offset, one as a templet. A copy of either block goes to the drag-and-drop layer when a
 * drop target asks for that format. A block whose rendering threw std::length_error stays empty
 * and is refused.
 */
#include "editing/service/ElementDataObject.h"

#include "dragdrop/DragDropConst.h"
#include "dragdrop/DragPayload.h"
#include "io/MemoryStream.h"
#include "model/document/CADViewData.h"
#include "model/elements/ElementTrees.h"
#include "model/styles/ComplexStyle.h"
#include "view/CADView.h"

#include <stdexcept>

namespace zor {

namespace {

// A rendering that cannot be made (elements nested too deep) is not offered
// in that format; the other one may still travel.
template <typename Render>
std::optional<std::vector<std::uint8_t>> Rendered(Render&& render) {
    try {
        return render();
    } catch (const std::length_error&) {
        return std::nullopt;
    }
}

} // namespace

TElementDataObject::TElementDataObject(TCADView& view, const TCADPoint& startPoint,
                                       const std::vector<TElement*>& elements) {
    TElements list;
    for (TElement* element : elements)
        list.Add(element);
    const TCADPoint centre = CADRectCenter(list.GetRect());
    // The offset runs from the press point to the centre of the elements' rectangle. For example,
    // centre (10, 5, 0) and press point (7, 9, 0) give (3, -4, 0).
    offset_ = MakeCADPoint3D(centre.X - startPoint.X, centre.Y - startPoint.Y, centre.Z - startPoint.Z);
    elements_ = Rendered([&] {
        io::MemoryStream stream;
        SaveElementsToStream(stream, list);
        return dragdrop::JoinDragElements(stream.Bytes(), {offset_.X, offset_.Y, offset_.Z});
    });
    templet_ = Rendered([&] {
        io::MemoryStream stream;
        if (elements.size() == 1) {
            SaveTempletToStream(stream, *elements.front());
        } else {
            // The temporary root exists only while this templet block is written.
            TElement root(view.GetDocument());
            root.SetID(-1);
            root.SetStyle(std::make_unique<TComplexStyle>());
            SaveTempletToStream(stream, root, {elements.begin(), elements.end()});
        }
        return stream.TakeBytes();
    });
    // Both formats are announced even when a rendering failed; RenderData then refuses that one.
    SetData(dragdrop::InitElementsFormatEtc(), false);
    SetData(dragdrop::InitTempletFormatEtc(), false);
}

com::HRESULT TElementDataObject::RenderData(const dragdrop::FormatEtc& format, dragdrop::Medium& medium) {
    const std::optional<std::vector<std::uint8_t>>* block = nullptr;
    if (format.cfFormat == dragdrop::CFElements())
        block = &elements_;
    else if (format.cfFormat == dragdrop::CFTempletElement())
        block = &templet_;
    if (!block || !*block)
        return com::E_FAIL;
    medium.tymed = dragdrop::TYMED_HGLOBAL;
    // Each request gets its own copy of the block, so the stored one stays for later requests.
    medium.Bytes = **block;
    return com::S_OK;
}

} // namespace zor
