#pragma once

// The full sheet of the view and printing benchmarks: 10,000 symbols (three
// lines, a circle, a text and two connection points each) and 2,000
// connectors on one layer, on a page of 480 x 270 mm. The document is as a
// file leaves it: every element, group members too, in the document's list
// and in its layer's list.

#include "model/connectors/ConnectorElement.h"
#include "model/document/CADViewData.h"
#include "model/document/Layer.h"
#include "model/elements/Element.h"
#include "model/geometry/CADGeometries.h"
#include "model/styles/AreaStyle.h"
#include "model/styles/ComplexStyle.h"
#include "model/styles/LineStyle.h"

#ifdef QT_WIDGETS_LIB
#include <QApplication>
#endif

#include <map>
#include <memory>
#include <string>

namespace zor::bench {

constexpr int kColumns = 125;
constexpr int kRows = 80; // 10,000 symbols
constexpr int kConnectors = 2000;
// A grid cell in millimetres: the sheet is 480 x 270 mm, 4 pixels per millimetre.
constexpr double kCellWidth = 480.0 / kColumns;
constexpr double kCellHeight = 270.0 / kRows;

#ifdef QT_WIDGETS_LIB
inline void EnsureApplication() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    // Never destroyed: the program ends with it.
    static QApplication* app = nullptr;
    if (!app) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = new QApplication(argc, argv);
    }
}
#endif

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

// Elements of a sheet: each symbol is a group of five, and there is one
// connector for every five symbols.
constexpr int ElementsOf(int symbols) {
    return symbols * 6 + symbols / 5;
}

struct Sheet {
    // Larger sheets go on downwards, row after row of 125 symbols, the
    // connectors spread over their height.
    explicit Sheet(int symbols = kRows * kColumns) {
        const int connectors = symbols / 5;
        const int rows = (symbols + kColumns - 1) / kColumns;
        layer = new TLayer(&document);
        layer->SetName("0");
        layer->SetVisible(true);
        layer->SetPrinted(true);
        document.GetLayers().Add(layer);
        document.SetPageWidth(480);
        document.SetPageHeight(rows * kCellHeight);
        // As a paste does: one parts-list update at the end, not one per symbol.
        const TNoticeHold hold(document.Notices());

        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < kColumns && row * kColumns + column < symbols; ++column) {
                const double x = column * kCellWidth + 0.4;
                const double y = row * kCellHeight + 0.4;
                auto symbol = std::make_unique<TElement>(&document);
                symbol->SetKind(etElement);
                symbol->SetStyle(std::make_unique<TComplexStyle>());
                symbol->GetConnectionPoints().Add(MakeCADPoint(-1.4, 0));
                symbol->GetConnectionPoints().Add(MakeCADPoint(1.4, 0));
                TElement* group = Add(std::move(symbol), nullptr);
                Member(group, Shape<TPolyLineGeometry>({{x, y, 0}, {2.8, 0, 0}}), LineStyle(0x000000));
                Member(group, Shape<TPolyLineGeometry>({{x, y, 0}, {0, 2.4, 0}}), LineStyle(0x000000));
                Member(group, Shape<TPolyLineGeometry>({{x, y + 2.4, 0}, {2.8, 0, 0}, {2.8, -2.4, 0}}),
                       LineStyle(0x800000));
                auto fill = std::make_unique<TAreaStyle>();
                fill->GetAreaProperties().SetFillType(0);
                fill->GetAreaProperties().SetColor(0xE0F0FF);
                Member(group, Shape<TCircleGeometry>({{x + 1.4, y + 1.2, 0}, {0.8, 0, 0}}), std::move(fill));
                auto text = std::make_unique<TTextGeometry>();
                text->SetPointArray({{x + 1.4, y + 1.2, 0}, {0, 0.8, 0}, {-1.4, 0, 0}});
                text->SetText("K" + std::to_string(row * kColumns + column));
                auto textStyle = std::make_unique<TComplexStyle>();
                textStyle->GetLineProperties().SetLineType(9);
                textStyle->GetTextProperties().GetFont().SetSize(6);
                Member(group, std::move(text), std::move(textStyle));
            }
        }
        const int height = static_cast<int>(rows * kCellHeight) - 10;
        for (int i = 0; i < connectors; ++i) {
            const double x = 5 + (i * 37 % 460);
            const double y = 5 + (static_cast<long long>(i) * 53 % height);
            const double run = 6 + i % 7;
            const double rise = 5 + i % 5;
            auto connector = std::make_unique<TConnectorElement>(&document);
            connector->SetGeometry(Shape<TPolyLineGeometry>({{x, y, 0}, {run, 0, 0}, {run, rise, 0}, {14, rise, 0}}));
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

// Programs that paint need the application first; the others need no widgets.
inline Sheet& TheSheet() {
#ifdef QT_WIDGETS_LIB
    EnsureApplication();
#endif
    static Sheet sheet;
    return sheet;
}

// A sheet of about that many elements, made once per size.
inline Sheet& SheetOfElements(int elements) {
#ifdef QT_WIDGETS_LIB
    EnsureApplication();
#endif
    static std::map<int, std::unique_ptr<Sheet>> sheets;
    std::unique_ptr<Sheet>& sheet = sheets[elements];
    if (!sheet)
        sheet = std::make_unique<Sheet>(elements * 5 / 31);
    return *sheet;
}

} // namespace zor::bench
