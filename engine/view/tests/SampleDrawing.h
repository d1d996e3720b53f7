/*
 * Builds a fixed circuit drawing for the view tests on top of the Drawing fixture. The constructor
 * sets an A4 page and one layer, then adds each symbol as a group element holding a filled polygon
 * body and a label caption. It adds extra members such as the piston rod and the supply circle,
 * records connection points relative to each symbol's centre, and joins the symbols with two
 * connectors whose paths end exactly on those points. Every helper adds to the shared layer
 * pointer, so the layer is created before any of them runs.
 */
#pragma once

// A small circuit on an A4 page: a supply, a valve and a cylinder with their
// labels, two connectors between them and a title text. Shared by the image
// test and the on-screen check.

#include "ViewFixture.h"

#include "model/connectors/ConnectorElement.h"
#include "model/elements/LabelElement.h"

#include <memory>
#include <string>

namespace zor::test {

struct SampleDrawing : Drawing {
    // Colours, 0x00BBGGRR.
    static constexpr std::int32_t kSymbolColor = 0x000000;
    static constexpr std::int32_t kSymbolFill = 0xE0F0FF;
    static constexpr std::int32_t kConnectorColor = 0x800000;
    static constexpr std::int32_t kTitleColor = 0x008000;

    // Symbol centres and connection points, world millimetres.
    static constexpr TCADPoint kValve{60, 200, 0};
    static constexpr TCADPoint kCylinder{150, 200, 0};
    static constexpr TCADPoint kSupply{60, 120, 0};

    // Connection points are added only after every member of their symbol, because each offset is
    // taken from the centre the element reports at that call.
    SampleDrawing() {
        document.SetPageWidth(210);
        document.SetPageHeight(297);
        layer = AddLayer("Circuit");
        TElement* valve = Symbol(kValve, 24, 12, "V1");
        TElement* cylinder = Symbol(kCylinder, 36, 14, "A1");
        // The piston rod.
        Member(cylinder, Shape<TPolyLineGeometry>({{kCylinder.X + 18, kCylinder.Y, 0}, {14, 0, 0}}),
               LineStyle(kSymbolColor, 2));
        TElement* supply = Symbol(kSupply, 14, 14, "P1");
        Member(supply, Shape<TCircleGeometry>({{kSupply.X, kSupply.Y, 0}, {5, 0, 0}}),
               AreaStyle(kSymbolColor, 0xFFFFFF, 0));
        // The valve's connection points, in index order: 0 at the right edge (72, 200), 1 below
        // (60, 194), 2 at the left edge (48, 200). The connectors refer to them by these indices.
        ConnectionPoint(valve, {kValve.X + 12, kValve.Y, 0}); // to the cylinder
        ConnectionPoint(valve, {kValve.X, kValve.Y - 6, 0});  // from the supply
        ConnectionPoint(valve, {kValve.X - 12, kValve.Y, 0}); // exhaust, left free
        ConnectionPoint(cylinder, {kCylinder.X - 18, kCylinder.Y, 0});
        ConnectionPoint(supply, {kSupply.X, kSupply.Y + 7, 0});

        // Each path is a start point followed by an offset: 150 - 18 - 60 - 12 = 60, so the line
        // runs from the valve's point at x 72 to x 132, the cylinder's left edge.
        Connector(valve, 0, cylinder, 0, {{kValve.X + 12, kValve.Y, 0}, {kCylinder.X - 18 - kValve.X - 12, 0, 0}});
        // From the supply's point (60, 127), up 200 - 6 - 120 - 7 = 67, to (60, 194), which is the
        // valve's point at index 1.
        Connector(supply, 0, valve, 1, {{kSupply.X, kSupply.Y + 7, 0}, {0, kValve.Y - 6 - kSupply.Y - 7, 0}});

        // x 105 is the middle of the 210 mm page width.
        auto title = Element(Frame<TTextGeometry>(105, 260, 60, 8), TextStyle(kTitleColor, 14));
        static_cast<TTextGeometry*>(title->GetGeometry())->SetText("Clamping circuit");
        Add(std::move(title), layer);
    }

    // A group: a filled rectangle body, its label above it.
    TElement* Symbol(const TCADPoint& centre, double width, double height, const std::string& label) {
        // The group gets a default TComplexStyle; its body and caption carry their own styles.
        auto group = std::make_unique<TElement>(&document);
        group->SetKind(etElement);
        group->SetStyle(std::make_unique<TComplexStyle>());
        // The group goes on the layer first, so the body and the caption can then be attached to
        // it.
        TElement* symbol = Add(std::move(group), layer);
        Member(
            symbol,
            Shape<TPolygonGeometry>(
                {{centre.X - width / 2, centre.Y - height / 2, 0}, {width, 0, 0}, {width, height, 0}, {0, height, 0}}),
            AreaStyle(kSymbolColor, kSymbolFill, 0));
        auto caption = std::make_unique<TLabelElement>(&document);
        // The caption sits 5 mm above the body's top edge; for the valve that is 200 + 6 + 5 =
        // 211.
        caption->SetGeometry(Frame<TTextGeometry>(centre.X, centre.Y + height / 2 + 5, 10, 3));
        caption->SetStyle(TextStyle(kSymbolColor, 10));
        caption->SetLabelCaption(label);
        // Inserted through the document with the symbol as its label owner, not added as a group
        // member.
        document.InsertElement(std::move(caption), {.labelOwner = symbol, .keepID = true});
        return symbol;
    }

    // Texts without a frame (line type 9 draws no line).
    static std::unique_ptr<TComplexStyle> TextStyle(std::int32_t color, std::int32_t size) {
        auto style = ComplexStyle(color, "DejaVu Sans", size);
        style->GetLineProperties().SetLineType(9);
        return style;
    }

    // Stored relative to the element's centre.
    static void ConnectionPoint(TElement* element, const TCADPoint& at) {
        // Subtracts the element's current centre from the world point, so the stored value depends
        // on which members are already in the group.
        const TCADPoint centre = element->GetCenter();
        element->GetConnectionPoints().Add(MakeCADPoint(at.X - centre.X, at.Y - centre.Y));
    }

    void Member(TElement* group, std::unique_ptr<TGeometry> geometry, std::unique_ptr<TStyle> style) {
        // Adds the element to the same layer, with the group as its parent.
        Add(Element(std::move(geometry), std::move(style)), layer, group);
    }

    void Connector(TElement* from, int fromIndex, TElement* to, int toIndex, TCADArrayPoint path) {
        auto connector = std::make_unique<TConnectorElement>(&document);
        connector->SetGeometry(Shape<TPolyLineGeometry>(path));
        connector->SetStyle(LineStyle(kConnectorColor, 2));
        // Begin and end name the two elements and indices into their connection point lists,
        // matching the two ends of the path.
        connector->SetBeginElement(from);
        connector->SetBeginIndex(fromIndex);
        connector->SetEndElement(to);
        connector->SetEndIndex(toIndex);
        Add(std::move(connector), layer);
    }

    TLayer* layer = nullptr;
};

} // namespace zor::test
