/*
 * Tests the geometry records and classes. A table of LayoutCases pairs a builder with the bytes it
 * must produce for a given element version (built with Record); a parameterised suite writes each
 * case, reads it back at old and new versions, clones it, and cuts it short. Other tests check the
 * factory's range of kinds and its class tree, Clone and Assign across kinds, a shared style being
 * copied before it is edited, collection indexes, where simple geometries keep their points, and
 * damaged or over-nested records failing with DamagedRecordError, while a tree too deep to read
 * back is refused when written.
 */
#include "GeometryRecords.h"

#include "model/math/CADMath.h"
#include "model/styles/AreaStyle.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cctype>
#include <limits>

using namespace zor;
using namespace zor::test;

namespace {

// The centre followed by the two axes, as the rectangle layout stores them.
const TCADArrayPoint kRectPoints = {{1.5, -2, 0.25}, {5, 0, 0}, {0, 3, 0}};

// A scale with nonzero values in row 3, so the stored matrix differs from a bare scale.
TCADMatrix SampleMatrix() {
    TCADMatrix m = ScaleMatrix(0.25, -0.25);
    m.M[3][0] = 7;
    m.M[3][1] = -3.5;
    return m;
}

std::unique_ptr<TImageGeometry> SampleImage(const QImage& picture) {
    auto image = MakeSimple<TImageGeometry>(kRectPoints);
    image->GetBitmap().SetImage(picture);
    image->SetMatrix(SampleMatrix());
    return image;
}

std::unique_ptr<TTextGeometry> SampleText() {
    auto text = MakeSimple<TTextGeometry>(kRectPoints);
    // The text ends in a two-byte UTF-8 character, so byte length and character count differ.
    text->SetText("Ventil 3/2 \xC3\xA4");
    return text;
}

struct LayoutCase {
    const char* name;
    // Builds a fresh geometry on each call, so every check starts from its own object.
    std::function<std::unique_ptr<TGeometry>()> make;
    std::function<ByteVec(Record)> layout; // fills an empty record of the given version
    // A style record cut short may still be a whole style record of an older version.
    std::size_t styleAtEnd = 0; // its size
};

// One simple kind with the points its layout table gives it.
template <class T>
LayoutCase SimpleCase(const char* name, TGeometryType kind, TCADArrayPoint stored) {
    // The expected record is the simple record of that kind with exactly these points; the points
    // are captured by value, so the case outlives this call.
    return {name, [stored] { return MakeSimple<T>(stored); },
            [kind, stored](Record r) { return r.simple(kind, stored).v; }};
}

std::vector<LayoutCase> LayoutCases() {
    // A 5 x 3 picture, so the bitmap bytes are not empty.
    const QImage picture = TestImage(5, 3);
    return {
        SimpleCase<TPointGeometry>("point", gtPoint, {{3.5, -2, 0.25}}),
        SimpleCase<TPolyLineGeometry>("polyline", gtPolyLine, {{10, 10, 0}, {10, 0, 0}, {10, 20, 0}}),
        SimpleCase<TPolyLineGeometry>("empty polyline", gtPolyLine, {}),
        SimpleCase<TRectangleGeometry>("rectangle", gtRectangle, kRectPoints),
        SimpleCase<TPolygonGeometry>("polygon", gtPolygon, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 1}}),
        SimpleCase<TCircleGeometry>("circle", gtCircle, {{1, 1, 0}, {3, 4, 0}}),
        SimpleCase<TArcGeometry>("arc", gtArc, {{1, 0, 0}, {-0.3, 0.7, 0}, {-1, 1, 0}}),
        SimpleCase<TEllipseGeometry>("ellipse", gtEllipse, {{2, 2, 0}, {3, 0, 0}, {0, 2, 0}}),
        SimpleCase<TEllipticArcGeometry>("elliptic arc", gtEllipticArc,
                                         {{0, 0, 0}, {3, 0, 0}, {0, 2, 0}, {3, 0, 0}, {0, 2, 0}}),
        SimpleCase<TArrowHeadGeometry>("arrow head", gtArrowHead, {{0, 0, 0}, {10, 0, 0}}),
        {"text", [] { return SampleText(); },
         [](Record r) { return r.simple(gtTextGeometry, kRectPoints).str("Ventil 3/2 \xC3\xA4").v; }},
        {"text without text", [] { return MakeSimple<TTextGeometry>(kRectPoints); },
         [](Record r) { return r.simple(gtTextGeometry, kRectPoints).i32(0).v; }},
        {"image", [picture] { return SampleImage(picture); },
         [picture](Record r) {
             TBitmap bitmap;
             bitmap.SetImage(picture);
             // The simple part, then the picture's own bitmap bytes, then the matrix.
             return r.simple(gtImageGeometry, kRectPoints).raw(BitmapBytes(bitmap)).value(SampleMatrix()).v;
         }},
        {"image with an empty picture", [] { return SampleImage(QImage()); },
         [](Record r) {
             // The 0 x 0 BMP: file header, info header, no pixels.
             Record bmp;
             bmp.u8('B').u8('M').i32(54).i32(0).i32(54);
             bmp.i32(40).i32(0).i32(0).value<std::uint16_t>(1).value<std::uint16_t>(24);
             bmp.i32(0).i32(0).i32(0).i32(0).i32(0).i32(0);
             return r.simple(gtImageGeometry, kRectPoints).raw(bmp.v).value(SampleMatrix()).v;
         }},
        {"geometries",
         [] {
             // A point, a text and an empty collection, so nesting and a zero count both appear in
             // the record.
             auto all = std::make_unique<TGeometries>();
             std::unique_ptr<TGeometry> child = MakeSimple<TPointGeometry>({{1, 2, 3}});
             // Add takes the pointer by reference and empties it once accepted, which is why child
             // can be reassigned.
             all->Add(child);
             child = SampleText();
             all->Add(child);
             child = std::make_unique<TGeometries>();
             all->Add(child);
             return all;
         },
         [](Record r) {
             const ByteVec point = r.sub().simple(gtPoint, {{1, 2, 3}}).v;
             const ByteVec text = r.sub().simple(gtTextGeometry, kRectPoints).str("Ventil 3/2 \xC3\xA4").v;
             // A collection is its kind, its child count and each child in full; the empty one is
             // its kind and a count of 0.
             return r.u8(gtGeometries).i32(3).raw(point).raw(text).u8(gtGeometries).i32(0).v;
         }},
        {"style geometry without a style",
         [] {
             auto sg = std::make_unique<TStyleGeometry>();
             sg->SetGeometry(MakeSimple<TCircleGeometry>({{1, 1, 0}, {3, 4, 0}}));
             return sg;
         },
         [](Record r) {
             const ByteVec inner = r.sub().simple(gtCircle, {{1, 1, 0}, {3, 4, 0}}).v;
             // The first byte after the kind says whether a geometry follows and the last whether
             // a style does: here 1, the circle, then 0.
             return r.u8(gtStyleGeometry).u8(1).raw(inner).u8(0).v;
         }},
        {"style geometry with a style only",
         [] {
             auto sg = std::make_unique<TStyleGeometry>();
             sg->SetStyle(std::make_unique<TAreaStyle>());
             return sg;
         },
         [](Record r) { return r.u8(gtStyleGeometry).u8(0).u8(1).raw(StyleBytes(TAreaStyle())).v; },
         StyleBytes(TAreaStyle()).size()},
        {"style geometry around a collection",
         [] {
             auto all = std::make_unique<TGeometries>();
             std::unique_ptr<TGeometry> child = MakeSimple<TArrowHeadGeometry>({{0, 0, 0}, {1, 1, 0}});
             all->Add(child);
             auto sg = std::make_unique<TStyleGeometry>();
             sg->SetGeometry(std::move(all));
             sg->SetStyle(std::make_unique<TLineStyle>());
             return sg;
         },
         [](Record r) {
             const ByteVec arrow = r.sub().simple(gtArrowHead, {{0, 0, 0}, {1, 1, 0}}).v;
             // Geometry flag 1, the collection with its one arrow head, then style flag 1 and the
             // line style.
             return r.u8(gtStyleGeometry)
                 .u8(1)
                 .u8(gtGeometries)
                 .i32(1)
                 .raw(arrow)
                 .u8(1)
                 .raw(StyleBytes(TLineStyle()))
                 .v;
         },
         StyleBytes(TLineStyle()).size()},
    };
}

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class GeometryLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(GeometryLayout, WritesTheTableLayoutAndReadsItBackAtEveryElementVersion) {
    const LayoutCase& c = GetParam();
    // A default Record is the current version.
    const ByteVec current = c.layout(Record{});
    ASSERT_EQ(Written(*c.make()), current);

    // For each version, the bytes a record of that version would have are read and must write back
    // in the current form.
    for (std::int32_t version : {0, 1, 2, 3, 5, 6}) {
        SCOPED_TRACE("element version " + std::to_string(version));
        const ByteVec stored = c.layout(Record{version, {}});
        // From version 3 on, the stored layout is the same as the current one.
        if (version >= 3) {
            EXPECT_EQ(stored, current);
        }
        auto read = ReadAll(stored, version);
        ASSERT_TRUE(read);
        // The 8 legacy bytes are dropped: the record re-saves in the current form.
        EXPECT_EQ(Written(*read), current);
        // A clone of what was read also writes the current form.
        EXPECT_EQ(Written(*read->Clone()), current);
    }
}

TEST_P(GeometryLayout, EveryShortenedRecordFailsWithAStreamError) {
    const LayoutCase& c = GetParam();
    for (std::int32_t version : {2, 3}) {
        const ByteVec full = c.layout(Record{version, {}});
        // When the bytes end with no style, styleAtEnd is 0 and styleStart is the full size, so
        // every cut must throw.
        const std::size_t styleStart = full.size() - c.styleAtEnd;
        for (std::size_t cut = 0; cut < full.size(); ++cut) {
            io::MemoryStream stream(ByteVec(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut)));
            try {
                GeometryFactory().ReadGeometry(stream, {version, 0});
                // A read that succeeds is allowed only when the cut falls inside a trailing style,
                // where the shorter bytes may form an older style record.
                EXPECT_GT(cut, styleStart) << "version " << version << ", cut at " << cut << " of " << full.size();
            } catch (const io::StreamError&) {
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Records, GeometryLayout, ::testing::ValuesIn(LayoutCases()),
                         [](const ::testing::TestParamInfo<LayoutCase>& param) {
                             // Test names allow only letters, digits and '_', so "empty polyline"
                             // becomes "empty_polyline".
                             std::string name = param.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST(GeometryFactory, CreatesTheClassOfEveryKindAndNothingElse) {
    // Every byte value: kinds up to kLastGeometryType give a geometry that reports that kind, and
    // anything above gives null.
    for (int kind = 0; kind <= 255; ++kind) {
        auto g = GeometryFactory().CreateGeometry(static_cast<std::uint8_t>(kind));
        if (kind <= kLastGeometryType) {
            ASSERT_TRUE(g) << kind;
            EXPECT_EQ(g->GeometryType(), kind);
        } else {
            EXPECT_FALSE(g) << kind;
        }
    }
    // The class tree: texts and images are rectangles, arrow heads polylines.
    EXPECT_TRUE(dynamic_cast<TRectangleGeometry*>(GeometryFactory().CreateGeometry(gtTextGeometry).get()));
    EXPECT_TRUE(dynamic_cast<TRectangleGeometry*>(GeometryFactory().CreateGeometry(gtImageGeometry).get()));
    EXPECT_TRUE(dynamic_cast<TPolyLineGeometry*>(GeometryFactory().CreateGeometry(gtArrowHead).get()));
    EXPECT_TRUE(dynamic_cast<TComplexGeometry*>(GeometryFactory().CreateGeometry(gtStyleGeometry).get()));
    EXPECT_TRUE(dynamic_cast<TCollectionGeometry*>(GeometryFactory().CreateGeometry(gtGeometries).get()));
}

TEST(GeometryCopies, CloneKeepsStoredFieldsAndResetsTheOthers) {
    auto image = SampleImage(TestImage(4, 4));
    // Opacity, scales and visibility are set away from their defaults; the clone resets them to
    // 100, 1.0, 1.0 and visible.
    image->SetOpacity(40);
    image->SetScaleX(380);
    image->SetScaleY(190);
    image->SetVisible(false);
    auto copy = image->Clone();
    auto& clone = dynamic_cast<TImageGeometry&>(*copy);
    EXPECT_EQ(clone.GetBitmap().Bytes(), image->GetBitmap().Bytes());
    // The matrix is compared byte for byte.
    EXPECT_EQ(std::memcmp(&clone.GetMatrix(), &image->GetMatrix(), sizeof(TCADMatrix)), 0);
    EXPECT_EQ(clone.GetPointArray().size(), 3u);
    EXPECT_EQ(clone.GetOpacity(), 100);
    EXPECT_EQ(clone.GetScaleX(), 1.0);
    EXPECT_EQ(clone.GetScaleY(), 1.0);
    EXPECT_TRUE(clone.GetVisible());

    // A deep copy: changing the copy leaves the original alone.
    clone.GetPoints().SetPoint(0, MakeCADPoint(99, 99));
    // The original's centre X stays 1.5.
    EXPECT_EQ(image->GetFirstPoint().X, 1.5);
}

TEST(GeometryCopies, AssignWithinABranchAndRefusesAcrossBranches) {
    TTextGeometry text;
    // Text to text copies the text as well as the points.
    text.Assign(*SampleText());
    EXPECT_EQ(text.GetText(), "Ventil 3/2 \xC3\xA4");
    // A plain rectangle brings its points only.
    text.Assign(*MakeSimple<TRectangleGeometry>({{9, 9, 0}, {1, 0, 0}, {0, 1, 0}}));
    // The centre now comes from the rectangle's first point, 9, while the text stays.
    EXPECT_EQ(text.GetCenter().X, 9);
    EXPECT_EQ(text.GetText(), "Ventil 3/2 \xC3\xA4");

    TRectangleGeometry rect;
    TGeometries all;
    TStyleGeometry styled;
    // A rectangle cannot take a collection's state; the catch below receives the same error as
    // std::bad_cast and checks that its message names both kinds.
    EXPECT_THROW(rect.Assign(all), TGeometryCastError);
    EXPECT_THROW(rect.Assign(styled), std::bad_cast);
    EXPECT_THROW(all.Assign(rect), std::bad_cast);
    EXPECT_THROW(styled.Assign(all), std::bad_cast);
    try {
        rect.Assign(all);
    } catch (const std::bad_cast& e) {
        EXPECT_STREQ(e.what(), "Cannot assign a geometries geometry to a rectangle geometry");
    }
}

TEST(GeometryCopies, CollectionAssignTakesClonesAlsoFromItsOwnChild) {
    TGeometries outer;
    std::unique_ptr<TGeometry> inner = std::make_unique<TGeometries>();
    std::unique_ptr<TGeometry> point = MakeSimple<TPointGeometry>({{1, 1, 0}});
    dynamic_cast<TGeometries&>(*inner).Add(point);
    outer.Add(inner);
    std::unique_ptr<TGeometry> line = MakeSimple<TPolyLineGeometry>({{0, 0, 0}});
    outer.Add(line);

    // The source is freed by the assignment it feeds.
    outer.Assign(outer.GetItem(0));
    // The outer collection now holds a clone of the inner one's only child, the point, and the
    // line is gone.
    ASSERT_EQ(outer.GetCount(), 1);
    EXPECT_EQ(outer.GetItem(0).GeometryType(), gtPoint);
}

TEST(GeometryCopies, StyleGeometryAssignsOnlyThePartsItHas) {
    TStyleGeometry source;
    source.SetGeometry(MakeSimple<TPointGeometry>({{5, 6, 0}}));
    auto style = std::make_unique<TLineStyle>();
    style->GetLineProperties().SetColor(0xFF);
    source.SetStyle(std::move(style));

    TStyleGeometry bare;
    // The target has neither a geometry nor a style, so it takes neither, even though the source
    // has both.
    bare.Assign(source);
    EXPECT_FALSE(bare.GetGeometry());
    EXPECT_FALSE(bare.GetStyle());

    TStyleGeometry target;
    target.SetGeometry(std::make_unique<TPointGeometry>());
    dynamic_cast<TPointGeometry&>(*target.GetGeometry()).SetPointArray({{0, 0, 0}});
    target.SetStyle(std::make_unique<TLineStyle>());
    target.Assign(source);
    // With both parts present, the target takes the point and the colour but keeps its own style
    // object.
    EXPECT_EQ(dynamic_cast<TPointGeometry&>(*target.GetGeometry()).GetFirstPoint().X, 5);
    EXPECT_EQ(target.GetStyle()->GetLineProperties().GetColor(), 0xFF);
    EXPECT_NE(target.GetStyle(), source.GetStyle());
}

// Parts-list cells share one style: a change through one geometry copies it
// first, and copies, assignments and records hold the same values as with a
// style of each geometry's own.
TEST(GeometryCopies, AStyleSharedByManyIsCopiedBeforeItChanges) {
    auto blue = std::make_shared<TLineStyle>();
    blue->GetLineProperties().SetColor(0xFF0000);
    const auto sharing = [&] {
        auto geometry = std::make_unique<TStyleGeometry>();
        geometry->SetGeometry(MakeSimple<TPointGeometry>({{1, 2, 0}}));
        // Both geometries point at the same style object.
        geometry->SetSharedStyle(blue);
        return geometry;
    };
    auto first = sharing();
    auto second = sharing();
    TStyleGeometry owning;
    owning.SetGeometry(MakeSimple<TPointGeometry>({{1, 2, 0}}));
    owning.SetStyle(blue->Clone());
    // A shared style writes the same record as an owned copy of it.
    EXPECT_EQ(Written(*first), Written(owning));

    // EditStyle gives first its own copy before the change, so second and blue keep the old
    // colour.
    first->EditStyle()->GetLineProperties().SetColor(0x00FF00);
    EXPECT_EQ(first->GetStyle()->GetLineProperties().GetColor(), 0x00FF00);
    EXPECT_EQ(second->GetStyle()->GetLineProperties().GetColor(), 0xFF0000);
    EXPECT_EQ(blue->GetLineProperties().GetColor(), 0xFF0000);

    // A clone of a sharing geometry writes like one that owns its style.
    const std::unique_ptr<TGeometry> copy = second->Clone();
    EXPECT_EQ(Written(*copy), Written(owning));
    static_cast<TStyleGeometry&>(*copy).EditStyle()->GetLineProperties().SetWidth(7);
    // Editing the clone's style leaves second's width at 1.
    EXPECT_EQ(second->GetStyle()->GetLineProperties().GetWidth(), 1);

    // Assigned: an own style takes the values, a shared one the other's style.
    owning.Assign(*first);
    EXPECT_EQ(owning.GetStyle()->GetLineProperties().GetColor(), 0x00FF00);
    second->Assign(*first);
    // A sharing target takes a style of its own with first's values, not first's object.
    EXPECT_EQ(second->GetStyle()->GetLineProperties().GetColor(), 0x00FF00);
    EXPECT_NE(second->GetStyle(), first->GetStyle());
    auto third = sharing();
    third->Assign(*sharing());
    // When the source shares the same style, the target goes on pointing at blue.
    EXPECT_EQ(third->GetStyle(), blue.get());
    first->EditStyle()->GetLineProperties().SetColor(0x0000FF);
    // Later edits through first do not reach second.
    EXPECT_EQ(second->GetStyle()->GetLineProperties().GetColor(), 0x00FF00);
}

TEST(Collections, AddInsertDeleteAndBadIndexes) {
    TGeometries all;
    std::unique_ptr<TGeometry> none;
    // An empty pointer is refused and Add returns false.
    EXPECT_FALSE(all.Add(none));
    std::unique_ptr<TGeometry> a = std::make_unique<TPointGeometry>();
    std::unique_ptr<TGeometry> b = std::make_unique<TCircleGeometry>();
    EXPECT_TRUE(all.Add(a));
    EXPECT_FALSE(a) << "an accepted geometry belongs to the collection";
    // Inserting at 0 puts the circle before the point.
    EXPECT_TRUE(all.Insert(0, b));
    EXPECT_EQ(all.GetItem(0).GeometryType(), gtCircle);
    EXPECT_EQ(all.GetItem(1).GeometryType(), gtPoint);

    std::unique_ptr<TGeometry> c = std::make_unique<TArcGeometry>();
    // With two items, 3 is past the end; Insert accepts indexes 0 to count only.
    EXPECT_THROW(all.Insert(3, c), std::out_of_range);
    EXPECT_TRUE(c) << "a refused geometry stays with the caller";
    EXPECT_THROW(all.Insert(-1, c), std::out_of_range);
    // 2 is one past the last item.
    EXPECT_THROW(all.GetItem(2), std::out_of_range);
    EXPECT_THROW(all.Delete(-1), std::out_of_range);
    all.Delete(0);
    ASSERT_EQ(all.GetCount(), 1);
    EXPECT_EQ(all.GetItem(0).GeometryType(), gtPoint);
    all.Clear();
    EXPECT_EQ(all.GetCount(), 0);
}

TEST(SimpleGeometries, AccessorsMapOntoStoredPointsAndSurviveMissingOnes) {
    TEllipticArcGeometry arc;
    // The elliptic arc stores its centre, two axes, start point and end point, in that order.
    arc.SetPointArray({{1, 2, 0}, {3, 0, 0}, {0, 2, 0}, {4, 5, 0}, {6, 7, 0}});
    EXPECT_EQ(arc.GetCenter().Y, 2);
    EXPECT_EQ(arc.GetAxis1().X, 3);
    EXPECT_EQ(arc.GetAxis2().Y, 2);
    EXPECT_EQ(arc.GetStartPoint().X, 4);
    EXPECT_EQ(arc.GetEndPoint().Y, 7);

    TCircleGeometry circle;
    circle.SetPointArray({{1, 1, 0}, {3, 4, 9}});
    // The second point is read as the radius vector: (3, 4) has length sqrt(9 + 16) = 5, and Z = 9
    // is left out.
    EXPECT_EQ(circle.GetRadius(), 5) << "Z does not count";

    // A rectangle assigned from a point has one point; the other two read as
    // zero and writes to them are ignored.
    TRectangleGeometry rect;
    // Taking a point's state leaves one stored point, the centre.
    rect.Assign(*MakeSimple<TPointGeometry>({{8, 8, 0}}));
    EXPECT_EQ(rect.GetCenter().X, 8);
    EXPECT_EQ(rect.GetAxis2().X, 0);
    // The write to a missing point is ignored rather than adding points.
    rect.SetAxis2(MakeCADPoint(1, 1));
    EXPECT_EQ(rect.GetPointArray().size(), 1u);

    // The view edits the stored array itself.
    TPolyLineGeometry line;
    line.GetPoints().Add(MakeCADPoint(1, 2));
    EXPECT_EQ(line.GetPointArray().size(), 1u);
    // CopyPointsTo gives the caller a copy of all stored points.
    TCADArrayPoint copy;
    line.CopyPointsTo(copy);
    EXPECT_EQ(copy.size(), 1u);
}

// Each kind keeps its usual number of points inside itself (no block of
// their own); fewer, more, reads, copies and assignments across kinds keep
// every value and write the same bytes.
TEST(SimpleGeometries, UsualPointCountsStayInsideAndAnyCountKeepsItsValues) {
    const struct {
        TGeometryType kind;
        std::size_t usual;
    } kinds[] = {{gtPoint, 1},       {gtPolyLine, 2},     {gtArrowHead, 2},    {gtPolygon, 3},
                 {gtRectangle, 3},   {gtCircle, 2},       {gtArc, 3},          {gtEllipse, 3},
                 {gtEllipticArc, 5}, {gtTextGeometry, 3}, {gtImageGeometry, 3}};
    // Within the heap block of the geometry itself.
    const auto inside = [](const TSimpleGeometry& g, const TGeometry& object) {
        // The points' address lies strictly within the heap block of the geometry object, so they
        // are stored inside the object; malloc_usable_size needs an object made with new.
        const auto* at = reinterpret_cast<const char*>(g.GetPointArray().data());
        const auto* self = reinterpret_cast<const char*>(&object);
        return at > self && at < self + malloc_usable_size(const_cast<TGeometry*>(&object));
    };
    for (const auto& k : kinds) {
        // From 0 to two more than the usual count: up to the usual count the points must be stored
        // inside, beyond it elsewhere.
        for (std::size_t count = 0; count <= k.usual + 2; ++count) {
            TCADArrayPoint points;
            for (std::size_t i = 0; i < count; ++i)
                points.push_back({double(i) + 0.5, -double(i), double(i) * 2});
            const std::string what = std::to_string(k.kind) + " with " + std::to_string(count) + " points";

            auto made = GeometryFactory().CreateGeometry(k.kind);
            auto& geometry = dynamic_cast<TSimpleGeometry&>(*made);
            geometry.SetPointArray(points);
            const ByteVec bytes = Written(geometry);
            auto read = ReadAll(bytes);
            auto& loaded = dynamic_cast<TSimpleGeometry&>(*read);
            ASSERT_EQ(loaded.GetPointArray().size(), count) << what;
            // With no points the array may have no data to compare, so count 0 is skipped.
            EXPECT_TRUE(count == 0 ||
                        std::memcmp(loaded.GetPointArray().data(), points.data(), count * sizeof(TCADPoint)) == 0)
                << what;
            EXPECT_EQ(inside(loaded, *read), count <= k.usual) << what;
            auto clone = loaded.Clone();
            EXPECT_EQ(Written(*clone), bytes) << what;
            EXPECT_EQ(inside(dynamic_cast<TSimpleGeometry&>(*clone), *clone), count <= k.usual) << what;

            // Through kinds with less and more room, and back.
            TCircleGeometry circle;
            // A circle (2 usual points) and an elliptic arc (5) take the points in turn; loaded is
            // emptied first, so it can only get them back from the arc.
            circle.Assign(loaded);
            TEllipticArcGeometry arc;
            arc.Assign(circle);
            loaded.SetPointArray({});
            loaded.Assign(arc);
            EXPECT_EQ(Written(loaded), bytes) << what;
        }
    }
}

// Bytes of a record that nests collections (5) or style geometries (6) depth times around a point.
ByteVec Nested(int depth, TGeometryType wrapper) {
    Record r;
    for (int i = 0; i < depth; ++i) {
        // Collections add their kind and a count of 1 per level; style geometries add their kind
        // and a geometry flag of 1.
        if (wrapper == gtGeometries)
            r.u8(gtGeometries).i32(1);
        else
            r.u8(gtStyleGeometry).u8(1);
    }
    r.simple(gtPoint, {{1, 1, 1}});
    // Each style geometry then closes with a style flag of 0, from the innermost out.
    if (wrapper == gtStyleGeometry)
        for (int i = 0; i < depth; ++i)
            r.u8(0);
    return r.v;
}

TEST(DamagedRecords, FailCleanlyWithADamagedRecordError) {
    struct Case {
        const char* what;
        ByteVec bytes;
    };
    // Each case is read as a whole record: unknown kinds at the top or nested, style kinds 0 and
    // 5, counts and lengths that are negative or far beyond the bytes, nesting past
    // kMaxGeometryNesting, and a picture whose bytes are not a BMP.
    const Case cases[] = {
        {"kind 13", Record().u8(13).i32(0).v},
        {"kind 255", Record().u8(255).v},
        {"bad kind inside a collection", Record().u8(gtGeometries).i32(2).u8(gtPoint).i32(0).u8(200).v},
        {"bad kind inside a style geometry", Record().u8(gtStyleGeometry).u8(1).u8(77).v},
        {"style kind 0", Record().u8(gtStyleGeometry).u8(0).u8(1).u8(0).v},
        {"style kind 5", Record().u8(gtStyleGeometry).u8(0).u8(1).u8(5).raw(ByteVec(200, 0)).v},
        {"huge point count",
         Record().u8(gtPolyLine).i32(std::numeric_limits<std::int32_t>::max()).raw(ByteVec(48, 0)).v},
        {"negative point count", Record().u8(gtPolygon).i32(-1).v},
        {"point count one beyond the bytes", Record().u8(gtPolygon).i32(3).raw(ByteVec(71, 0)).v},
        {"huge child count", Record().u8(gtGeometries).i32(std::numeric_limits<std::int32_t>::max()).u8(0).v},
        {"negative child count", Record().u8(gtGeometries).i32(-5).v},
        {"huge text length", Record().simple(gtTextGeometry, kRectPoints).i32(0x7FFFFFF0).str("x").v},
        {"collections nested too deep", Nested(kMaxGeometryNesting + 1, gtGeometries)},
        {"style geometries nested too deep", Nested(kMaxGeometryNesting + 1, gtStyleGeometry)},
        {"a million nested collections", Nested(1'000'000, gtGeometries)},
        {"picture without a BMP", Record().simple(gtImageGeometry, kRectPoints).raw(ByteVec(200, 0)).v},
    };
    // Each case gets a fresh stream and must throw DamagedRecordError, not some other error.
    for (const Case& c : cases) {
        io::MemoryStream stream(c.bytes);
        EXPECT_THROW(GeometryFactory().ReadGeometry(stream), io::DamagedRecordError) << c.what;
    }
}

TEST(DamagedRecords, NestingUpToTheLimitReadsAndWritesBack) {
    for (TGeometryType wrapper : {gtGeometries, gtStyleGeometry}) {
        // Exactly kMaxGeometryNesting levels must read and write back unchanged, for both kinds of
        // wrapper.
        const ByteVec bytes = Nested(kMaxGeometryNesting, wrapper);
        auto g = ReadAll(bytes);
        ASSERT_TRUE(g);
        EXPECT_EQ(Written(*g), bytes);
    }
}

TEST(DamagedRecords, NestingBeyondTheLimitIsNotWritten) {
    auto g = ReadAll(Nested(kMaxGeometryNesting, gtGeometries));
    auto outer = std::make_unique<TGeometries>();
    outer->Add(g);
    io::MemoryStream stream;
    // One more collection around a tree already at the limit makes it too deep, so the writer
    // throws length_error.
    EXPECT_THROW(GeometryFactory().WriteGeometry(*outer, stream), std::length_error);
}

TEST(DamagedRecords, PointPadOfOldElementsIsReadNotAssumed) {
    // An element of version 2 whose polyline lacks its 8 bytes runs short.
    const ByteVec current = Record().simple(gtPolyLine, {{1, 1, 0}}).v;
    io::MemoryStream stream(current);
    EXPECT_THROW(GeometryFactory().ReadGeometry(stream, {2, 0}), io::StreamReadError);
}

} // namespace
