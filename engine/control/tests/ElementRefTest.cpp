// A host's element wrappers found by their elements' IDs: they must follow
// their elements through every edit that takes elements out and brings them
// back, and fail while an element is out.

#include "ObjectModelFixture.h"

#include <functional>
#include <string>

namespace zor::test {
namespace {

TEST_F(ObjectModel, WrappersFollowTheirElementsThroughUndoRedoPasteAndGroups) {
    TElement& a = Box(P(0, 0));
    TElement& b = Box(P(40, 0));
    const com::ComPtr<IElement> wa = Wrap(a);
    const com::ComPtr<IElement> wb = Wrap(b);
    // The ID a wrapper reads, or -1 when it fails.
    const auto idOf = [](IElement& wrapper) {
        std::int32_t id = -1;
        return wrapper.get_ID(&id) == com::S_OK ? id : -1;
    };
    const auto select = [this](std::vector<TElement*> elements) { Selection(elements); };
    struct Step {
        std::string name;
        std::function<void()> run;
        bool aThere;
        bool bThere;
    };
    const std::vector<Step> steps = {
        {"grouped",
         [&] {
             select({&a, &b});
             Service().Combination();
         },
         true, true},
        {"group undone", [&] { Service().History().Undo(); }, true, true},
        {"group redone", [&] { Service().History().Redo(); }, true, true},
        {"ungrouped",
         [&] {
             select({a.GetParent()});
             Service().UnCombination(1);
         },
         true, true},
        {"a deleted",
         [&] {
             select({&a});
             Service().Delete();
         },
         false, true},
        {"delete undone", [&] { Service().History().Undo(); }, true, true},
        {"delete redone", [&] { Service().History().Redo(); }, false, true},
        {"delete undone again", [&] { Service().History().Undo(); }, true, true},
        {"b copied and pasted",
         [&] {
             select({&b});
             Service().Copy();
             Service().Paste();
         },
         true, true},
        {"b given a's ID", [&] { b.SetID(a.GetID()); }, true, true},
        {"a given an unused ID", [&] { a.SetID(Document().GetNextID(true)); }, true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        EXPECT_EQ(idOf(*wa.Get()), step.aThere ? a.GetID() : -1);
        EXPECT_EQ(idOf(*wb.Get()), step.bThere ? b.GetID() : -1);
    }
    EXPECT_EQ(a.GetParent(), nullptr) << "the group is undone";
}

} // namespace
} // namespace zor::test
