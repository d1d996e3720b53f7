/*
 * Tests the process registry's three element formats and their FormatEtc records, and a private
 * registry's case-blind matching and conflict rules. They also test the drag-elements block, a
 * record followed by a 24-byte point, along with readers that refuse short or damaged blocks.
 */
#include "dragdrop/DragDropConst.h"
#include "dragdrop/DragPayload.h"
#include "dragdrop/FormatRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zor::dragdrop;

TEST(DragFormats, TheThreeNamesAreRegisteredInOrderUnderTheirMimeTypes) {
    FormatRegistry& registry = FormatRegistry::Instance();
    // Instance registers these before anything else, so they take 0xC000 onward in this order.
    const ClipFormat ids[] = {CFElements(), CFTempletElement(), CFElementProperty()};
    const std::string_view names[] = {"ZOR CAD Elements", "ZOR CAD Templet Element", "ZOR CAD Element Property"};
    const std::string_view mimes[] = {"application/x-zor-cad-elements", "application/x-zor-cad-templet-element",
                                      "application/x-zor-cad-element-property"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ids[i], FormatRegistry::kFirstId + i);
        if (i > 0) {
            EXPECT_EQ(ids[i], ids[i - 1] + 1) << names[i];
        }
        EXPECT_EQ(registry.Find(names[i]), ids[i]);
        EXPECT_EQ(registry.NameOf(ids[i]), names[i]);
        EXPECT_EQ(registry.MimeOf(ids[i]), mimes[i]);
        EXPECT_EQ(registry.FromMime(mimes[i]), ids[i]);
        // Stable for the life of the process.
        EXPECT_EQ(registry.Register(names[i], mimes[i]), ids[i]);
    }

    const FormatEtc elements = InitElementsFormatEtc();
    // Content aspect, index -1 and global memory.
    EXPECT_EQ(elements, (FormatEtc{CFElements(), 1, -1, 1}));
    EXPECT_EQ(InitTempletFormatEtc(), (FormatEtc{CFTempletElement(), 1, -1, 1}));
}

TEST(DragFormats, RegistryMatchesWithoutCaseAndRefusesConflicts) {
    // A registry of its own, so its ids start at kFirstId and the process registry is untouched.
    FormatRegistry registry;
    const ClipFormat a = registry.Register("Alpha Data", "application/x-alpha");
    const ClipFormat b = registry.Register("Beta Data", "application/x-beta");
    EXPECT_EQ(a, FormatRegistry::kFirstId);
    EXPECT_EQ(b, a + 1);
    // The same pair in other case is the same registration and returns the same id.
    EXPECT_EQ(registry.Register("ALPHA DATA", "Application/X-Alpha"), a);
    EXPECT_EQ(registry.FromMime("APPLICATION/X-BETA"), b);

    // A known name with a new MIME string, and a new name with a taken MIME string, both conflict.
    EXPECT_THROW(registry.Register("Alpha Data", "application/x-other"), std::invalid_argument);
    EXPECT_THROW(registry.Register("Gamma Data", "application/x-beta"), std::invalid_argument);
    EXPECT_THROW(registry.Register("", "application/x-empty"), std::invalid_argument);
    EXPECT_THROW(registry.Register("Empty", ""), std::invalid_argument);

    EXPECT_EQ(registry.Find("Gamma Data"), 0);
    EXPECT_EQ(registry.FromMime("text/plain"), 0);
    // Below kFirstId, just past the last entry, and the top id: none of them has an entry.
    for (ClipFormat unknown : {ClipFormat{0}, ClipFormat{1}, ClipFormat(b + 1), ClipFormat{0xFFFF}}) {
        EXPECT_EQ(registry.NameOf(unknown), "");
        EXPECT_EQ(registry.MimeOf(unknown), "");
    }
}

TEST(DragPayload, DragElementsRoundTripWithTheOffsetLittleEndianAtTheEnd) {
    std::vector<std::uint8_t> record(30);
    for (std::size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<std::uint8_t>(i);
    // Three coordinates of 8 bytes each make the 24 bytes added after the 30-byte record, 54 in
    // all.
    const DragPoint offset{1.5, -2.25, 0};

    const std::vector<std::uint8_t> block = JoinDragElements(record, offset);
    ASSERT_EQ(block.size(), record.size() + 24);
    EXPECT_TRUE(std::equal(record.begin(), record.end(), block.begin()));
    // 1.5 is 0x3FF8000000000000: low byte first.
    const std::uint8_t x[8] = {0, 0, 0, 0, 0, 0, 0xF8, 0x3F};
    EXPECT_TRUE(std::equal(std::begin(x), std::end(x), block.begin() + 30));

    const auto split = SplitDragElements(block);
    ASSERT_TRUE(split);
    EXPECT_EQ(split->Offset, offset);
    EXPECT_EQ(split->Record.size(), record.size());
    // The split record points into the block rather than copying it.
    EXPECT_EQ(split->Record.data(), block.data());

    // The same bytes on the clipboard are a record alone.
    const auto clipboard = ClipboardElements(block);
    ASSERT_TRUE(clipboard);
    // On the clipboard the whole block, point included, is the record.
    EXPECT_EQ(clipboard->size(), block.size());

    // A record shorter than 24 bytes is refused.
    EXPECT_THROW(JoinDragElements(std::vector<std::uint8_t>(23), offset), std::invalid_argument);
}

TEST(DragPayload, DamagedBlocksAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<std::uint8_t> header(24, 0x11);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> block;
        bool clipboard, drag, templet;
    };
    // Read from the cases: the clipboard reader needs 24 bytes, the templet reader 20, and the
    // drag reader 48 with every coordinate finite. 47 bytes fall one short of that.
    const Case cases[] = {
        {"empty", {}, false, false, false},
        {"10 bytes", std::vector<std::uint8_t>(10, 0xAB), false, false, false},
        {"templet header only", std::vector<std::uint8_t>(20), false, false, true},
        {"elements header, no point", header, true, false, true},
        {"one byte short of header and point", std::vector<std::uint8_t>(47), true, false, true},
        {"header and point", JoinDragElements(header, {1, 2, 3}), true, true, true},
        {"point not a number", JoinDragElements(header, {nan, 0, 0}), true, false, true},
        {"infinite point", JoinDragElements(header, {0, 0, -inf}), true, false, true},
    };
    for (const Case& c : cases) {
        // Exact-size copies, so a read past the end shows under the sanitizers.
        const std::vector<std::uint8_t> block(c.block);
        EXPECT_EQ(ClipboardElements(block).has_value(), c.clipboard) << c.what;
        EXPECT_EQ(SplitDragElements(block).has_value(), c.drag) << c.what;
        EXPECT_EQ(TempletRecord(block).has_value(), c.templet) << c.what;
    }
}
