#pragma once

// A document with one layer for parts-list tests, its elements and a text
// measurer whose sizes are easy to reckon with.

#include "support/DocumentElements.h"

#include "com/Variant.h"
#include "model/document/CADViewData.h"
#include "model/document/Layer.h"
#include "model/elements/DocumentEditService.h"
#include "model/elements/ElementFactory.h"
#include "model/geometry/StyleGeometry.h"
#include "model/geometry/TextGeometry.h"
#include "model/geometry/TextLines.h"
#include "model/geometry/TextMeasurer.h"
#include "model/grid/GridElement.h"
#include "model/styles/ComplexStyle.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace zor::test {

// 1 mm per byte of the longest line, 3 mm per line, whatever the font.
class TMillimetreMeasurer : public ITextMeasurer {
public:
    double GetDisplayScale() const override { return 1; }
    TPoint MeasureText(const TCADFont&, const std::string& text) override {
        const std::vector<std::string> lines = SplitTextLines(text);
        std::size_t longest = 0;
        for (const std::string& line : lines)
            longest = std::max(longest, line.size());
        return {static_cast<std::int32_t>(longest * 4), static_cast<std::int32_t>(lines.size() * 12)};
    }
    double PixelsToWorld(std::int32_t pixels) const override { return pixels / 4.0; }
};

// A view at some zoom whose measurements a layout must not use.
class TZoomedView : public ITextMeasurer, public IDocumentEditService {
public:
    explicit TZoomedView(double scale) : scale_(scale) {}
    double GetDisplayScale() const override { return scale_; }
    TPoint MeasureText(const TCADFont&, const std::string& text) override {
        return {static_cast<std::int32_t>(text.size() * 40 * scale_), static_cast<std::int32_t>(50 * scale_)};
    }
    double PixelsToWorld(std::int32_t pixels) const override { return pixels / (4.0 * scale_); }
    ITextMeasurer* GetTextMeasurer() override { return this; }

private:
    double scale_;
};

struct TProp {
    std::string name;
    com::Variant value;
    bool isTitles = true;
    bool valueShow = true;
};

inline com::Variant Text(const char* text) {
    return com::Variant::FromUtf8(text);
}

class TGridDocument {
public:
    TGridDocument() {
        layer_ = new TLayer(&document);
        document.GetLayers().Add(layer_);
    }

    TCADViewData document;

    // An element of a kind with a complex style and properties, on the layer
    // and in the document (in a group when a parent is given).
    TElement* Add(std::uint8_t kind, std::initializer_list<TProp> props, const std::string& name = "",
                  TElement* parent = nullptr) {
        auto element = ElementFactory().CreateElement(kind, &document);
        element->SetName(name);
        element->SetStyle(std::make_unique<TComplexStyle>());
        // Symbols come listed, as from the library; other kinds as created.
        if (kind == etElement)
            element->SetShowInDetailList(true);
        for (const TProp& p : props) {
            element->GetProperties().SetValue(p.name, p.value);
            const int index = element->GetProperties().IndexOfName(p.name);
            element->GetProperties().SetIsTitles(index, p.isTitles);
            element->GetProperties().SetValueShow(index, p.valueShow);
        }
        return AddToDocument(document, layer_, std::move(element), parent);
    }
    TElement* Symbol(std::initializer_list<TProp> props, const std::string& name = "") {
        return Add(etElement, props, name);
    }
    TGridElement* Grid() { return static_cast<TGridElement*>(Add(etGrid, {})); }
    // Takes an element out of the document and frees it.
    void Delete(TElement* element) { document.EraseElement(element); }

private:
    TLayer* layer_;
};

inline const TTextGeometry& CellText(const TStyleGeometry& cell) {
    return static_cast<const TTextGeometry&>(*cell.GetGeometry());
}

// The texts of one row of the cell table.
inline std::vector<std::string> RowTexts(const TGridElement& grid, int row) {
    std::vector<std::string> texts;
    for (int c = 0; c < grid.GetCellColumnCount(); ++c) {
        const TStyleGeometry* cell = grid.GetCell(row, c);
        texts.push_back(cell ? CellText(*cell).GetText() : "<no cell>");
    }
    return texts;
}

// The names of the listed elements, in row order.
inline std::vector<std::string> RowNames(const TGridElement& grid) {
    std::vector<std::string> names;
    for (const TElement* element : grid.GetRows().Items())
        names.push_back(element->GetName());
    return names;
}

} // namespace zor::test
