/*
 * Tests the DXF import on fixture files and on texts written into a temporary folder. ImportDXF
 * returns one group element that holds a child per placed entity, made for document_ but left
 * outside it, while the document's layers change only through ApplyDXFLayers. The tests check the
 * geometry of each kind of entity, styles and their sharing, layer mapping, nested inserts, limits
 * on nesting and element count, version refusal, and damaged or hostile input, which must fail
 * with TDXFError instead of looping or growing without bound.
 */
#include "DXFImportTestUtil.h"
#include "DXFTestFiles.h"

#include "exchange/dxf/DXFColors.h"
#include "exchange/dxf/DXFError.h"
#include "exchange/dxf/DXFImport.h"
#include "exchange/dxf/DXFLayers.h"
#include "model/geometry/CADGeometries.h"
#include "model/math/CADGeometryFunction.h"
#include "model/styles/AreaStyle.h"
#include "model/styles/ComplexStyle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace zor;
using namespace zor::test;

namespace {

// Sine and cosine of 45 degrees, used for points at pi / 4.
constexpr double kSqrtHalf = std::numbers::sqrt2 / 2;

std::int32_t LineColor(const TElement& element) {
    return element.GetStyle()->GetLineProperties().GetColor();
}

const TTextStyleProperties& TextProperties(const TElement& element) {
    return dynamic_cast<const TComplexStyle&>(*element.GetStyle()).GetTextProperties();
}

// Fill type 0 means solid on either kind of style; any other style counts as not filled.
bool IsSolidFilled(const TElement& element) {
    if (const auto* complex = dynamic_cast<const TComplexStyle*>(element.GetStyle()))
        return complex->GetAreaProperties().GetFillType() == 0;
    if (const auto* area = dynamic_cast<const TAreaStyle*>(element.GetStyle()))
        return area->GetAreaProperties().GetFillType() == 0;
    return false;
}

class DXFImportTest : public ::testing::Test {
protected:
    // The fixture name is turned into a path by DXFFixture, and the result is imported for
    // document_.
    std::unique_ptr<TElement> Import(const std::string& fixture) { return ImportDXF(DXFFixture(fixture), *document_); }

    std::unique_ptr<TCADViewData> document_ = EightLayerDocument();
};

TEST_F(DXFImportTest, OneLineGivesAGroupOfOneWithACloneOfItsStyle) {
    const auto group = Import("line.dxf");
    ASSERT_TRUE(group);
    // The group takes the path it was imported from as its name.
    EXPECT_EQ(group->GetName(), DXFFixture("line.dxf"));
    ASSERT_EQ(group->GetChildren().Count(), 1);
    const TElement& line = *group->GetChildren().GetItem(0);
    EXPECT_EQ(line.GetParent(), group.get());
    EXPECT_EQ(line.GetDocument(), document_.get());
    EXPECT_EQ(line.GetGeometry()->GeometryType(), gtPolyLine);
    const TCADArrayPoint points = AbsolutePoints(line);
    ASSERT_EQ(points.size(), 2u);
    ExpectPoint(points[0], 1, 2);
    ExpectPoint(points[1], 3, 4);
    EXPECT_FALSE(line.GetName().empty()) << "named after its handle";
    EXPECT_EQ(LineColor(line), 0x0000FF);
    EXPECT_EQ(line.GetStyle()->GetLineProperties().GetLineType(), 3);
    ASSERT_TRUE(group->GetStyle());
    // The group gets its own style object, a different pointer from the line's that still carries
    // the same colour.
    EXPECT_NE(group->GetStyle(), line.GetStyle());
    EXPECT_EQ(LineColor(*group), 0x0000FF);
    // Nothing of the document changes.
    EXPECT_EQ(document_->GetElements().Count(), 0);
    EXPECT_EQ(document_->GetLayers().GetItem(0)->GetElements().Count(), 0);
    EXPECT_EQ(line.GetLayer(), nullptr);
}

TEST_F(DXFImportTest, CircleHasItsCentreAndRadiusVector) {
    const auto group = Import("circle.dxf");
    ASSERT_TRUE(group);
    const auto& circle = dynamic_cast<const TCircleGeometry&>(*group->GetChildren().GetItem(0)->GetGeometry());
    ExpectPoint(circle.GetCenter(), 5, 6);
    // The radius is 2.
    EXPECT_DOUBLE_EQ(circle.GetRadius(), 2);
}

// Counter-clockwise from start to end although the header says clockwise.
TEST_F(DXFImportTest, ArcsRunCounterClockwise) {
    const auto group = Import("arc.dxf");
    ASSERT_TRUE(group);
    ASSERT_EQ(group->GetChildren().Count(), 2);
    const TCADArrayPoint first = AbsolutePoints(*group->GetChildren().GetItem(0));
    ASSERT_EQ(first.size(), 3u);
    // The first arc goes from 0 to 90 degrees on radius 10, with its middle at 45 degrees. The
    // second goes from 270 to 360 degrees, with its middle at -45 degrees.
    ExpectPoint(first[0], 10, 0);
    ExpectPoint(first[1], 10 * kSqrtHalf, 10 * kSqrtHalf);
    ExpectPoint(first[2], 0, 10);
    const TCADArrayPoint second = AbsolutePoints(*group->GetChildren().GetItem(1));
    ExpectPoint(second[0], 0, -10);
    ExpectPoint(second[1], 10 * kSqrtHalf, -10 * kSqrtHalf);
    ExpectPoint(second[2], 10, 0);
}

TEST_F(DXFImportTest, SolidsTakeTheirCornersInOutlineOrderAndTheirExtrusion) {
    const auto group = Import("solid.dxf");
    ASSERT_TRUE(group);
    ASSERT_EQ(group->GetChildren().Count(), 3);
    const TElement& square = *group->GetChildren().GetItem(0);
    EXPECT_EQ(square.GetGeometry()->GeometryType(), gtPolygon);
    EXPECT_TRUE(IsSolidFilled(square));
    const TCADArrayPoint corners = AbsolutePoints(square);
    ASSERT_EQ(corners.size(), 4u);
    // The file lists SOLID corners in the order 1, 2, 4, 3, so the import swaps the last two to
    // get the outline order around the square.
    ExpectPoint(corners[0], 0, 0);
    ExpectPoint(corners[1], 10, 0);
    ExpectPoint(corners[2], 10, 10);
    ExpectPoint(corners[3], 0, 10);
    const TCADArrayPoint triangle = AbsolutePoints(*group->GetChildren().GetItem(1));
    // The triangle may come back with three or four corners, so only its last point is checked.
    ASSERT_GE(triangle.size(), 3u);
    ExpectPoint(triangle.back(), 5, 8);
    const TCADArrayPoint extruded = AbsolutePoints(*group->GetChildren().GetItem(2));
    ASSERT_EQ(extruded.size(), 4u);
    // This solid's corners come out at negative X, mirrored by its extrusion.
    ExpectPoint(extruded[0], -1, 0);
    ExpectPoint(extruded[1], -3, 0);
    ExpectPoint(extruded[2], -3, 2);
    ExpectPoint(extruded[3], -1, 2);
}

// Flags 0, 1 and 129 for the old polyline, then for the light one: bit 1 closes both.
TEST_F(DXFImportTest, PolylinesAreClosedByBitOne) {
    const auto group = Import("polylines.dxf");
    ASSERT_TRUE(group);
    std::vector<int> kinds;
    for (const TElement* child : group->GetChildren().Items()) {
        kinds.push_back(child->GetGeometry()->GeometryType());
        EXPECT_EQ(AbsolutePoints(*child).size(), 4u);
    }
    // 129 is 128 + 1, so bit 1 is set and it closes just as flag 1 does, for both polyline forms.
    EXPECT_EQ(kinds, (std::vector<int>{gtPolyLine, gtPolygon, gtPolygon, gtPolyLine, gtPolygon, gtPolygon}));
    ExpectPoint(AbsolutePoints(*group->GetChildren().GetItem(4))[2], 10, 10);
}

TEST_F(DXFImportTest, EllipsesHaveARelativeMajorAxisAndAPerpendicularMinorOne) {
    const auto group = Import("ellipse.dxf");
    ASSERT_TRUE(group);
    ASSERT_EQ(group->GetChildren().Count(), 2);
    const auto& ellipse = dynamic_cast<const TEllipseGeometry&>(*group->GetChildren().GetItem(0)->GetGeometry());
    ExpectPoint(ellipse.GetCenter(), 10, 5);
    ExpectPoint(ellipse.GetAxis1(), 4, 3);
    // Axis 2 is perpendicular to axis 1: 4 * -1.5 + 3 * 2 = 0. It is half as long, since 2.5 is
    // half of 5.
    ExpectPoint(ellipse.GetAxis2(), -1.5, 2);

    const auto& arc = dynamic_cast<const TEllipticArcGeometry&>(*group->GetChildren().GetItem(1)->GetGeometry());
    ASSERT_TRUE(arc.HasPoints(5));
    ExpectPoint(arc.GetStartPoint(), 4, 3);
    ExpectPoint(arc.GetEndPoint(), -1.5, 2);
    // The quarter runs through the parameter pi / 4.
    TCADArrayPoint curve = EllipticArcToPolyLine(arc.GetPointArray(), 80);
    PointsToAbsolute(curve);
    // At pi / 4 the point is centre + (axis1 + axis2) * kSqrtHalf. The end at pi / 2 is centre +
    // axis2 = (8.5, 7).
    const TCADPoint middle = MakeCADPoint(10 + (4 - 1.5) * kSqrtHalf, 5 + (3 + 2) * kSqrtHalf);
    const bool passes =
        std::any_of(curve.begin(), curve.end(), [&](const TCADPoint& p) { return PointDistance(p, middle) < 1e-6; });
    EXPECT_TRUE(passes);
    ExpectPoint(curve.back(), 8.5, 7);
}

TEST_F(DXFImportTest, MTextAttachmentsAndCodes) {
    const auto group = Import("mtext.dxf");
    ASSERT_TRUE(group);
    ASSERT_EQ(group->GetChildren().Count(), 13);
    // Width 20, height 2 at the origin.
    for (int attachment = 1; attachment <= 10; ++attachment) {
        SCOPED_TRACE(attachment);
        const TElement& text = *group->GetChildren().GetItem(attachment - 1);
        // Attachments 1 to 9 form a 3 by 3 grid: column (a - 1) % 3 and row (a - 1) / 3.
        // Attachment 10 is treated like 1.
        const int column = attachment == 10 ? 0 : (attachment - 1) % 3;
        const int row = attachment == 10 ? 0 : (attachment - 1) / 3;
        EXPECT_EQ(TextProperties(text).GetHorizontalAlign(), column);
        EXPECT_EQ(TextProperties(text).GetVerticalAlign(), row);
        const TCADArrayPoint points = AbsolutePoints(text);
        // Point 0 is the box centre. For width 20, column 0 spans 0 to 20 (centre 10) and column 2
        // spans -20 to 0 (centre -10). Row 0 lies below the origin, with centre -1. Point 1 lies
        // half the height above the centre, and point 2 half the width to its left.
        ExpectPoint(points[0], (1 - column) * 10.0, (row - 1) * 1.0);
        ExpectPoint(points[1], (1 - column) * 10.0, (row - 1) * 1.0 + 1);
        ExpectPoint(points[2], (1 - column) * 10.0 - 10, (row - 1) * 1.0);
        EXPECT_EQ(text.GetStyle()->GetLineProperties().GetLineType(), 9);
        EXPECT_EQ(TextProperties(text).GetFont().GetHeight(), -8);
    }
    const auto text = [&](int index) {
        return dynamic_cast<const TTextGeometry&>(*group->GetChildren().GetItem(index)->GetGeometry()).GetText();
    };
    EXPECT_EQ(text(10), "Big red\r\nline two \\ {x} 1/2");
    std::string digits;
    for (int i = 0; i < 60; ++i)
        digits += "0123456789";
    // 600 characters come through whole, with no cut at 255 on import.
    EXPECT_EQ(text(11), digits);
    // No size in the file: the default font's measure, 8 narrow characters of 6 pixels.
    const TCADArrayPoint measured = AbsolutePoints(*group->GetChildren().GetItem(12));
    // Eight characters of 6 pixels give 48 pixels, at 4 pixels per unit plus 3. The default
    // 15-pixel height gives 15 / 4.
    const double width = 48 / 4.0 + 3;
    const double height = 15 / 4.0;
    ExpectPoint(measured[0], width / 2, -height / 2);
    ExpectPoint(measured[2], 0, -height / 2);
    EXPECT_EQ(TextProperties(*group->GetChildren().GetItem(12)).GetFont().GetHeight(), -15);
}

TEST_F(DXFImportTest, TextsFromTheBottomLeftCornerAndZeroHeight) {
    const auto group = Import("text.dxf");
    ASSERT_TRUE(group);
    ASSERT_EQ(group->GetChildren().Count(), 2);
    const TElement& hello = *group->GetChildren().GetItem(0);
    EXPECT_EQ(dynamic_cast<const TTextGeometry&>(*hello.GetGeometry()).GetText(), "Hello");
    const TCADArrayPoint points = AbsolutePoints(hello);
    // Five narrow characters of the default font: 30 pixels, 7.5 millimetres.
    ExpectPoint(points[0], 1 + 3.75, 2 + 1.25);
    ExpectPoint(points[1], 1 + 3.75, 2 + 2.5);
    ExpectPoint(points[2], 1, 2 + 1.25);
    // 2.5 millimetres are 10 pixels, 7.5 points: the font takes 8 points, 11 pixels.
    EXPECT_EQ(TextProperties(hello).GetFont().GetHeight(), -11);
    EXPECT_EQ(TextProperties(hello).GetHorizontalAlign(), thaLeft);
    EXPECT_EQ(TextProperties(hello).GetVerticalAlign(), tvaTop);
    const TElement& zero = *group->GetChildren().GetItem(1);
    // A zero height stays 0, and the second point then coincides in Y with the insertion point, 2.
    EXPECT_EQ(TextProperties(zero).GetFont().GetHeight(), 0);
    ExpectPoint(AbsolutePoints(zero)[1], AbsolutePoints(zero)[0].X, 2);
}

TEST_F(DXFImportTest, SolidHatchesWithBulgedEdges) {
    const auto group = Import("hatch.dxf");
    ASSERT_TRUE(group);
    ASSERT_EQ(group->GetChildren().Count(), 2);
    const TElement& solid = *group->GetChildren().GetItem(0);
    EXPECT_TRUE(IsSolidFilled(solid));
    const auto& paths = dynamic_cast<const TGeometries&>(*solid.GetGeometry());
    ASSERT_EQ(paths.GetCount(), 1);
    TCADArrayPoint outline = dynamic_cast<const TPolygonGeometry&>(paths.GetItem(0)).GetPointArray();
    // The outline is stored relative to the element and is made absolute before measuring.
    PointsToAbsolute(outline);
    // The bulge of 1 on the second vertex is a half circle out to x = 15.
    const TCADRect bounds = PointsBounds(outline);
    EXPECT_NEAR(bounds.Right, 15, 1e-9);
    EXPECT_NEAR(bounds.Left, 0, 1e-9);
    EXPECT_GT(outline.size(), 10u);
    const auto& pattern = dynamic_cast<const TGeometries&>(*group->GetChildren().GetItem(1)->GetGeometry());
    // A hatch that is not solid comes back as an empty TGeometries.
    EXPECT_EQ(pattern.GetCount(), 0);
}

// Ten file layers (with "0" and "Defpoints") onto eight document layers.
TEST_F(DXFImportTest, LayersMapTheFirstFileLayersAndGiveColoursByLayer) {
    TDXFImport import(DXFFixture("layers.dxf"), document_.get());
    import.Import();
    const auto group = import.TakeGroup();
    ASSERT_TRUE(group);

    const std::vector<TDXFLayer>& layers = import.GetLayers();
    // Only as many file layers as the document has, eight, are kept.
    ASSERT_EQ(layers.size(), 8u);
    EXPECT_EQ(layers[0].Name, "0");
    EXPECT_EQ(layers[3].Name, "L2");
    EXPECT_EQ(layers[3].Color, DXFColor(3));
    EXPECT_TRUE(layers[3].Capture);
    EXPECT_EQ(layers[4].Name, "L3");
    EXPECT_EQ(layers[4].Color, DXFColor(4));
    EXPECT_FALSE(layers[4].Capture);
    EXPECT_EQ(layers[7].Name, "L6");
    // Reading the file's layers leaves the document's layer names alone until ApplyDXFLayers.
    EXPECT_EQ(document_->GetLayers().GetItem(3)->GetName(), "layer 3") << "the import leaves the layers";

    EXPECT_EQ(LineColor(*ChildNamed(*group, "A1")), 0x00FF00) << "by layer, found without regard to case";
    // An entity on a file layer beyond the eight, drawn by layer, gets colour 0. A negative colour
    // also gives 0, and a number past 255 is clamped to the last entry.
    EXPECT_EQ(LineColor(*ChildNamed(*group, "A2")), 0) << "by layer on a layer the document lacks";
    EXPECT_EQ(LineColor(*ChildNamed(*group, "A3")), 0) << "a negative colour";
    EXPECT_EQ(LineColor(*ChildNamed(*group, "A4")), DXFColor(255)) << "beyond the table";
    EXPECT_EQ(LineColor(*ChildNamed(*group, "A5")), 0);
    EXPECT_EQ(ChildNamed(*group, "A5")->GetStyle()->GetLineProperties().GetLineType(), 3);

    ApplyDXFLayers(*document_, layers);
    const TLayer& off = *document_->GetLayers().GetItem(4);
    EXPECT_EQ(off.GetName(), "L3");
    EXPECT_EQ(off.GetDefaultStyle().GetLineProperties().GetColor(), DXFColor(4));
    EXPECT_FALSE(off.GetCapture());
    EXPECT_EQ(document_->GetLayers().GetItem(7)->GetName(), "L6");
    EXPECT_TRUE(document_->GetLayers().GetItem(7)->GetCapture());
}

TEST_F(DXFImportTest, NestedInsertsWithBasePointScaleRotationAndMirror) {
    const auto group = Import("insert.dxf");
    ASSERT_TRUE(group);
    // Each remaining insert must flatten to one circle and one line, placed by its own base point,
    // scale, rotation and mirror.
    ASSERT_EQ(group->GetChildren().Count(), 3) << "the insert of a missing block gives nothing";
    struct TExpected {
        TCADPoint lineStart;
        TCADPoint lineEnd;
        TCADPoint circle;
    };
    const TExpected expected[] = {
        {{100, 50}, {100, 46}, {98, 50}}, {{-200, 0}, {-200, 4}, {-202, 0}}, {{300, 0}, {300, 4}, {302, 0}}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        std::vector<const TElement*> leaves;
        CollectLeaves(*group->GetChildren().GetItem(i), leaves);
        ASSERT_EQ(leaves.size(), 2u);
        const auto& circle = dynamic_cast<const TCircleGeometry&>(*leaves[0]->GetGeometry());
        ExpectPoint(circle.GetCenter(), expected[i].circle.X, expected[i].circle.Y);
        EXPECT_NEAR(circle.GetRadius(), 1, 1e-9);
        const TCADArrayPoint line = AbsolutePoints(*leaves[1]);
        ExpectPoint(line[0], expected[i].lineStart.X, expected[i].lineStart.Y);
        ExpectPoint(line[1], expected[i].lineEnd.X, expected[i].lineEnd.Y);
    }
    // A group made from an insert is named after its block, followed by the handle.
    EXPECT_EQ(group->GetChildren().GetItem(0)->GetName().rfind("OUTER handle:", 0), 0u);
}

TEST_F(DXFImportTest, BlockCyclesAndRunawayNestingAreInvalid) {
    for (const char* fixture : {"self_insert.dxf", "deep_chain.dxf"}) {
        SCOPED_TRACE(fixture);
        try {
            Import(fixture);
            FAIL() << "imported";
        } catch (const TDXFError& error) {
            // A block that inserts itself and a chain that nests too deep both fail with the same
            // message.
            EXPECT_STREQ(error.what(), "Invalid DXF file.");
        }
    }
    // A failed import leaves the document's elements and layer names as they were.
    EXPECT_EQ(document_->GetElements().Count(), 0);
    EXPECT_EQ(document_->GetLayers().GetItem(0)->GetName(), "layer 0");
}

// Five levels of ten inserts: 100,000 lines, within the limits, and refused
// under a lower element limit before the elements are made.
TEST_F(DXFImportTest, TenfoldNestIsBounded) {
    TDXFImport limited(DXFFixture("nest.dxf"), document_.get());
    // With a limit of 20,000 the count must stay at or below it, so the refusal comes before all
    // 100,000 leaves are made.
    limited.SetMaxElements(20'000);
    EXPECT_THROW(limited.Import(), TDXFError);
    EXPECT_LE(limited.ElementCount(), 20'000);

    const auto group = Import("nest.dxf");
    ASSERT_TRUE(group);
    std::vector<const TElement*> leaves;
    CollectLeaves(*group, leaves);
    EXPECT_EQ(leaves.size(), 100'000u);
    const TCADRect extent = group->GetRect();
    EXPECT_NEAR(extent.Left, 0, 1e-6);
    // The nesting places copies up to 900,000 along X and 99,990 along Y; the line's own length
    // adds the final 1 on the right.
    EXPECT_NEAR(extent.Right, 900'001, 1e-6);
    EXPECT_NEAR(extent.Bottom, 0, 1e-6);
    EXPECT_NEAR(extent.Top, 99'990, 1e-6);
}

// The square's loose sides (each drawn twice) and its solid become one filled
// polygon; the circle stays. A solid without sides leaves its block alone.
TEST_F(DXFImportTest, OutlineFillerReplacesOnlyTheOutline) {
    const auto group = Import("filled_blocks.dxf");
    ASSERT_TRUE(group);
    ASSERT_EQ(group->GetChildren().Count(), 2);
    const TElement& square = *group->GetChildren().GetItem(0);
    // The square's block keeps two children: the filled polygon in place of its sides and solid,
    // and the circle.
    ASSERT_EQ(square.GetChildren().Count(), 2);
    const TElement& polygon = *square.GetChildren().GetItem(0);
    EXPECT_EQ(polygon.GetGeometry()->GeometryType(), gtPolygon);
    EXPECT_TRUE(IsSolidFilled(polygon));
    EXPECT_TRUE(dynamic_cast<const TAreaStyle*>(polygon.GetStyle()));
    const TCADArrayPoint outline = AbsolutePoints(polygon);
    ASSERT_EQ(outline.size(), 4u);
    for (const TCADPoint& corner : {MakeCADPoint(0, 0), MakeCADPoint(10, 0), MakeCADPoint(10, 10), MakeCADPoint(0, 10)})
        EXPECT_TRUE(PointInArray(outline, corner));
    EXPECT_EQ(square.GetChildren().GetItem(1)->GetGeometry()->GeometryType(), gtCircle);

    const TElement& lone = *group->GetChildren().GetItem(1);
    // The lone solid still has both its polygon and its circle, the circle at (25, 5).
    ASSERT_EQ(lone.GetChildren().Count(), 2);
    EXPECT_EQ(lone.GetChildren().GetItem(0)->GetGeometry()->GeometryType(), gtPolygon);
    EXPECT_EQ(lone.GetChildren().GetItem(1)->GetGeometry()->GeometryType(), gtCircle);
    ExpectPoint(AbsolutePoints(*lone.GetChildren().GetItem(1))[0], 25, 5);
}

// Entities drawn alike share one style until one of them changes: the change
// stays its own, and a change of an insert's group still reaches its children.
TEST_F(DXFImportTest, EntitiesDrawnAlikeChangeAlone) {
    TempFolder folder;
    const auto group = ImportDXF(folder.Write("alike.dxf", AlikeEntitiesDXF()), *document_);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->GetChildren().Count(), 4);
    TElement& first = *group->GetChildren().GetItem(0);
    const TElement& second = *group->GetChildren().GetItem(1);
    TElement& line = *group->GetChildren().GetItem(2);
    const TElement& otherLine = *group->GetChildren().GetItem(3);
    ASSERT_EQ(first.GetChildren().Count(), 2);
    for (const TElement* insert : std::initializer_list<const TElement*>{&first, &second})
        for (const TElement* child : insert->GetChildren().Items())
            EXPECT_EQ(LineColor(*child), DXFColor(1));

    // Changing one of two alike lines leaves the other at its own colour.
    line.GetStyle()->GetLineProperties().SetColor(0x123456);
    EXPECT_EQ(LineColor(line), 0x123456);
    EXPECT_EQ(LineColor(otherLine), DXFColor(3));

    // Changing an insert's group colour reaches all its children but not the second insert made
    // from the same block.
    first.GetStyle()->GetLineProperties().SetColor(0x654321);
    for (const TElement* child : first.GetChildren().Items())
        EXPECT_EQ(LineColor(*child), 0x654321) << "the group's change reaches its children";
    EXPECT_EQ(LineColor(second), DXFColor(1));
    for (const TElement* child : second.GetChildren().Items())
        EXPECT_EQ(LineColor(*child), DXFColor(1));

    // A line-type change on one child leaves its sibling and the matching child of the other
    // insert at 0.
    first.GetChildren().GetItem(1)->GetStyle()->GetLineProperties().SetLineType(4);
    EXPECT_EQ(first.GetChildren().GetItem(0)->GetStyle()->GetLineProperties().GetLineType(), 0);
    EXPECT_EQ(second.GetChildren().GetItem(1)->GetStyle()->GetLineProperties().GetLineType(), 0);
}

// An insert's colour reaches every element below it and changes nothing else
// there; a block the outline filler replaced keeps its name.
TEST_F(DXFImportTest, ColouredInsertsKeepTheFillAndFontBelowThemAndFilledBlocksTheirName) {
    const auto group = Import("coloured_inserts.dxf");
    ASSERT_TRUE(group);
    ASSERT_EQ(group->GetChildren().Count(), 2);
    const TElement& plate = *group->GetChildren().GetItem(0);
    ASSERT_EQ(plate.GetChildren().Count(), 3);
    const TElement& solid = *plate.GetChildren().GetItem(0);
    EXPECT_TRUE(IsSolidFilled(solid));
    // The insert's colour replaces only the line colour: the fill stays solid, the text keeps line
    // type kNoOutline and its height of -20.
    EXPECT_EQ(LineColor(solid), DXFColor(1));
    const TElement& text = *plate.GetChildren().GetItem(1);
    EXPECT_EQ(LineColor(text), DXFColor(1));
    EXPECT_EQ(text.GetStyle()->GetLineProperties().GetLineType(), kNoOutline);
    EXPECT_EQ(TextProperties(text).GetFont().GetHeight(), -20);
    EXPECT_EQ(LineColor(*plate.GetChildren().GetItem(2)), DXFColor(1));

    const TElement& square = *group->GetChildren().GetItem(1);
    EXPECT_EQ(square.GetName().rfind("SQUARE handle:", 0), 0u) << square.GetName();
    // The filled square's block keeps its own name prefix and holds just the filled polygon.
    ASSERT_EQ(square.GetChildren().Count(), 1);
    const TElement& filled = *square.GetChildren().GetItem(0);
    EXPECT_EQ(filled.GetGeometry()->GeometryType(), gtPolygon);
    EXPECT_TRUE(IsSolidFilled(filled));
    EXPECT_EQ(LineColor(filled), DXFColor(3));
}

class DXFVersionTest : public DXFImportTest, public ::testing::WithParamInterface<const char*> {};

// R12 files end with the point, which gives nothing; the later ones go on
// with a light polyline, an ellipse, a multi-line text and a hatch.
TEST_P(DXFVersionTest, ImportsEveryKindOfTheVersion) {
    const auto group = Import(GetParam());
    ASSERT_TRUE(group);
    std::vector<int> kinds;
    for (const TElement* child : group->GetChildren().Items())
        kinds.push_back(child->GetGeometry() ? child->GetGeometry()->GeometryType() : -1);
    std::vector<int> expected{gtPolyLine, gtCircle, gtArc, gtPolygon, gtTextGeometry, gtPolygon, -1};
    const bool r12 = std::string(GetParam()) == "mixed_r12.dxf";
    if (!r12)
        expected.insert(expected.end(), {gtPolygon, gtEllipse, gtTextGeometry, gtGeometries});
    EXPECT_EQ(kinds, expected);
    const auto text = [&](int index) {
        return dynamic_cast<const TTextGeometry&>(*group->GetChildren().GetItem(index)->GetGeometry()).GetText();
    };
    EXPECT_EQ(text(4), "\xE4\xB8\xAD\xE6\x96\x87 text");
    EXPECT_EQ(group->GetChildren().GetItem(6)->GetChildren().Count(), 2);
    // The later checks cast by index, so they run only when every expected kind is in place.
    if (r12 || kinds != expected)
        return;
    EXPECT_EQ(AbsolutePoints(*group->GetChildren().GetItem(7)).size(), 3u);
    EXPECT_EQ(text(9), "\xE4\xB8\xAD\r\nline");
    EXPECT_EQ(dynamic_cast<const TGeometries&>(*group->GetChildren().GetItem(10)->GetGeometry()).GetCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Versions, DXFVersionTest,
                         ::testing::Values("mixed_r12.dxf", "mixed_r2000.dxf", "mixed_r2004.dxf"));

TEST_F(DXFImportTest, NewerVersionsAreRefusedByName) {
    try {
        Import("mixed_r2007.dxf");
        FAIL() << "imported";
    } catch (const TDXFError& error) {
        // The version name from the file goes into the message. The message text is compared
        // exactly, including its missing space.
        EXPECT_STREQ(error.what(), "Cannot load \"AC1021\" version of DXF file,the version of Dxf that can do import "
                                   "is from R14 to the version before. ");
    }
}

// Hand-made files that writers would not make.
class DXFHostileTest : public DXFImportTest {
protected:
    // Wraps the given records in a bare ENTITIES section using LF-only lines, with neither header
    // nor ENDSEC added.
    std::unique_ptr<TElement> ImportText(const std::string& entities) {
        return ImportDXF(folder_.Write("hostile.dxf", "0\nSECTION\n2\nENTITIES\n" + entities + "0\nEOF\n"),
                         *document_);
    }

    TempFolder folder_;
};

TEST_F(DXFHostileTest, CountsFromTheFileOnlyBoundTheLoops) {
    // The vertex count 2,000,000,000 and the hatch's path and edge counts do not size anything.
    // Only the pairs actually present become points: two for the polyline and three for the hatch
    // path.
    const auto group = ImportText(
        DXFLines({"0",  "LWPOLYLINE", "90", "2000000000", "70",    "1",          "10", "1",  "20",         "2",  "10",
                  "3",  "20",         "4",  "0",          "HATCH", "70",         "1",  "91", "2000000000", "92", "2",
                  "72", "0",          "73", "1",          "93",    "2000000000", "10", "0",  "20",         "0",  "10",
                  "1",  "20",         "0",  "10",         "1",     "20",         "1",  "0",  "ENDSEC"}));
    ASSERT_TRUE(group);
    ASSERT_EQ(group->GetChildren().Count(), 2);
    EXPECT_EQ(AbsolutePoints(*group->GetChildren().GetItem(0)).size(), 2u);
    const auto& hatch = dynamic_cast<const TGeometries&>(*group->GetChildren().GetItem(1)->GetGeometry());
    ASSERT_EQ(hatch.GetCount(), 1);
    EXPECT_EQ(dynamic_cast<const TPolygonGeometry&>(hatch.GetItem(0)).GetPointArray().size(), 3u);
}

TEST_F(DXFHostileTest, MissingEndsEndAtTheEndOfTheFile) {
    // No ENDSEC; vertices that meet the end marker instead of SEQEND are damage.
    const std::string lineAndPolyline =
        DXFLines({"0", "LINE", "10",     "0",  "20", "0",  "11", "1", "21",     "1",  "0", "POLYLINE", "70",
                  "1", "0",    "VERTEX", "10", "0",  "20", "0",  "0", "VERTEX", "10", "5", "20",       "5"});
    // With SEQEND the polyline ends properly even though no ENDSEC follows. Without SEQEND its
    // vertices run into the end marker and the file is refused.
    auto group = ImportText(lineAndPolyline + DXFLines({"0", "SEQEND"}));
    ASSERT_TRUE(group);
    ASSERT_EQ(group->GetChildren().Count(), 2);
    EXPECT_EQ(AbsolutePoints(*group->GetChildren().GetItem(1)).size(), 2u);
    EXPECT_THROW(ImportText(lineAndPolyline), TDXFError);

    // A block without ENDBLK ends with its section; the entities still come.
    group =
        ImportDXF(folder_.Write("block.dxf", DXFLines({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK",   "2", "B",
                                                       "0", "LINE",    "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES",
                                                       "0", "INSERT",  "2", "B",      "0", "ENDSEC",  "0", "EOF"})),
                  *document_);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetChildren().GetItem(0)->GetChildren().Count(), 1);

    // Cut anywhere before its end marker, in a section or in a pair, a real
    // file is refused; whatever follows the marker is not read.
    const std::string whole = ReadWholeFile(DXFFixture("mixed_r2000.dxf"));
    const std::size_t marker = whole.rfind("EOF");
    ASSERT_NE(marker, std::string::npos);
    // Cuts every 997 bytes up to the end of the marker: each prefix, ending inside a section or a
    // pair, must throw. So must the file cut just before EOF.
    for (std::size_t size = 0; size < marker + 3; size += 997)
        EXPECT_THROW(ImportDXF(folder_.Write("cut.dxf", whole.substr(0, size)), *document_), TDXFError) << size;
    EXPECT_THROW(ImportDXF(folder_.Write("cut.dxf", whole.substr(0, marker)), *document_), TDXFError);
    // Anything after the EOF marker, even a line that is not a code, is never read.
    EXPECT_TRUE(ImportDXF(folder_.Write("tail.dxf", whole + "0\nSECTION\n2\nENTITIES\nnot a code\n"), *document_));
}

TEST_F(DXFHostileTest, VerticesNotEndedBySeqendAreInvalid) {
    // A vertex followed by anything other than another VERTEX or SEQEND is refused.
    EXPECT_THROW(ImportText(DXFLines({"0", "POLYLINE", "0", "VERTEX", "10", "0", "20", "0", "0", "LINE", "0", "SEQEND",
                                      "0", "ENDSEC"})),
                 TDXFError);
    EXPECT_THROW(ImportText(DXFLines({"0", "LINE", "x", "1", "0", "ENDSEC"})), TDXFError) << "x is not a code";
}

TEST_F(DXFHostileTest, NothingToPlace) {
    // A file whose only entity is a point gives no group at all.
    EXPECT_FALSE(ImportText(DXFLines({"0", "POINT", "10", "0", "20", "0", "0", "ENDSEC", "0", "EOF"})));
    // With no document to import for, Import still runs but gives no group.
    TDXFImport noDocument(folder_.Write("line.dxf", ReadWholeFile(DXFFixture("line.dxf"))), nullptr);
    noDocument.Import();
    EXPECT_FALSE(noDocument.TakeGroup());
}

} // namespace
