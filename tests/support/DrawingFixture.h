#pragma once

// Documents built as editing builds them: every element in the document's
// list and, when it has one, in its layer's list.

#include "support/PainterFixture.h"

#include "model/document/CADViewData.h"
#include "model/document/Layer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zor::test {

struct Drawing {
    TCADViewData document;

    TLayer* AddLayer(const std::string& name, bool visible = true, bool printed = true) {
        auto* layer = new TLayer(&document);
        layer->SetName(name);
        layer->SetVisible(visible);
        layer->SetPrinted(printed);
        document.GetLayers().Add(layer);
        return layer;
    }

    // Owned by the document (or by the group when given).
    TElement* Add(std::unique_ptr<TElement> element, TLayer* layer, TElement* group = nullptr) {
        return document.InsertElement(std::move(element), {.layer = layer, .parent = group});
    }

    // A level line at height y, from x - 10 to x + 10.
    TElement* AddLine(double y, TLayer* layer, std::int32_t color = 0, double x = 0) {
        return Add(Element(Shape<TPolyLineGeometry>({{x - 10, y, 0}, {20, 0, 0}}), LineStyle(color)), layer);
    }
};

} // namespace zor::test
