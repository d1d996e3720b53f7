/*
 * Turns each DXF entity record into a new counted element. ReadEntity looks up a reader by the
 * record's first pair, the kind name. The reader builds a geometry from the record's group codes
 * and may set entityStyle_. ReadEntity then names the element after code 5 and gives it a shared
 * style built from entityStyle_. Most readers multiply x coordinates by the record's extrusion
 * sign. ReadPolyline pulls further records from reader_ into vertex_, and ReadInsert copies a
 * resolved block and places it with the reused placement_.
 */
#include "exchange/dxf/DXFImport.h"

#include "com/WideString.h"
#include "exchange/dxf/DXFError.h"
#include "exchange/dxf/DXFNumbers.h"
#include "exchange/dxf/DXFRecordPoints.h"
#include "exchange/dxf/DXFText.h"
#include "exchange/dxf/GroupTable.h"
#include "exchange/dxf/MTextCleaner.h"
#include "model/document/CADViewData.h"
#include "model/elements/Element.h"
#include "model/geometry/CADGeometries.h"
#include "model/geometry/TextMeasurer.h"
#include "model/math/CADGeometryFunction.h"
#include "model/math/CADMath.h"
#include "model/styles/ComplexStyle.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <string_view>
#include <unordered_map>

namespace zor {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Step passed to ArcToPolyLine when a bulged hatch edge becomes points.
constexpr double kBulgeArcStepDegrees = 10;

// std::fmod keeps the sign, so 450 gives pi/2 and -450 gives -pi/2.
double Radians(double degrees) {
    return std::fmod(degrees, 360.0) * std::numbers::pi / 180.0;
}

// An empty record yields a static empty string rather than a pair, so no reader matches it; the
// reference outlives the call.
const std::string& KindOf(const TGroupTable& record) {
    static const std::string none;
    return record.Count() > 0 ? record.PairAt(0).Text : none;
}

// Texts are measured in the default font of a screen canvas.
const TCADFont& ScreenFont() {
    // One default-constructed font, built on first use and shared by every text.
    static const TCADFont font;
    return font;
}

// Only x changes: with sign -1, (3, 4) becomes (-3, 4).
TCADPoint Flipped(TCADPoint point, double sign) {
    point.X *= sign;
    return point;
}

// The half-axes run up and to the left.
std::unique_ptr<TTextGeometry> TextFrame(const std::string& text, const TCADPoint& center, double width,
                                         double height) {
    auto geometry = std::make_unique<TTextGeometry>();
    geometry->SetText(text);
    // Centre first, then the two half-axes as offsets: width 10, height 4 at (5, 2) gives {(5, 2),
    // (0, 2), (-5, 0)}.
    geometry->GetPointArray() = {center, MakeCADPoint(0, height / 2), MakeCADPoint(-width / 2, 0)};
    return geometry;
}

// The points are written into the geometry's own array, which holds a few
// in place: an array of their own would cost an allocation per entity.
std::unique_ptr<TSimpleGeometry> Stored(std::unique_ptr<TSimpleGeometry> geometry) {
    // Converts the array in place to the relative form; circles, ellipses and text frames set
    // their points without this step.
    PointsToRelative(geometry->GetPointArray());
    return geometry;
}

std::unique_ptr<TSimpleGeometry> Stored(std::unique_ptr<TSimpleGeometry> geometry,
                                        std::initializer_list<TCADPoint> points) {
    // Replaces whatever the array held.
    geometry->GetPointArray() = points;
    return Stored(std::move(geometry));
}

// Bit 1 of code 70 picks this in both polyline readers.
std::unique_ptr<TSimpleGeometry> Outline(bool closed) {
    if (closed)
        return std::make_unique<TPolygonGeometry>();
    return std::make_unique<TPolyLineGeometry>();
}

} // namespace

ITextMeasurer& TDXFImport::Measurer() const {
    return document_->GetTextMeasurer();
}

std::unique_ptr<TElement> TDXFImport::ReadEntity(const TGroupTable& record, bool inBlock) {
    using TKindReader = std::unique_ptr<TElement> (TDXFImport::*)(const TGroupTable&);
    static const std::unordered_map<std::string_view, TKindReader> kReaders = {
        {"LINE", &TDXFImport::ReadLine},         {"ARC", &TDXFImport::ReadArc},
        {"TRACE", &TDXFImport::ReadTrace},       {"SOLID", &TDXFImport::ReadSolid},
        {"CIRCLE", &TDXFImport::ReadCircle},     {"ELLIPSE", &TDXFImport::ReadEllipse},
        {"POLYLINE", &TDXFImport::ReadPolyline}, {"LWPOLYLINE", &TDXFImport::ReadLWPolyline},
        {"TEXT", &TDXFImport::ReadText},         {"MTEXT", &TDXFImport::ReadMText},
        {"HATCH", &TDXFImport::ReadHatch},       {"INSERT", &TDXFImport::ReadInsert}};
    const std::string& kind = KindOf(record);
    // Blocks hold their inserts back until every block is read.
    const auto reader = kReaders.find(kind);
    // Unknown kinds yield no element, as does INSERT inside a block.
    if (reader == kReaders.end() || (inBlock && kind == "INSERT"))
        return nullptr;
    heap_->Keep();
    // Each entity starts from the default key; its reader may then set the base kind, text height
    // and alignment.
    entityStyle_ = {};
    // Block members keep the default look here.
    if (!inBlock)
        entityStyle_.Look = EntityLook(record);
    std::unique_ptr<TElement> element = (this->*reader->second)(record);
    // ReadInsert returns none for a block that is unknown or unresolved.
    if (!element)
        return nullptr;
    // A name the reader already gave is kept; otherwise the handle, code 5.
    if (element->GetName().empty())
        element->SetName(record.ValueOf(5));
    // Elements that already carry a style, such as placed inserts, keep it; the rest share a style
    // from styles_ for the key the reader filled in.
    if (!static_cast<const TElement&>(*element).GetStyle())
        element->SetSharedStyle(styles_.Get(entityStyle_));
    return element;
}

std::unique_ptr<TElement> TDXFImport::ReadLine(const TGroupTable& record) {
    auto element = NewElement();
    element->SetGeometry(
        Stored(std::make_unique<TPolyLineGeometry>(), {RecordPoint(record, 10), RecordPoint(record, 11)}));
    return element;
}

// Counter-clockwise from the start angle to the end angle, whatever the
// header's $ANGDIR says: that only sets how angles are shown to the user.
std::unique_ptr<TElement> TDXFImport::ReadArc(const TGroupTable& record) {
    const double sign = ExtrusionSign(record);
    const TCADPoint center = RecordPoint(record, 10);
    const double radius = record.RealOr(40, 0);
    const double start = Radians(record.RealOr(50, 0));
    // Sweep lands in [0, 2pi): start 350 and end 10 give fmod(-340 deg) = -340 deg, plus 360 = 20
    // deg, so the middle point sits at 360 deg. Equal angles give a sweep of 0 and three
    // coinciding points.
    double sweep = std::fmod(Radians(record.RealOr(51, 0)) - start, kTwoPi);
    if (sweep < 0)
        sweep += kTwoPi;
    // The middle point fixes which side of the chord the arc runs on; flipping x reverses its
    // turn.
    const double middle = start + sweep / 2;
    auto element = NewElement();
    element->SetGeometry(
        Stored(std::make_unique<TArcGeometry>(),
               {Flipped(PolarPoint(center, radius, start), sign), Flipped(PolarPoint(center, radius, middle), sign),
                Flipped(PolarPoint(center, radius, start + sweep), sign)}));
    return element;
}

std::unique_ptr<TElement> TDXFImport::ReadTrace(const TGroupTable& record) {
    const double sign = ExtrusionSign(record);
    std::unique_ptr<TSimpleGeometry> geometry = std::make_unique<TPolyLineGeometry>();
    for (const int code : {10, 11, 12, 13})
        geometry->GetPointArray().push_back(Flipped(RecordPoint(record, code), sign));
    auto element = NewElement();
    element->SetGeometry(Stored(std::move(geometry)));
    return element;
}

// Corners 1, 2, 4, 3: the file gives them in the order of two sides.
std::unique_ptr<TElement> TDXFImport::ReadSolid(const TGroupTable& record) {
    const double sign = ExtrusionSign(record);
    // A polygon, so the outline closes; the base kind becomes Solid.
    std::unique_ptr<TSimpleGeometry> geometry = std::make_unique<TPolygonGeometry>();
    TCADArrayPoint& points = geometry->GetPointArray();
    points = {RecordPoint(record, 10), RecordPoint(record, 11)};
    // Without code 13 the solid is a triangle of corners 10, 11 and 12.
    if (record.Has(13))
        points.push_back(RecordPoint(record, 13));
    // Corners (0,0), (1,0), (0,1), (1,1) become (0,0), (1,0), (1,1), (0,1): a square, not a bow
    // tie.
    points.push_back(RecordPoint(record, 12));
    for (TCADPoint& point : points)
        point = Flipped(point, sign);
    auto element = NewElement();
    element->SetGeometry(Stored(std::move(geometry)));
    entityStyle_.Base = TDXFStyleKey::Solid;
    return element;
}

std::unique_ptr<TElement> TDXFImport::ReadCircle(const TGroupTable& record) {
    auto geometry = std::make_unique<TCircleGeometry>();
    geometry->GetPointArray() = {Flipped(RecordPoint(record, 10), ExtrusionSign(record)),
                                 MakeCADPoint(record.RealOr(40, 0), 0)};
    auto element = NewElement();
    element->SetGeometry(std::move(geometry));
    return element;
}

// The major axis end (11, 21) is relative to the centre; the minor axis is
// perpendicular to it, counter-clockwise about the extrusion. Parameters
// that do not span a whole turn make an elliptic arc.
std::unique_ptr<TElement> TDXFImport::ReadEllipse(const TGroupTable& record) {
    const TCADPoint center = RecordPoint(record, 10);
    const TCADPoint major = RecordPoint(record, 11);
    // The sign flips the minor axis: major (2, 0) with ratio 0.5 gives minor (0, 1), or (0, -1)
    // with sign -1.
    const double ratio = record.RealOr(40, 1) * ExtrusionSign(record);
    const TCADPoint minor = MakeCADPoint(-major.Y * ratio, major.X * ratio);
    const double start = record.RealOr(41, 0);
    const double end = record.RealOr(42, kTwoPi);
    // Start 0 and the default end 2pi give a span of 0, a full ellipse; start 0 and end pi give
    // pi, an arc.
    const double span = std::remainder(end - start, kTwoPi);
    std::unique_ptr<TSimpleGeometry> geometry;
    if (std::fabs(span) < 1e-9) {
        geometry = std::make_unique<TEllipseGeometry>();
        geometry->GetPointArray() = {center, major, minor};
    } else {
        // at(t) is an offset from the centre, like major and minor: at(0) is major and at(pi/2) is
        // minor.
        const auto at = [&](double t) { return PointAdd(PointMul(major, std::cos(t)), PointMul(minor, std::sin(t))); };
        geometry = std::make_unique<TEllipticArcGeometry>();
        geometry->GetPointArray() = {center, major, minor, at(start), at(end)};
    }
    auto element = NewElement();
    element->SetGeometry(std::move(geometry));
    return element;
}

// The vertices follow as records of their own up to SEQEND, which is
// consumed here; a file that ends first ends the line.
std::unique_ptr<TElement> TDXFImport::ReadPolyline(const TGroupTable& record) {
    const std::int32_t flags = record.IntegerOr(70, 0);
    // 3D polylines and meshes have their vertices in world coordinates.
    const double sign = (flags & (8 | 16 | 64)) == 0 ? ExtrusionSign(record) : 1;
    std::unique_ptr<TSimpleGeometry> geometry = Outline((flags & 1) != 0);
    TCADArrayPoint& points = geometry->GetPointArray();
    // vertex_ is refilled for each record, so its storage is reused. A file that ends before
    // SEQEND ends the loop as well.
    while (reader_.NextRecord(0, vertex_)) {
        const std::string& kind = KindOf(vertex_);
        // VERTEX matches in any case, SEQEND only in upper case; any other record raises
        // TDXFError.
        if (com::EqualsIgnoringAsciiCase(kind, "VERTEX")) {
            points.push_back(Flipped(RecordPoint(vertex_, 10), sign));
            continue;
        }
        if (kind != "SEQEND")
            throw TDXFError();
        break;
    }
    // A polyline with no vertices still yields an element with an empty outline.
    auto element = NewElement();
    element->SetGeometry(Stored(std::move(geometry)));
    return element;
}

// Closed when bit 1 of code 70 is set. The count (90) only bounds the
// vertices: they are read up to the first one that is missing.
std::unique_ptr<TElement> TDXFImport::ReadLWPolyline(const TGroupTable& record) {
    const double sign = ExtrusionSign(record);
    const std::int32_t count = record.IntegerOr(90, 0);
    std::unique_ptr<TSimpleGeometry> geometry = Outline((record.IntegerOr(70, 0) & 1) != 0);
    TCADArrayPoint& points = geometry->GetPointArray();
    // Room for the vertices the record can hold, whatever the count claims.
    if (count > 0)
        points.reserve(std::min(static_cast<std::size_t>(count), static_cast<std::size_t>(record.Count() / 2)));
    int index = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        double x = 0;
        double y = 0;
        // FindNextReal moves index past each code it finds, so codes 10 and 20 are paired in
        // order; the first vertex lacking either ends the list.
        if (!record.FindNextReal(10, index, x) || !record.FindNextReal(20, index, y))
            break;
        points.push_back(MakeCADPoint(x * sign, y));
    }
    auto element = NewElement();
    element->SetGeometry(Stored(std::move(geometry)));
    return element;
}

// The insertion point is the frame's bottom left corner; the width is the
// text's on screen in the default font.
std::unique_ptr<TElement> TDXFImport::ReadText(const TGroupTable& record) {
    const std::string text = record.ValueOf(1);
    const TCADPoint at = Flipped(RecordPoint(record, 10), ExtrusionSign(record));
    const double height = record.RealOr(40, 0);
    entityStyle_.Base = TDXFStyleKey::Text;
    entityStyle_.SetTextHeight(height);
    ITextMeasurer& measurer = Measurer();
    const double width =
        measurer.PixelsToWorld(measurer.MeasureText(ScreenFont(), text).X) * measurer.GetDisplayScale();

    auto element = NewElement();
    // The insertion point (10, 20) with width 30 and height 5 gives the centre (25, 22.5).
    element->SetGeometry(TextFrame(text, MakeCADPoint(at.X + width / 2, at.Y + height / 2), width, height));
    return element;
}

// Long texts come in pieces: codes 3, then the last piece under code 1.
std::unique_ptr<TElement> TDXFImport::ReadMText(const TGroupTable& record) {
    std::string raw;
    // Pieces join in record order, whatever their code.
    for (int i = 0; i < record.Count(); ++i)
        if (record.CodeAt(i) == 3 || record.CodeAt(i) == 1)
            raw += record.PairAt(i).Text;
    const std::string text = CleanMText(raw);
    const TCADPoint at = RecordPoint(record, 10);
    double height = record.RealOr(40, 0);
    double width = record.RealOr(41, 0);
    if (height == 0 || width == 0) {
        ITextMeasurer& measurer = Measurer();
        const TPoint size = measurer.MeasureText(ScreenFont(), text);
        if (width == 0)
            width = measurer.PixelsToWorld(size.X) + 3;
        if (height == 0)
            height = measurer.PixelsToWorld(size.Y);
    }
    entityStyle_.Base = TDXFStyleKey::Text;
    entityStyle_.SetTextHeight(height);
    std::int32_t attachment = record.IntegerOr(71, 1);
    // Codes 1 to 9 read row by row, three columns each; any other value counts as 1.
    if (attachment < 1 || attachment > 9)
        attachment = 1;
    // Attachment 6 gives column 2 and row 1.
    const int column = (attachment - 1) % 3;
    const int row = (attachment - 1) / 3;
    entityStyle_.HorizontalAlign = static_cast<TTextHorizontalAlign>(column);
    entityStyle_.VerticalAlign = static_cast<TTextVerticalAlign>(row);
    // Attachment 1 gives the centre (x + w/2, y - h/2); attachment 9 gives (x - w/2, y + h/2).
    const TCADPoint center = MakeCADPoint(at.X + (1 - column) * width / 2, at.Y + (row - 1) * height / 2);

    auto element = NewElement();
    element->SetGeometry(TextFrame(text, center, width, height));
    return element;
}

// Solid hatches only, and of their boundaries the closed polyline paths;
// bulged edges become arcs. Counts from the file only bound the loops.
std::unique_ptr<TElement> TDXFImport::ReadHatch(const TGroupTable& record) {
    auto geometry = std::make_unique<TGeometries>();
    // A hatch whose code 70 is not 1 still yields an element, with an empty geometry list.
    auto element = NewElement();
    if (record.IntegerOr(70, 0) == 1) {
        entityStyle_.Base = TDXFStyleKey::Solid;
        const double sign = ExtrusionSign(record);
        // Boundary codes are searched from the path count onward; each FindNextReal moves index
        // forward.
        int index = record.IndexOfCode(91);
        const std::int32_t paths = record.IntegerOr(91, 0);
        double value = 0;
        for (std::int32_t path = 0; path < paths; ++path) {
            if (!record.FindNextReal(92, index, value))
                break;
            // Paths without bit 2 of code 92 are passed over; their data is skipped by the next
            // search for 92.
            if ((ClampToInt32(value) & 2) == 0)
                continue;
            double hasBulges = 0;
            double closed = 0;
            double count = 0;
            if (!record.FindNextReal(72, index, hasBulges) || !record.FindNextReal(73, index, closed))
                break;
            if (closed != 1)
                continue;
            if (!record.FindNextReal(93, index, count))
                break;
            // A count of 0 ends at the first step with no points and adds an empty polygon.
            const std::int32_t n = ClampToInt32(count);
            TCADArrayPoint points;
            TCADPoint previous;
            double bulge = 0;
            // The extra step n returns to the first vertex, so a bulge on the closing edge also
            // becomes an arc. A missing vertex ends the path with the points read so far.
            for (std::int32_t i = 0; i <= n; ++i) {
                TCADPoint point;
                if (i < n) {
                    double x = 0;
                    double y = 0;
                    if (!record.FindNextReal(10, index, x) || !record.FindNextReal(20, index, y))
                        break;
                    point = MakeCADPoint(x * sign, y);
                } else if (!points.empty()) {
                    point = points.front();
                } else {
                    break;
                }
                std::optional<TCADArrayPoint> arc;
                if (hasBulges == 1 && !points.empty())
                    arc = BulgeToArc(previous, point, bulge);
                if (arc) {
                    TCADArrayPoint curve = ArcToPolyLine(*arc, kBulgeArcStepDegrees);
                    // The curve is made absolute to join the list, which becomes relative once at
                    // the end.
                    PointsToAbsolute(curve);
                    // Its first point is the previous vertex, already listed.
                    points.insert(points.end(), curve.begin() + 1, curve.end());
                } else {
                    points.push_back(point);
                }
                previous = point;
                if (hasBulges == 1 && i < n && !record.FindNextReal(42, index, bulge))
                    bulge = 0;
                // The bulge flips with x so that a mirrored arc keeps its side.
                bulge *= sign;
            }
            PointsToRelative(points);
            std::unique_ptr<TGeometry> polygon = std::make_unique<TPolygonGeometry>();
            static_cast<TPolygonGeometry&>(*polygon).GetPointArray() = std::move(points);
            geometry->Add(polygon);
        }
    }
    element->SetGeometry(std::move(geometry));
    return element;
}

std::unique_ptr<TElement> TDXFImport::ReadInsert(const TGroupTable& record) {
    // The block is looked up by the name under code 2.
    const int index = FindDefinition(record.ValueOf(2));
    if (index < 0)
        return nullptr;
    const TBlockDefinition& block = definitions_[static_cast<std::size_t>(index)];
    // An unknown or unresolved block yields no element and counts nothing.
    if (!block.Resolved)
        return nullptr;
    // The copy counts ResolvedSize elements against the limit before it is made.
    std::unique_ptr<TElement> copy = CloneCounted(*block.Resolved, block.ResolvedSize);
    // placement_ is cleared and refilled from this record, keeping its storage between inserts.
    placement_.Reset();
    RecordInsertPlacement(placement_, record);
    placement_.TransformElement(*copy, false, true, true);
    StyleInsert(*copy, static_cast<std::size_t>(index));
    return copy;
}

} // namespace zor
