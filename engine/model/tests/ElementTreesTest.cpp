/*
 * Tests the stream forms of a templet (one tree) and of an element list (a count and several
 * trees): a GUID, version 1, then each element's factory record followed by its child count and
 * its children, depth first. The expected bytes are built with RecordBytes and compared with what
 * the writers produce, and reading them back must rebuild the parent links and return every
 * element in record order. Wrong headers, every truncation, impossible counts and chains deeper
 * than kMaxElementNesting must throw DamagedRecordError and leave the list empty; a tree too deep
 * to read back is refused when written.
 */
#include "ElementRecordBytes.h"

#include "model/elements/ElementTrees.h"

#include <gtest/gtest.h>

#include <string>

using namespace zor;
using namespace zor::test;

namespace {

// A factory record with only the ID, the parent ID and the kind set; kind defaults to etGeometry.
ElementFields Fields(std::int32_t id, std::int32_t parentID, std::uint8_t kind = etGeometry) {
    ElementFields f;
    f.id = id;
    f.parentID = parentID;
    f.kind = kind;
    return f;
}

// The tree of a symbol 5 with the members 6 and 7, and 8 inside 7.
ByteVec SymbolTree() {
    // Each record is followed by its child count, and children come right after their parent: 5
    // has 2, 6 has 0, 7 has 1 and 8, inside 7, has 0.
    return RecordBytes()
        .Append(FactoryForm(Fields(5, -1, etElement)))
        .I32(2)
        .Append(FactoryForm(Fields(6, 5)))
        .I32(0)
        .Append(FactoryForm(Fields(7, 5)))
        .I32(1)
        .Append(FactoryForm(Fields(8, 7)))
        .I32(0);
}

// Builds the same tree in memory: 6 and 7 under 5, then 8 under 7.
std::unique_ptr<TElement> MakeSymbol() {
    auto symbol = std::make_unique<TElement>();
    symbol->SetKind(etElement);
    symbol->SetID(5);
    TElement* parent = symbol.get();
    for (const std::int32_t id : {6, 7, 8}) {
        auto* member = new TElement;
        member->SetID(id);
        member->SetParent(parent);
        parent->GetChildren().Add(member);
        // Once 7 is added it becomes the parent, so 8 ends up inside 7 rather than beside it.
        if (id == 7)
            parent = member;
    }
    return symbol;
}

// IDs in list order, so a test can check both which elements were read and in what order.
std::vector<std::int32_t> IDs(const TElements& list) {
    std::vector<std::int32_t> ids;
    for (const TElement* e : list.Items())
        ids.push_back(e->GetID());
    return ids;
}

TEST(Templet, WritesGuidVersionAndTheTreeAndReadsItBack) {
    // Templet GUID, version 1, then the single tree.
    const ByteVec golden = RecordBytes().Append(kTempletGuid).I32(1).Append(SymbolTree());
    io::MemoryStream out;
    SaveTempletToStream(out, *MakeSymbol());
    EXPECT_EQ(out.Bytes(), golden);

    // With keepIDs false every element is read with ID -1.
    for (const bool keepIDs : {true, false}) {
        io::MemoryStream in(golden);
        TElements list;
        // Returns the top element and also appends every element read to list, in record order.
        const auto symbol = LoadTempletFromStream(in, nullptr, &list, keepIDs);
        // The reader consumes the whole record and no more.
        EXPECT_EQ(in.Position(), in.Size());
        EXPECT_EQ(IDs(list), keepIDs ? (std::vector<std::int32_t>{5, 6, 7, 8}) : std::vector<std::int32_t>(4, -1));
        // The top comes first in the list and is the same object that was returned.
        EXPECT_EQ(list.GetItem(0), symbol.get());
        ASSERT_EQ(symbol->GetChildren().Count(), 2);
        TElement* seven = symbol->GetChildren().GetItem(1);
        EXPECT_EQ(seven->GetParent(), symbol.get());
        ASSERT_EQ(seven->GetChildren().Count(), 1);
        EXPECT_EQ(seven->GetChildren().GetItem(0)->GetParent(), seven);
    }
}

TEST(Elements, WritesGuidVersionCountAndTheTreesAndReadsEveryElement) {
    TElements trees;
    const auto symbol = MakeSymbol();
    TElement single;
    single.SetID(9);
    // Two tops: the symbol tree and a single element with no children.
    trees.Add(symbol.get());
    trees.Add(&single);
    // List GUID, version 1, tree count 2, each tree in full, and the single element with child
    // count 0.
    const ByteVec golden =
        RecordBytes().Append(kListGuid).I32(1).I32(2).Append(SymbolTree()).Append(FactoryForm(Fields(9, -1))).I32(0);
    io::MemoryStream out;
    SaveElementsToStream(out, trees);
    EXPECT_EQ(out.Bytes(), golden);

    io::MemoryStream in(golden);
    TElements list;
    LoadElementsFromStream(in, nullptr, list, true);
    EXPECT_EQ(IDs(list), (std::vector<std::int32_t>{5, 6, 7, 8, 9}));
    // Only the two tops have no parent; the test frees them itself.
    std::vector<TElement*> tops;
    for (TElement* e : list.Items())
        if (!e->GetParent())
            tops.push_back(e);
    EXPECT_EQ(tops.size(), 2u);
    for (TElement* e : tops)
        delete e;
}

TEST(TreeRecords, WrongGuidOrVersionFailsWithItsMessageBeforeReadingAnElement) {
    struct Case {
        ByteVec bytes;
        bool templet;
        std::string message;
    };
    const ByteVec tree = SymbolTree();
    // Any version other than 1, above or below, gives the "older version" message with that
    // number; the other format's GUID, or too few bytes for a GUID, gives "Invalid ... file."
    const std::vector<Case> cases = {
        {RecordBytes().Append(kTempletGuid).I32(2).Append(tree), true, "Cannot load older version of Templet. Ver:2"},
        {RecordBytes().Append(kTempletGuid).I32(0).Append(tree), true, "Cannot load older version of Templet. Ver:0"},
        {RecordBytes().Append(kListGuid).I32(1).Append(tree), true, "Invalid Templet file."},
        {RecordBytes().Raw({1, 2, 3}), true, "Invalid Templet file."},
        {RecordBytes().Append(kListGuid).I32(3).I32(1).Append(tree), false,
         "Cannot load older version of Elements. Ver:3"},
        {RecordBytes().Append(kTempletGuid).I32(1).I32(1).Append(tree), false, "Invalid Elements file."},
    };
    for (const auto& c : cases) {
        io::MemoryStream in(c.bytes);
        TElements list;
        try {
            if (c.templet)
                LoadTempletFromStream(in, nullptr, &list, true);
            else
                LoadElementsFromStream(in, nullptr, list, true);
            ADD_FAILURE() << "no failure for " << c.message;
        } catch (const io::DamagedRecordError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // The header is checked before any element is read, so nothing is added to the list.
        EXPECT_EQ(list.Count(), 0);
    }
}

// A chain of `levels` children below a top element.
ByteVec Chain(int levels) {
    // The innermost element has no children; each outer one has one. For example, Chain(2) is
    // element 0 holding 1, which holds 2, giving 2 levels below the top.
    ByteVec inner = RecordBytes().Append(FactoryForm(Fields(levels, levels - 1))).I32(0);
    for (int i = levels - 1; i >= 0; --i)
        inner = RecordBytes().Append(FactoryForm(Fields(i, i - 1))).I32(1).Append(inner);
    return RecordBytes().Append(kTempletGuid).I32(1).Append(inner);
}

TEST(TreeRecords, DamageFailsWithADamagedRecordAndAddsNothing) {
    const ByteVec whole = RecordBytes().Append(kListGuid).I32(1).I32(1).Append(SymbolTree());
    // Every proper prefix of a good record, the empty one included, must throw.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        io::MemoryStream in(ByteVec(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)));
        TElements list;
        EXPECT_THROW(LoadElementsFromStream(in, nullptr, list, true), io::DamagedRecordError) << "cut at " << n;
        EXPECT_EQ(list.Count(), 0);
    }

    // A tree count and child counts far larger than the bytes that follow, a negative child count,
    // one level past the limit, and a chain of 400.
    const std::vector<ByteVec> hostile = {
        RecordBytes().Append(kListGuid).I32(1).I32(0x7FFFFFFF).bytes,
        RecordBytes().Append(kTempletGuid).I32(1).Append(FactoryForm(Fields(1, -1))).I32(0x10000000).bytes,
        RecordBytes().Append(kTempletGuid).I32(1).Append(FactoryForm(Fields(1, -1))).I32(-5).bytes,
        Chain(kMaxElementNesting + 1),
        Chain(400),
    };
    for (const auto& bytes : hostile) {
        io::MemoryStream in(bytes);
        TElements list;
        EXPECT_THROW(LoadTempletFromStream(in, nullptr, &list, true), io::DamagedRecordError);
        EXPECT_EQ(list.Count(), 0);
    }
    // A chain exactly at the limit still loads, and no list is needed.
    io::MemoryStream deepest(Chain(kMaxElementNesting));
    EXPECT_NE(LoadTempletFromStream(deepest, nullptr, nullptr, true), nullptr);
}

TEST(TreeRecords, TreesTooDeepToReadBackAreNotWritten) {
    TElement top;
    TElement* parent = &top;
    // Builds kMaxElementNesting + 1 levels below the top, one more than the reader accepts.
    for (int i = 0; i <= kMaxElementNesting; ++i) {
        auto* child = new TElement;
        child->SetParent(parent);
        parent->GetChildren().Add(child);
        parent = child;
    }
    io::MemoryStream out;
    // Refused with nothing written, so the depth is checked before any byte goes out.
    EXPECT_THROW(SaveTempletToStream(out, top), std::length_error);
    EXPECT_EQ(out.Size(), 0);
}

using RefusedTrees = TailKindTest;

TEST_F(RefusedTrees, ATreeWhoseTopAKindRefusedIsLeftOutWithItsMembers) {
    // A connector top with tail bytes; setting refuseOnLoad makes TTailElement refuse it on
    // reading.
    ElementFields refused = Fields(2, -1, etConnector);
    refused.tail = TailBytes("refused");
    TTailElement::refuseOnLoad = true;
    const ByteVec bytes = RecordBytes()
                              .Append(kListGuid)
                              .I32(1)
                              .I32(2)
                              .Append(FactoryForm(refused))
                              .I32(1)
                              .Append(FactoryForm(Fields(3, 2)))
                              .I32(0)
                              .Append(FactoryForm(Fields(4, -1)))
                              .I32(0);
    io::MemoryStream in(bytes);
    TElements list;
    LoadElementsFromStream(in, nullptr, list, true);
    // The refused top and its member 3 are both left out, and reading goes on with the next tree,
    // 4.
    EXPECT_EQ(IDs(list), std::vector<std::int32_t>{4});
    delete list.GetItem(0);

    io::MemoryStream templet(RecordBytes().Append(kTempletGuid).I32(1).Append(FactoryForm(refused)).I32(0));
    // As the only tree of a templet, a refused top makes the whole read fail.
    EXPECT_THROW(LoadTempletFromStream(templet, nullptr, nullptr, true), io::DamagedRecordError);
}

} // namespace
