#pragma once

// Elements and geometries for the transform tests.

#include "GeometryRecords.h"
#include "support/PointTestUtil.h"

#include "model/elements/Element.h"
#include "model/elements/LabelElement.h"
#include "model/geometry/CADGeometries.h"

#include <memory>

namespace zor::test {

inline std::unique_ptr<TRectangleGeometry> RectGeometry(double left, double top, double right, double bottom) {
    auto g = std::make_unique<TRectangleGeometry>();
    const double hw = (right - left) / 2, hh = (top - bottom) / 2;
    g->SetPointArray({{left + hw, bottom + hh, 0}, {hw, 0, 0}, {0, hh, 0}});
    return g;
}

inline std::unique_ptr<TElement> ElementWith(std::unique_ptr<TGeometry> geometry,
                                             const TCADArrayPoint& connectionPoints = {}) {
    auto e = std::make_unique<TElement>();
    e->SetGeometry(std::move(geometry));
    for (const TCADPoint& p : connectionPoints)
        e->GetConnectionPoints().Add(p);
    return e;
}

// Takes ownership of a child and makes it a member of group.
inline TElement* AddChild(TElement& group, std::unique_ptr<TElement> child) {
    child->SetParent(&group);
    group.GetChildren().Add(child.get());
    return child.release();
}

// A text label of width 4 and height 2 around centre; the owner frees it.
inline TLabelElement* AddLabel(TElement& owner, const TCADPoint& centre) {
    auto* label = new TLabelElement;
    auto text = std::make_unique<TTextGeometry>();
    text->SetPointArray({centre, {2, 0, 0}, {0, 1, 0}});
    label->SetGeometry(std::move(text));
    label->SetParent(&owner);
    label->SetLabelOwner(&owner);
    owner.GetLabels().Add(label);
    return label;
}

// The absolute position of connection point index.
inline TCADPoint PortAt(const TElement& element, int index) {
    TCADPoint p;
    element.GetConnectionPoints().GetPoint(index, p);
    const TCADPoint c = element.GetCenter();
    return MakeCADPoint(p.X + c.X, p.Y + c.Y);
}

} // namespace zor::test
