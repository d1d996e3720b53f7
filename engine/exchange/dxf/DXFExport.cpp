/*
 * Writes a document, or a given list of elements, to a DXF file as a visitor over element
 * geometries. Execute computes the extent, then writes the header, tables and entity sections and
 * the end marker between Rewrite and Commit. Each element's geometry is visited with current_ set
 * to that element, so the Visit methods read its style and layer from current_. Each Visit method
 * fills the shared table_ with one or more entities and hands it to the writer in one call. Points
 * are made absolute first, and layers are named by their index in the document.
 */
#include "exchange/dxf/DXFExport.h"

#include "exchange/dxf/DXFColors.h"
#include "exchange/dxf/PolygonFill.h"
#include "model/document/CADViewData.h"
#include "model/document/Layer.h"
#include "model/elements/Element.h"
#include "model/geometry/CADGeometries.h"
#include "model/math/CADGeometryFunction.h"
#include "model/math/CADMath.h"
#include "model/styles/AreaStyle.h"
#include "model/styles/ComplexStyle.h"
#include "model/styles/TextStyle.h"

#include <cmath>
#include <numbers>

namespace zor {

namespace {

// The text height used when the element's style has no text properties.
constexpr double kDefaultTextHeight = 3.0 / 4.0;

// Copies the stored points and turns them into absolute positions, leaving the geometry itself
// unchanged.
TCADArrayPoint Absolute(const TSimpleGeometry& geometry) {
    TCADArrayPoint points = geometry.GetPointArray();
    PointsToAbsolute(points);
    return points;
}

// Text properties come from a complex or a text style; any other style, or none, gives null, since
// dynamic_cast of a null pointer is null.
const TTextStyleProperties* TextPropertiesOf(const TStyle* style) {
    if (const auto* complex = dynamic_cast<const TComplexStyle*>(style))
        return &complex->GetTextProperties();
    if (const auto* text = dynamic_cast<const TTextStyle*>(style))
        return &text->GetTextProperties();
    return nullptr;
}

const TAreaStyleProperties* AreaPropertiesOf(const TStyle* style) {
    if (const auto* complex = dynamic_cast<const TComplexStyle*>(style))
        return &complex->GetAreaProperties();
    if (const auto* area = dynamic_cast<const TAreaStyle*>(style))
        return &area->GetAreaProperties();
    return nullptr;
}

double Degrees(double radians) {
    return radians * 180 / std::numbers::pi;
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "é" is two bytes but one
// character.
std::size_t CharacterCount(const std::string& utf8) {
    std::size_t count = 0;
    for (const char c : utf8)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// Each line break (CR LF, CR or LF) and each '@' starts a line; an empty
// last line is dropped.
std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // For CR LF the LF is skipped here, and the CR below starts only one line.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        if (c == '\r' || c == '\n' || c == '@')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    // An empty text yields no lines at all, because the single empty line is dropped; "a\r\nb@c\n"
    // yields "a", "b", "c".
    if (lines.back().empty())
        lines.pop_back();
    return lines;
}

} // namespace

TDXFExport::TDXFExport(const std::string& fileName, const TCADViewData& document, const TElements* elements)
    : LineTypeNames(DefaultDXFLineTypeNames()), writer_(fileName), document_(document), elements_(elements) {}

TDXFExport::~TDXFExport() = default;

void TDXFExport::Execute() {
    // The extent is set before any section is written, so it is ready for the header and tables.
    extent_ = elements_ ? elements_->GetRect() : document_.GetElements().GetRect();
    writer_.Rewrite();
    WriteHeader();
    WriteTables();
    WriteEntities();
    writer_.WriteGroup(0, "EOF");
    writer_.Commit();
}

// Any type outside the list, such as 9 with the default names, is written as CONTINUOUS.
std::string TDXFExport::LineTypeName(int lineType) const {
    if (lineType >= 0 && lineType < static_cast<int>(LineTypeNames.size()))
        return LineTypeNames[static_cast<std::size_t>(lineType)];
    return "CONTINUOUS";
}

void TDXFExport::WriteEntities() {
    writer_.BeginSection(4);
    if (elements_) {
        for (const TElement* element : elements_->Items()) {
            // A chosen element is written together with all its children, but labels are written
            // only for the chosen elements themselves.
            ExportElement(*element);
            for (const TElement* label : element->GetLabels().Items())
                ExportElement(*label);
        }
    } else {
        // The document's list holds the members of groups already.
        for (const TElement* element : document_.GetElements().Items()) {
            // Only the geometry is written here; recursing into children would write each member a
            // second time.
            ExportGeometry(*element);
            for (const TElement* label : element->GetLabels().Items())
                ExportElement(*label);
        }
    }
    writer_.EndSection();
}

void TDXFExport::ExportElement(const TElement& element) {
    ExportGeometry(element);
    for (const TElement* child : element.GetChildren().Items())
        ExportElement(*child);
}

void TDXFExport::ExportGeometry(const TElement& element) {
    // The Visit methods dereference current_, so it must be set before the geometry accepts the
    // visitor.
    current_ = &element;
    if (TGeometry* geometry = element.GetGeometry())
        geometry->Accept(*this);
}

const TLayer* TDXFExport::CurrentLayer() const {
    return current_ ? current_->GetLayer() : nullptr;
}

bool TDXFExport::UsesLayerStyle() const {
    const TLayer* layer = CurrentLayer();
    return layer && layer->GetUseDefaultStyle();
}

// Layers are named by their index; an element on no layer goes on "0".
std::string TDXFExport::LayerName() const {
    const int index = document_.GetLayers().IndexOf(CurrentLayer());
    // IndexOf gives a negative index for a layer it does not hold, including for no layer at all,
    // and that becomes "0"; the third layer is named "2".
    return std::to_string(index < 0 ? 0 : index);
}

// An element on a layer that uses its default style takes the layer's
// colour and line type, so it carries neither.
void TDXFExport::Head(const char* type, bool withStyle) {
    table_.Add(0, type);
    table_.Add(8, LayerName());
    const TStyle* style = current_->GetStyle();
    if (!withStyle || UsesLayerStyle() || !style)
        return;
    // Group 62 carries the colour number and group 6 the line type name.
    table_.AddInteger(62, ColorToACI(style->GetLineProperties().GetColor()));
    table_.Add(6, LineTypeName(style->GetLineProperties().GetLineType()));
}

void TDXFExport::VisitPoint(TPointGeometry& geometry) {
    if (!geometry.HasPoints(1))
        return;
    const TCADPoint point = geometry.GetFirstPoint();
    table_.Clear();
    Head("POINT", false);
    table_.AddReal(10, point.X);
    table_.AddReal(20, point.Y);
    writer_.WriteTable(table_);
}

void TDXFExport::VisitPolyLine(TPolyLineGeometry& geometry) {
    WritePolyline(Absolute(geometry), false);
}

void TDXFExport::VisitPolygon(TPolygonGeometry& geometry) {
    const TCADArrayPoint points = Absolute(geometry);
    WritePolyline(points, true);
    WriteFill(points);
}

// A line without points is left out: its vertex list would have no end.
void TDXFExport::WritePolyline(const TCADArrayPoint& points, bool closed) {
    if (points.empty())
        return;
    const TStyle* style = current_->GetStyle();
    // The line type is read even when the layer style applies, because each vertex below carries
    // it; with no style it is type 0's name.
    const std::string lineType = LineTypeName(style ? style->GetLineProperties().GetLineType() : 0);
    const std::string layer = LayerName();
    table_.Clear();
    Head("POLYLINE");
    // Group 66 set to 1 says vertices follow, and group 70 holds 1 for a closed line, 0 for an
    // open one.
    table_.AddInteger(66, 1);
    table_.AddReal(10, 0);
    table_.AddReal(20, 0);
    table_.AddReal(30, 0);
    table_.AddInteger(70, closed ? 1 : 0);
    for (const TCADPoint& point : points) {
        table_.Add(0, "VERTEX");
        table_.Add(8, layer);
        table_.Add(6, lineType);
        table_.AddReal(10, point.X);
        table_.AddReal(20, point.Y);
        table_.AddReal(30, point.Z);
    }
    // SEQEND closes the vertex list that POLYLINE opened.
    table_.Add(0, "SEQEND");
    writer_.WriteTable(table_);
}

// Solid-filled polygons are followed by the SOLIDs that fill them.
void TDXFExport::WriteFill(const TCADArrayPoint& points) {
    const TAreaStyleProperties* area = AreaPropertiesOf(current_->GetStyle());
    if (!area || area->GetFillType() != kSolidFill)
        return;
    const TLayer* layer = CurrentLayer();
    // UsesLayerStyle is true only when the element has a layer, so that layer can be read here;
    // its default line colour then replaces the area colour.
    const std::int32_t color = UsesLayerStyle() ? ColorToACI(layer->GetDefaultStyle().GetLineProperties().GetColor())
                                                : ColorToACI(area->GetColor());
    const std::string layerName = LayerName();
    // The table is cleared once, so all the SOLIDs for this polygon are written in a single call.
    table_.Clear();
    for (const TFillPiece& piece : PolygonFillPieces(points)) {
        table_.Add(0, "SOLID");
        table_.Add(8, layerName);
        table_.AddInteger(62, color);
        for (int corner = 0; corner < 4; ++corner) {
            // A negative corner marks a three-cornered piece, which repeats its third point as the
            // fourth; corners go to groups 10..13, 20..23 and 30..33.
            const int index = piece[static_cast<std::size_t>(corner)] < 0 ? piece[2] : piece[corner];
            const TCADPoint& p = points[static_cast<std::size_t>(index)];
            table_.AddReal(10 + corner, p.X);
            table_.AddReal(20 + corner, p.Y);
            table_.AddReal(30 + corner, p.Z);
        }
    }
    writer_.WriteTable(table_);
}

// A text's frame is drawn only when its line type is solid.
void TDXFExport::VisitRectangle(TRectangleGeometry& geometry) {
    const TStyle* style = current_->GetStyle();
    // A text with a line type other than 0 gets no frame.
    if (dynamic_cast<const TTextGeometry*>(&geometry) && style && style->GetLineProperties().GetLineType() != 0)
        return;
    if (!geometry.HasPoints(3))
        return;
    TPolygonGeometry frame;
    frame.SetPointArray(RectangleToPolygon(geometry.GetPointArray()));
    // The frame goes through VisitPolygon, so a solid area style fills it as well.
    VisitPolygon(frame);
}

void TDXFExport::VisitCircle(TCircleGeometry& geometry) {
    if (!geometry.HasPoints(2))
        return;
    const TCADPoint center = geometry.GetCenter();
    table_.Clear();
    Head("CIRCLE");
    table_.AddReal(10, center.X);
    table_.AddReal(20, center.Y);
    table_.AddReal(30, center.Z);
    table_.AddReal(40, geometry.GetRadius());
    writer_.WriteTable(table_);
}

// DXF arcs run counter-clockwise from the start angle to the end angle.
void TDXFExport::VisitArc(TArcGeometry& geometry) {
    if (!geometry.HasPoints(3))
        return;
    TCADPoint center;
    double radius = 0;
    ArcCenterRadius(geometry.GetPointArray(), center, radius);
    const TCADArrayPoint points = Absolute(geometry);
    // When PointSide reports 1, the arc is taken as clockwise, and its ends are swapped so that
    // the written arc runs counter-clockwise.
    const bool clockwise = PointSide(points[1], points[0], points[2]) == 1;
    const TCADPoint& start = clockwise ? points[2] : points[0];
    const TCADPoint& end = clockwise ? points[0] : points[2];
    table_.Clear();
    Head("ARC");
    table_.AddReal(10, center.X);
    table_.AddReal(20, center.Y);
    table_.AddReal(30, center.Z);
    table_.AddReal(40, radius);
    // Angles are written in degrees: an end at pi/2 radians is written as 90.
    table_.AddReal(50, Degrees(PointAngle(center, start)));
    table_.AddReal(51, Degrees(PointAngle(center, end)));
    writer_.WriteTable(table_);
}

// One TEXT a line, centred on the frame, each a line height below the one before.
void TDXFExport::VisitText(TTextGeometry& geometry) {
    if (!geometry.GetVisible() || !geometry.HasPoints(3))
        return;
    const TTextStyleProperties* text = TextPropertiesOf(current_->GetStyle());
    // A font height of -12 gives a height of 3.
    const double height = text ? std::abs(static_cast<double>(text->GetFont().GetHeight())) / 4 : kDefaultTextHeight;
    const TCADPoint center = geometry.GetCenter();
    const bool centeredGrid = current_->GetKind() == etGrid && text && text->GetHorizontalAlign() == thaCenter;
    // A centred grid text or a single character is placed half a height below the centre; any
    // other text is placed by the frame's first axis.
    const double y = centeredGrid || CharacterCount(geometry.GetText()) == 1 ? center.Y - height / 2
                                                                             : center.Y - geometry.GetAxis1().Y;
    const std::string layer = LayerName();
    table_.Clear();
    double lineY = y;
    for (const std::string& line : TextLines(geometry.GetText())) {
        table_.Add(0, "TEXT");
        table_.Add(8, layer);
        table_.AddReal(10, center.X);
        table_.AddReal(20, lineY);
        table_.AddReal(30, 0);
        table_.AddReal(40, height);
        table_.Add(1, line);
        // Group 41 sets a width factor of 0.6; group 72 set to 1 centres each line on the point in
        // groups 11, 21 and 31.
        table_.AddReal(41, 0.6);
        table_.AddInteger(72, 1);
        table_.AddReal(11, center.X);
        table_.AddReal(21, lineY);
        table_.AddReal(31, 0);
        lineY -= height;
    }
    writer_.WriteTable(table_);
}

// Images are not exported.
void TDXFExport::VisitImage(TImageGeometry&) {}

// The head is a triangle with its tip on the line's second point, pointing
// along the line as the painter draws it. The triangle below points up the
// Y axis, so it turns by the line's angle less a quarter turn: by the angle
// alone it would lie across the line.
void TDXFExport::VisitArrowHead(TArrowHeadGeometry& geometry) {
    if (!geometry.HasPoints(2))
        return;
    const TCADArrayPoint line = Absolute(geometry);
    const TStyle* style = current_->GetStyle();
    const double size = style ? style->GetLineProperties().GetArrowSize() : 0;
    // With an arrow size of 10 the head is 4 wide and 5 long; with no style it is 2 wide and 3
    // long.
    const double halfWidth = size * 0.1 + 1;
    const double length = size * 0.2 + 3;
    const double turn = LineAngle(line[0], line[1]) - std::numbers::pi / 2;
    TCADArrayPoint triangle;
    for (const TCADPoint& corner :
         {MakeCADPoint(0, 0), MakeCADPoint(-halfWidth, -length), MakeCADPoint(halfWidth, -length)})
        triangle.push_back(PointAdd(RotatePoint(corner, TCADPoint{}, turn), line[1]));
    // VisitPolygon makes its points absolute again, so the absolute corners are first turned back
    // into stored form.
    PointsToRelative(triangle);
    TPolygonGeometry head;
    head.SetPointArray(triangle);
    VisitPolygon(head);
}

} // namespace zor
