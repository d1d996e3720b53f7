/*
 * Tests the base data object through TestDataObject. They cover how QueryGetData grades a request
 * against the offered formats, and that GetData renders only an accepted request and turns
 * failures into error codes. They also cover how SetData keeps the list of formats, and how the
 * enumerator walks, skips, resets, clones and outlives its object.
 */
#include "support/DragTestSupport.h"

#include "dragdrop/DataObject.h"
#include "dragdrop/DragDropCodes.h"

#include <gtest/gtest.h>

using namespace zor::dragdrop;
using zor::dragdrop::test::TestDataObject;
namespace com = zor::com;

namespace {

// Ids in the registered range, used without the registry.
constexpr ClipFormat kA = 0xC100;
constexpr ClipFormat kB = 0xC101;
// A medium bit other than TYMED_HGLOBAL, which no entry offers.
constexpr std::uint32_t kIStream = 4; // another medium

FormatEtc Format(ClipFormat id, std::uint32_t aspect = DVASPECT_CONTENT, std::int32_t index = -1,
                 std::uint32_t tymed = TYMED_HGLOBAL) {
    return FormatEtc{id, aspect, index, tymed};
}

} // namespace

TEST(DataObject, QueryGetDataGradesTheClosestOfferedFormat) {
    TestDataObject data;
    data.Offer(Format(kA), {1});
    data.Offer(Format(kB, DVASPECT_CONTENT, 3), {2});
    struct Case {
        const char* what;
        FormatEtc request;
        HRESULT expected;
    };
    // For a known format the worst mismatch is reported: medium before aspect before index. An
    // index of -1 matches only -1. A request whose medium mask shares one bit with the offer is
    // accepted.
    const Case cases[] = {
        {"offered", Format(kA), com::S_OK},
        {"medium shared with others", Format(kA, DVASPECT_CONTENT, -1, TYMED_HGLOBAL | kIStream), com::S_OK},
        {"not offered", Format(0xC1FF), DV_E_FORMATETC},
        {"format only", Format(kA, DVASPECT_CONTENT, -1, kIStream), DV_E_TYMED},
        {"format and medium", Format(kA, 2), DV_E_DVASPECT},
        {"all but the index", Format(kA, DVASPECT_CONTENT, 0), DV_E_LINDEX},
        {"offered with another index", Format(kB), DV_E_LINDEX},
        {"wrong aspect outranks wrong index", Format(kB, 4, 7), DV_E_DVASPECT},
        {"wrong medium outranks the rest", Format(kB, 4, 7, kIStream), DV_E_TYMED},
        {"second entry matches", Format(kB, DVASPECT_CONTENT, 3), com::S_OK},
    };
    for (const Case& c : cases)
        EXPECT_EQ(data.QueryGetData(c.request), c.expected) << c.what;

    // With nothing offered, every request is an unknown format.
    TestDataObject empty;
    EXPECT_EQ(empty.QueryGetData(Format(kA)), DV_E_FORMATETC);
}

TEST(DataObject, GetDataRendersOnlyAnOfferedFormatAndTurnsAThrowIntoAFailure) {
    TestDataObject data;
    data.Offer(Format(kA), {1, 2, 3});

    Medium medium;
    const FormatEtc request = Format(kA, DVASPECT_CONTENT, -1, TYMED_HGLOBAL | kIStream);
    ASSERT_EQ(data.GetData(request, medium), com::S_OK);
    EXPECT_EQ(medium.Bytes, (std::vector<std::uint8_t>{1, 2, 3}));
    // RenderData receives the caller's full medium mask.
    EXPECT_EQ(data.LastRequest, request); // the request itself, not the offered entry

    medium.Bytes = {9};
    // GetData answers any mismatch with DV_E_FORMATETC, clears the medium and renders nothing;
    // Renders stays at one.
    EXPECT_EQ(data.GetData(Format(kA, DVASPECT_CONTENT, 0), medium), DV_E_FORMATETC);
    EXPECT_TRUE(medium.Bytes.empty());
    EXPECT_EQ(data.Renders, 1);

    data.Throws = true;
    // A throwing RenderData becomes E_FAIL, with the medium left null and empty.
    EXPECT_EQ(data.GetData(Format(kA), medium), com::E_FAIL);
    EXPECT_EQ(medium.tymed, TYMED_NULL);
    EXPECT_TRUE(medium.Bytes.empty());
}

TEST(DataObject, SetDataReplacesOrAppendsAndAlwaysFails) {
    TestDataObject data;
    EXPECT_EQ(data.SetData(Format(kA), false), com::E_FAIL);
    EXPECT_EQ(data.SetData(Format(kB), false), com::E_FAIL);
    EXPECT_EQ(data.SetData(Format(kA, DVASPECT_CONTENT, 5), false), com::E_FAIL);
    // A format with a known cfFormat replaces that entry in place, so kA with index 5 stays ahead
    // of kB.
    EXPECT_EQ(data.Formats(), (std::vector<FormatEtc>{Format(kA, DVASPECT_CONTENT, 5), Format(kB)}));

    // Called with true, the format is not appended.
    EXPECT_EQ(data.SetData(Format(0xC1FF), true), com::E_FAIL);
    EXPECT_EQ(data.Formats().size(), 2u);
}

TEST(DataObject, EnumeratorWalksTheOfferedFormats) {
    const FormatEtc a = Format(kA), b = Format(kB), c = Format(0xC102);
    TestDataObject data;
    for (const FormatEtc& f : {a, b, c})
        data.SetData(f, false);

    std::unique_ptr<TEnumFormatEtc> e;
    // Only DATADIR_GET gets an enumerator. DATADIR_SET answers OLE_S_USEREG and leaves the out
    // pointer empty.
    EXPECT_EQ(data.EnumFormatEtc(DATADIR_SET, e), OLE_S_USEREG);
    EXPECT_FALSE(e);
    ASSERT_EQ(data.EnumFormatEtc(DATADIR_GET, e), com::S_OK);
    ASSERT_TRUE(e);

    FormatEtc out[4];
    std::size_t fetched = 99;
    // {out, 1} asks for one format. fetched starts at 99 to show that Next writes it.
    EXPECT_EQ(e->Next({out, 1}, &fetched), com::S_OK);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(out[0], a);

    std::unique_ptr<TEnumFormatEtc> clone;
    // Cloned after one step, so the clone starts at b.
    ASSERT_EQ(e->Clone(clone), com::S_OK);

    // More than are left: the rest and S_FALSE.
    EXPECT_EQ(e->Next(out, &fetched), com::S_FALSE);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(out[0], b);
    EXPECT_EQ(out[1], c);
    EXPECT_EQ(e->Next({out, 1}, &fetched), com::S_FALSE);
    EXPECT_EQ(fetched, 0u);

    // The clone kept its own place.
    EXPECT_EQ(clone->Next({out, 1}), com::S_OK);
    EXPECT_EQ(out[0], b);

    EXPECT_EQ(e->Reset(), com::S_OK);
    EXPECT_EQ(e->Skip(2), com::S_OK);
    EXPECT_EQ(e->Next({out, 1}, &fetched), com::S_OK);
    EXPECT_EQ(out[0], c);
    EXPECT_EQ(e->Reset(), com::S_OK);
    // Skipping past the end gives S_FALSE and leaves nothing to fetch. At the end, Skip(0) still
    // succeeds and Skip(1) does not.
    EXPECT_EQ(e->Skip(5), com::S_FALSE);
    EXPECT_EQ(e->Next({out, 1}, &fetched), com::S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(e->Skip(0), com::S_OK);
    EXPECT_EQ(e->Skip(1), com::S_FALSE);
}

// The clone keeps its own formats and still yields kA after both the data object and the
// enumerator it came from are gone.
TEST(DataObject, EnumeratorOutlivesItsDataObject) {
    auto data = std::make_unique<TestDataObject>();
    data->SetData(Format(kA), false);
    std::unique_ptr<TEnumFormatEtc> e;
    data->EnumFormatEtc(DATADIR_GET, e);
    std::unique_ptr<TEnumFormatEtc> clone;
    e->Clone(clone);
    data.reset();
    e.reset();

    FormatEtc out[1];
    EXPECT_EQ(clone->Next(out), com::S_OK);
    EXPECT_EQ(out[0], Format(kA));
}
