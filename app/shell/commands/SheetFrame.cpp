/*
 * Finds where a parts list should sit on a drawing sheet. TitleBlockNear scans the drawing's
 * top-level elements and keeps those whose symbol the library marks as a drawing frame. It then
 * takes the title block of the one nearest the given point. AboveTitleBlock turns that block and
 * the list's extent into a shift. All boxes are TSheetBox values, ordered by TSheetBox::Of so that
 * left ≤ right and bottom ≤ top whatever corner order the control reports.
 */
#include "SheetFrame.h"

#include "ElementAccess.h"
#include "ElementDefaults.h"
#include "SelectionAccess.h"

#include "database/DMSymbol.h"
#include "language/LanguageStrings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zor::app {

namespace {

// Room left between a parts list and the title block below it.
constexpr double kGap = 5;

TSheetBox RectOf(vecdraft::IElement& element) {
    vecdraft::TxCADRect rect{};
    Check(element.get_Rect(&rect));
    return TSheetBox::Of(rect);
}

// The smallest box covering both; used to grow the fields' extent label by label.
TSheetBox Union(const TSheetBox& a, const TSheetBox& b) {
    return {std::min(a.left, b.left), std::min(a.bottom, b.bottom), std::max(a.right, b.right), std::max(a.top, b.top)};
}

// Edges count as inside, so a box holds itself and a rectangle exactly around the fields can be
// the title block.
bool Holds(const TSheetBox& outer, const TSheetBox& inner) {
    return outer.left <= inner.left && outer.bottom <= inner.bottom && outer.right >= inner.right &&
           outer.top >= inner.top;
}

double Area(const TSheetBox& box) {
    return (box.right - box.left) * (box.top - box.bottom);
}

// A frame lies on the sheet, never inside another element.
bool IsFrame(vecdraft::IElement& element, TDMSymbol& library) {
    if (KindOf(element) != vecdraft::etElement || HasParent(element))
        return false;
    // An element without a symbol ID is never a frame, and the library is not asked about it.
    const QString symbolId = PropertyText(*PropertiesOf(element).Get(), GPropertySymbolID);
    return !symbolId.isEmpty() && IsDrawingFrame(library.GetSymbolAddNameBySymbolID(symbolId));
}

// The fields are the frame's labels; a frame without any has no title block.
std::optional<TSheetBox> TitleBlockOf(vecdraft::IElement& frame) {
    com::ComPtr<vecdraft::IElements> labels;
    Check(frame.get_Labels(labels.Put()));
    std::optional<TSheetBox> fields;
    // A frame that returns no labels collection counts as having none.
    for (std::int32_t i = 0, n = labels ? app::CountOf(*labels.Get()) : 0; i < n; ++i) {
        const TSheetBox box = RectOf(*ItemOf(*labels.Get(), i).Get());
        fields = fields ? Union(*fields, box) : box;
    }
    if (!fields)
        return std::nullopt;
    // Of the rectangles drawn in the frame around all the fields, the one of least area wins: with
    // fields 0..100 by 0..20, a 0..120 by 0..30 box beats a 0..200 by 0..50 one.
    std::optional<TSheetBox> block;
    const com::ComPtr<vecdraft::IElements> children = ChildrenOf(frame);
    for (std::int32_t i = 0, n = app::CountOf(*children.Get()); i < n; ++i) {
        const com::ComPtr<vecdraft::IElement> child = ItemOf(*children.Get(), i);
        vecdraft::TxGeometryType geometry{};
        Check(child->get_GeometryType(&geometry));
        if (geometry != vecdraft::gtRectangle)
            continue;
        const TSheetBox box = RectOf(*child.Get());
        if (Holds(box, *fields) && (!block || Area(box) < Area(*block)))
            block = box;
    }
    return block ? block : fields;
}

} // namespace

TSheetBox TSheetBox::Of(const vecdraft::TxCADRect& rect) {
    // std::minmax orders each pair, so corners (10, 0) and (0, 8) give left 0, right 10, bottom 0,
    // top 8.
    const auto [left, right] = std::minmax(rect.LeftTop.x, rect.RightBottom.x);
    const auto [bottom, top] = std::minmax(rect.LeftTop.y, rect.RightBottom.y);
    return {left, bottom, right, top};
}

double TSheetBox::DistanceTo(const vecdraft::TxCADPoint& at) const {
    // Each axis takes how far the point lies beyond the nearer edge, or 0 between the edges: for a
    // box 0..10 by 0..10 and the point (13, 14) that is 3 and 4, giving a distance of 5.
    const double dx = std::max({left - at.x, 0.0, at.x - right});
    const double dy = std::max({bottom - at.y, 0.0, at.y - top});
    return std::hypot(dx, dy);
}

std::optional<TSheetBox> TitleBlockNear(vecdraft::IVecdraft& control, TDMSymbol& library,
                                        const vecdraft::TxCADPoint& at) {
    const com::ComPtr<vecdraft::IElements> elements = ElementsOf(control);
    double nearest = std::numeric_limits<double>::infinity();
    std::optional<TSheetBox> block;
    // The last of equals is drawn on top.
    for (std::int32_t i = 0, n = CountOf(*elements.Get()); i < n; ++i) {
        const com::ComPtr<vecdraft::IElement> element = ItemOf(*elements.Get(), i);
        if (!IsFrame(*element.Get(), library))
            continue;
        const double distance = RectOf(*element.Get()).DistanceTo(at);
        // Only frames no farther than the best so far build their title block; a frame without
        // labels leaves nearest unchanged, so a farther frame can still win.
        if (distance > nearest)
            continue;
        if (const std::optional<TSheetBox> own = TitleBlockOf(*element.Get())) {
            nearest = distance;
            block = own;
        }
    }
    return block;
}

vecdraft::TxCADPoint AboveTitleBlock(const TSheetBox& list, const TSheetBox& titleBlock) {
    // The list's right edge moves onto the block's, and its bottom moves to kGap above the block's
    // top: a list with right 100 and bottom 20, over a block with right 180 and top 50, moves by
    // (80, 35).
    return {titleBlock.right - list.right, titleBlock.top + kGap - list.bottom, 0};
}

} // namespace zor::app
