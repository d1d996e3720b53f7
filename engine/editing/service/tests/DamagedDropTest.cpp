// Damaged drag blocks and templets, each found to break the engine once: read,
// added, undone, redone, painted and cleared again with no invalid access.
// Their faults are undefined behaviour, which the sanitizer build reports.

#include "support/ServiceFixture.h"

#include "dragdrop/DragPayload.h"
#include "model/elements/ElementTrees.h"
#include "support/QtWarnings.h"
#include "support/ResourceBounds.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_set>

using namespace zor;
using namespace zor::test;

namespace {

std::vector<std::uint8_t> Fixture(const std::string& name) {
    std::ifstream in(std::string(ZOR_FIXTURES_DIR) + "/damaged/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int TreeSize(const TElement& element) {
    int size = 1;
    for (const TElement* child : element.GetChildren().Items())
        size += TreeSize(*child);
    return size;
}

class DamagedDropTest : public ServiceTest {
protected:
    void Paint() { (void)view.grab(); }

    // Every element listed once, and no more than expected.
    void ExpectListedOnce(int expected, const std::string& name) {
        const auto& items = document.GetElements().Items();
        EXPECT_EQ(static_cast<int>(items.size()), expected) << name;
        EXPECT_EQ(std::unordered_set<const TElement*>(items.begin(), items.end()).size(), items.size()) << name;
    }

    // The drag block read, added at its offset, painted, undone, redone and
    // painted again, in a drawing of its own.
    void DropUndoRedoAndPaint(const std::string& file) {
        Restart();
        const std::vector<std::uint8_t> block = Fixture("drag_elements/" + file);
        const auto split = dragdrop::SplitDragElements(block);
        ASSERT_TRUE(split);
        std::vector<std::unique_ptr<TElement>> trees;
        try {
            trees = service->ReadElements(split->Record);
        } catch (const io::StreamError&) {
            ExpectListedOnce(0, file);
            return;
        }
        ASSERT_FALSE(trees.empty());
        int size = 0;
        for (const auto& tree : trees) {
            EXPECT_EQ(tree->GetParent(), nullptr);
            size += TreeSize(*tree);
        }
        const TCADPoint at = MakeCADPoint(split->Offset.X, split->Offset.Y);
        ASSERT_NO_THROW(service->LoadElements(std::move(trees), at));
        ExpectListedOnce(size, file);
        Paint();
        service->History().Undo();
        ExpectListedOnce(0, file);
        service->History().Redo();
        ExpectListedOnce(size, file);
        Paint();
    }
};

TEST_F(DamagedDropTest, DamagedDragBlocksAreAddedWholeOrNotAtAllAndFreedOnce) {
    for (const char* file : {"element-used-after-free-on-clear", "element-already-in-drawing-then-freed",
                             "point-ellipse-overflow", "text-line-negation"}) {
        SCOPED_TRACE(file);
        DropUndoRedoAndPaint(file);
    }
    Restart();
}

// Shapes with pens far wider than the view paint in bounded memory,
// with no painter left unable to start.
TEST_F(DamagedDropTest, ShapesWithHugePensPaintInBoundedMemory) {
    for (const char* file : {"circle-pen-stamp-17-gb", "polyline-pen-stamp-timeout"}) {
        SCOPED_TRACE(file);
        const test::ResourceBounds bounds;
        const test::QtWarnings warnings;
        DropUndoRedoAndPaint(file);
        EXPECT_LT(bounds.PeakRise(), std::int64_t{1} << 30);
        EXPECT_EQ(warnings.Text(), "");
    }
    Restart();
}

TEST_F(DamagedDropTest, DamagedTempletsDropUndoRedoAndPaint) {
    for (const char* file : {"text-box-overflow", "point-distance-overflow", "index-cell-out-of-range"}) {
        SCOPED_TRACE(file);
        Restart();
        const std::vector<std::uint8_t> record = Fixture(std::string("templet_drop/") + file);
        io::MemoryStream stream(record);
        const std::uint8_t kind = LoadTempletFromStream(stream, &document, nullptr, true)->GetKind();
        service->SetTempletElement(record, nullptr, kind);
        TElement* first = service->Drop(MakeCADPoint(0, 0));
        ASSERT_TRUE(first);
        const int size = document.GetElements().Count();
        Paint();
        service->History().Undo();
        ExpectListedOnce(0, file);
        service->History().Redo();
        ExpectListedOnce(size, file);
        ASSERT_TRUE(service->Drop(MakeCADPoint(0, 0)));
        ExpectListedOnce(2 * size, file);
        Paint();
    }
    Restart();
}

} // namespace
