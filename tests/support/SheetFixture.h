#pragma once

// The full sheet of the view and printing benchmarks: 10,000 symbols (three
// lines, a circle, a text and two connection points each) and 2,000
// connectors on one layer, on a page of 480 x 270 mm. The document is as a
// file leaves it: every element, group members too, in the document's list
// and in its layer's list.

#include "model/connectors/ConnectorElement.h"
#include "model/document/CADViewData.h"
#include "model/document/Layer.h"
#include "io/MemoryStream.h"
#include "model/elements/Element.h"
#include "model/elements/ElementTrees.h"
#include "model/geometry/CADGeometries.h"
#include "model/styles/AreaStyle.h"
#include "model/styles/ComplexStyle.h"
#include "model/styles/LineStyle.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zor::bench {

constexpr int kColumns = 125;
constexpr int kRows = 80; // 10,000 symbols
constexpr int kConnectors = 2000;
// A grid cell in millimetres: the sheet is 480 x 270 mm, 4 pixels per millimetre.
constexpr double kCellWidth = 480.0 / kColumns;
constexpr double kCellHeight = 270.0 / kRows;

template <class G>
std::unique_ptr<G> Shape(TCADArrayPoint stored) {
    auto geometry = std::make_unique<G>();
    geometry->SetPointArray(stored);
    return geometry;
}

inline std::unique_ptr<TStyle> LineStyle(std::int32_t color) {
    auto style = std::make_unique<TLineStyle>();
    style->GetLineProperties().SetColor(color);
    return style;
}

// The columns that keep the symbols' proportions and put that many symbols
// within the full sheet's page.
inline int FittedColumns(int symbols) {
    int columns = static_cast<int>(std::ceil(std::sqrt(double(symbols) * kColumns / kRows)));
    while ((symbols + columns - 1) / columns * kColumns > kRows * columns)
        ++columns;
    return columns;
}

// Elements of a sheet: each symbol is a group of five, and there is one
// connector for every five symbols.
constexpr int ElementsOf(int symbols) {
    return symbols * 6 + symbols / 5;
}

struct Sheet {
    // Larger sheets go on downwards, row after row of 125 symbols, the
    // connectors spread over their height. More columns draw everything
    // that much smaller, so that more symbols fit on the same width.
    explicit Sheet(int symbols = kRows * kColumns, int columns = kColumns) {
        const double scale = double(kColumns) / columns;
        const int connectors = symbols / 5;
        const int rows = (symbols + columns - 1) / columns;
        const double cellWidth = kCellWidth * scale;
        const double cellHeight = kCellHeight * scale;
        const auto s = [scale](double v) { return v * scale; };
        layer = new TLayer(&document);
        layer->SetName("0");
        layer->SetVisible(true);
        layer->SetPrinted(true);
        document.GetLayers().Add(layer);
        document.SetPageWidth(480);
        document.SetPageHeight(rows * cellHeight);
        // As a paste does: one parts-list update at the end, not one per symbol.
        const TNoticeHold hold(document.Notices());

        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns && row * columns + column < symbols; ++column) {
                const double x = column * cellWidth + s(0.4);
                const double y = row * cellHeight + s(0.4);
                auto symbol = std::make_unique<TElement>(&document);
                symbol->SetKind(etElement);
                symbol->SetStyle(std::make_unique<TComplexStyle>());
                symbol->GetConnectionPoints().Add(MakeCADPoint(s(-1.4), 0));
                symbol->GetConnectionPoints().Add(MakeCADPoint(s(1.4), 0));
                TElement* group = Add(std::move(symbol), nullptr);
                Member(group, Shape<TPolyLineGeometry>({{x, y, 0}, {s(2.8), 0, 0}}), LineStyle(0x000000));
                Member(group, Shape<TPolyLineGeometry>({{x, y, 0}, {0, s(2.4), 0}}), LineStyle(0x000000));
                Member(group, Shape<TPolyLineGeometry>({{x, y + s(2.4), 0}, {s(2.8), 0, 0}, {s(2.8), s(-2.4), 0}}),
                       LineStyle(0x800000));
                auto fill = std::make_unique<TAreaStyle>();
                fill->GetAreaProperties().SetFillType(0);
                fill->GetAreaProperties().SetColor(0xE0F0FF);
                Member(group, Shape<TCircleGeometry>({{x + s(1.4), y + s(1.2), 0}, {s(0.8), 0, 0}}), std::move(fill));
                auto text = std::make_unique<TTextGeometry>();
                text->SetPointArray({{x + s(1.4), y + s(1.2), 0}, {0, s(0.8), 0}, {s(-1.4), 0, 0}});
                text->SetText("K" + std::to_string(row * columns + column));
                auto textStyle = std::make_unique<TComplexStyle>();
                textStyle->GetLineProperties().SetLineType(9);
                textStyle->GetTextProperties().GetFont().SetSize(6);
                Member(group, std::move(text), std::move(textStyle));
            }
        }
        // Placed as on a page 1 / scale times larger, then scaled.
        const int width = 460 * columns / kColumns;
        const int height = static_cast<int>(rows * kCellHeight) - 10;
        for (int i = 0; i < connectors; ++i) {
            const double x = s(5 + static_cast<double>(static_cast<long long>(i) * 37 % width));
            const double y = s(5 + static_cast<double>(static_cast<long long>(i) * 53 % height));
            const double run = s(6 + i % 7);
            const double rise = s(5 + i % 5);
            auto connector = std::make_unique<TConnectorElement>(&document);
            connector->SetGeometry(
                Shape<TPolyLineGeometry>({{x, y, 0}, {run, 0, 0}, {run, rise, 0}, {s(14), rise, 0}}));
            connector->SetStyle(LineStyle(0x0000C0));
            Add(std::move(connector), nullptr);
        }
    }

    TElement* Add(std::unique_ptr<TElement> element, TElement* group) {
        return document.InsertElement(std::move(element), {.layer = layer, .parent = group});
    }

    void Member(TElement* group, std::unique_ptr<TGeometry> geometry, std::unique_ptr<TStyle> style) {
        auto member = std::make_unique<TElement>(&document);
        member->SetGeometry(std::move(geometry));
        member->SetStyle(std::move(style));
        Add(std::move(member), group);
    }

    TCADViewData document;
    TLayer* layer = nullptr;
};

inline Sheet& TheSheet() {
    static Sheet sheet;
    return sheet;
}

// A sheet of about that many elements, made once per size.
inline Sheet& SheetOfElements(int elements) {
    static std::map<int, std::unique_ptr<Sheet>> sheets;
    std::unique_ptr<Sheet>& sheet = sheets[elements];
    if (!sheet)
        sheet = std::make_unique<Sheet>(elements * 5 / 31);
    return *sheet;
}

// The sheet's top-level elements in one record, as a drag of all of them carries it.
inline std::vector<std::uint8_t> TopLevelTemplet(const Sheet& sheet) {
    std::vector<const TElement*> selection;
    for (const TElement* element : sheet.document.GetElements().Items())
        if (!element->GetParent())
            selection.push_back(element);
    TElement root(const_cast<TCADViewData*>(&sheet.document));
    root.SetID(-1);
    root.SetStyle(std::make_unique<TComplexStyle>());
    io::MemoryStream stream;
    SaveTempletToStream(stream, root, selection);
    return stream.TakeBytes();
}

// A sheet of about that many elements drawn small enough to fit the page of
// the full sheet, all of it in a 1920 x 1080 window at display scale 1. Only
// the last one asked for is kept: the largest holds a million elements.
inline Sheet& FittedSheetOfElements(int elements) {
    static std::unique_ptr<Sheet> sheet;
    static int made = 0;
    if (!sheet || made != elements) {
        sheet.reset();
        const int symbols = elements * 5 / 31;
        sheet = std::make_unique<Sheet>(symbols, FittedColumns(symbols));
        made = elements;
    }
    return *sheet;
}

} // namespace zor::bench
