/*
 * Shared helpers for the DXF import tests. They build fixture paths and a document with eight
 * named layers, run TDXFImport on a file into that document, and hand back the group of imported
 * elements. Other helpers inspect that group by child name, by its leaf elements and by absolute
 * point coordinates. AlikeEntitiesDXF supplies DXF text for a test to write to a file before
 * importing it.
 */
#pragma once

#include "DXFTestFiles.h"
#include "exchange/dxf/DXFImport.h"
#include "model/document/CADViewData.h"
#include "model/document/Layer.h"
#include "model/elements/Element.h"
#include "model/geometry/SimpleGeometry.h"
#include "model/math/CADMath.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zor::test {

// Joins the directory given by the ZOR_FIXTURES_DIR macro, the dxf subfolder and the name as
// given; nothing checks that the file exists.
inline std::string DXFFixture(const std::string& name) {
    return std::string(ZOR_FIXTURES_DIR) + "/dxf/" + name;
}

// A document with the control's eight layers, named "layer 0" ... "layer 7".
inline std::unique_ptr<TCADViewData> EightLayerDocument() {
    auto document = std::make_unique<TCADViewData>();
    for (int i = 0; i < 8; ++i) {
        auto* layer = new TLayer(document.get());
        layer->SetName("layer " + std::to_string(i));
        document->GetLayers().Add(layer);
    }
    return document;
}

// Runs a full import of the file into the given document and returns the group the importer hands
// over; the group is taken before the local importer goes out of scope.
inline std::unique_ptr<TElement> ImportDXF(const std::string& path, TCADViewData& document) {
    TDXFImport import(path, &document);
    import.Import();
    return import.TakeGroup();
}

// Two red inserts of a block with a line and a circle, then two green lines.
inline std::string AlikeEntitiesDXF() {
    // Code 62 is 1 on both inserts and 3 on both lines. The inserts differ only in their x base
    // point (0 and 5), and the lines only in their end point (1,1 and 2,2).
    return DXFLines({"0",  "SECTION",  "2",  "BLOCKS", "0",  "BLOCK", "2",  "B",      "10", "0",      "20", "0",
                     "0",  "LINE",     "10", "0",      "20", "0",     "11", "1",      "21", "0",      "0",  "CIRCLE",
                     "10", "0",        "20", "0",      "40", "1",     "0",  "ENDBLK", "0",  "ENDSEC", "0",  "SECTION",
                     "2",  "ENTITIES", "0",  "INSERT", "2",  "B",     "10", "0",      "20", "0",      "62", "1",
                     "0",  "INSERT",   "2",  "B",      "10", "5",     "20", "0",      "62", "1",      "0",  "LINE",
                     "10", "0",        "20", "0",      "11", "1",     "21", "1",      "62", "3",      "0",  "LINE",
                     "10", "0",        "20", "0",      "11", "2",     "21", "2",      "62", "3",      "0",  "ENDSEC",
                     "0",  "EOF"});
}

// The element's geometry points in absolute form; none without a simple geometry.
inline TCADArrayPoint AbsolutePoints(const TElement& element) {
    const auto* simple = dynamic_cast<const TSimpleGeometry*>(element.GetGeometry());
    // A null geometry also fails the dynamic_cast, so an element without any geometry gives an
    // empty array too.
    if (!simple)
        return {};
    TCADArrayPoint points = simple->GetPointArray();
    PointsToAbsolute(points);
    return points;
}

// Searches direct children only and returns the first whose name matches exactly, or nullptr when
// none does.
inline TElement* ChildNamed(const TElement& group, const std::string& name) {
    for (TElement* child : group.GetChildren().Items())
        if (child->GetName() == name)
            return child;
    return nullptr;
}

// Every element below the given one without children of its own, depth first.
inline void CollectLeaves(const TElement& element, std::vector<const TElement*>& leaves) {
    // A childless element counts as its own leaf, so calling this on an element without children
    // yields just that element.
    if (element.GetChildren().Count() == 0) {
        leaves.push_back(&element);
        return;
    }
    for (const TElement* child : element.GetChildren().Items())
        CollectLeaves(*child, leaves);
}

// X and Y are checked separately and non-fatally, so a miss names the coordinate that failed and
// the test goes on.
inline void ExpectPoint(const TCADPoint& actual, double x, double y, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.X, x, tolerance);
    EXPECT_NEAR(actual.Y, y, tolerance);
}

} // namespace zor::test
