/*
 * Tests TDragDrop without a window system. They cover the mapping between effect flags and
 * TDragDropEffect, the target entry points with and without handlers, and whole drags that
 * LoopingDragDrop's RunDrag drops onto itself or another target. They also cover the E_UNEXPECTED
 * answer to throwing handlers and the source's default rules for continuing and feedback.
 */
#include "support/DragTestSupport.h"

#include "dragdrop/DragDrop.h"
#include "dragdrop/DragDropConst.h"
#include "dragdrop/DragDropEffect.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace zor::dragdrop;
using zor::dragdrop::test::TestDataObject;
namespace com = zor::com;

namespace {

// Reads the elements format on a drop; its drag loop drops onto a chosen
// target, this one or another.
class LoopingDragDrop : public zor::dragdrop::test::ReadingDragDrop<TDragDrop> {
public:
    // The target of the played drop. It must be set before StartDrag runs, since RunDrag
    // dereferences it.
    TDragDrop* DropOn = nullptr;
    // Kept because RunDrag can return only the effect.
    HRESULT DropResult = com::S_OK;
    bool ThrowInDrag = false;

protected:
    // Plays enter, one move and a drop on DropOn, the effect carrying from one call to the next.
    // The drop has no buttons held.
    DropEffects RunDrag(const std::shared_ptr<TDataObject>& data, DropEffects allowed) override {
        EXPECT_TRUE(Dragging());
        // StartDrag is expected to allow copy alone.
        EXPECT_EQ(allowed, DROPEFFECT_COPY);
        if (ThrowInDrag)
            throw std::runtime_error("drag failed");
        DropEffects effect = allowed;
        DropOn->DragEnter(*data, MK_LBUTTON, 1, 2, effect);
        DropOn->DragOver(MK_LBUTTON, 3, 4, effect);
        DropResult = DropOn->Drop(*data, 0, 5, 6, effect);
        return effect;
    }
};

// Offers three bytes in the elements format, which ReadingDragDrop reads on a drop.
std::shared_ptr<TestDataObject> ElementsData() {
    auto data = std::make_shared<TestDataObject>();
    data->Offer(InitElementsFormatEtc(), {1, 2, 3});
    return data;
}

} // namespace

TEST(DragDropEffect, MapsBothWays) {
    struct Case {
        DropEffects flags;
        TDragDropEffect effect;
    };
    // With several flags set, the first of copy, move, link and scroll wins. 0x40 has no known
    // flag and gives none.
    const Case toEffect[] = {
        {DROPEFFECT_NONE, deNone},
        {DROPEFFECT_COPY, deCopy},
        {DROPEFFECT_MOVE, deMove},
        {DROPEFFECT_LINK, deLink},
        {DROPEFFECT_SCROLL, deScroll},
        {DROPEFFECT_MOVE | DROPEFFECT_COPY, deCopy},
        {DROPEFFECT_LINK | DROPEFFECT_MOVE, deMove},
        {DROPEFFECT_SCROLL | DROPEFFECT_LINK, deLink},
        {0x40, deNone}, // no known flag
    };
    for (const Case& c : toEffect)
        EXPECT_EQ(EffectFromDropEffect(c.flags), c.effect) << std::hex << c.flags;

    // Each effect maps back to its single flag.
    const Case toFlags[] = {
        {DROPEFFECT_NONE, deNone}, {DROPEFFECT_COPY, deCopy},     {DROPEFFECT_MOVE, deMove},
        {DROPEFFECT_LINK, deLink}, {DROPEFFECT_SCROLL, deScroll},
    };
    for (const Case& c : toFlags)
        EXPECT_EQ(DropEffectFromEffect(c.effect), c.flags) << int(c.effect);
}

TEST(DragDrop, EnterAsksTheQueryAndHandsTheEffectBothWays) {
    TDragDrop target;
    auto data = ElementsData();
    std::vector<std::string> calls;
    DropEffects effect = DROPEFFECT_MOVE | DROPEFFECT_LINK;

    // No handlers: accepted as copy, whatever the source allows.
    EXPECT_EQ(target.DragEnter(*data, 0, 0, 0, effect), com::S_OK);
    EXPECT_EQ(effect, DROPEFFECT_COPY);

    bool accept = false;
    // The query sees accept preset to true and the elements format offered. Setting it false makes
    // enter answer none without calling OnDragEnter.
    target.OnQueryDrop = [&](TDataObject& d, bool& a) {
        calls.push_back("query");
        EXPECT_TRUE(a);
        EXPECT_EQ(d.QueryGetData(InitElementsFormatEtc()), com::S_OK);
        a = accept;
    };
    // The handler gets copy as a TDragDropEffect, and its choice of link returns as
    // DROPEFFECT_LINK.
    target.OnDragEnter = [&](TDataObject&, KeyState keys, int x, int y, TDragDropEffect& e) {
        calls.push_back("enter " + std::to_string(keys) + " " + std::to_string(x) + "," + std::to_string(y));
        EXPECT_EQ(e, deCopy);
        e = deLink;
    };
    EXPECT_EQ(target.DragEnter(*data, MK_SHIFT, 7, 8, effect), com::S_OK);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    EXPECT_EQ(calls, (std::vector<std::string>{"query"}));

    // The rule after a refusal: over still answers copy. On Qt no move follows a refusal.
    EXPECT_EQ(target.DragOver(0, 1, 1, effect), com::S_OK);
    EXPECT_EQ(effect, DROPEFFECT_COPY);

    accept = true;
    calls.clear();
    EXPECT_EQ(target.DragEnter(*data, MK_SHIFT, 7, 8, effect), com::S_OK);
    EXPECT_EQ(effect, DROPEFFECT_LINK);
    // Once accepted, the query still runs first, then the enter handler with the keys and point as
    // passed.
    EXPECT_EQ(calls, (std::vector<std::string>{"query", "enter 4 7,8"}));

    target.OnDragOver = [](KeyState, int, int, TDragDropEffect& e) { e = deNone; };
    EXPECT_EQ(target.DragOver(0, 1, 1, effect), com::S_OK);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    // Neither enter nor move renders the data.
    EXPECT_EQ(data->Renders, 0);
}

TEST(DragDrop, ADropFromElsewhereReadsTheDataAndOwnDropDoesNot) {
    LoopingDragDrop source, other;
    auto data = ElementsData();
    std::vector<std::string> drops;
    for (auto* side : {&source, &other})
        side->OnDrop = [&drops, side, &source](TDataObject&, KeyState, int x, int y, TDragDropEffect& e) {
            drops.push_back((side == &source ? "source " : "other ") + std::to_string(x) + "," + std::to_string(y));
            EXPECT_EQ(e, deCopy);
        };

    source.DropOn = &other;
    source.StartDrag(data);
    // StartDrag clears Dragging before it returns.
    EXPECT_FALSE(source.Dragging());
    EXPECT_EQ(other.DataReads, 1);
    EXPECT_EQ(other.Read, (std::vector<std::uint8_t>{1, 2, 3}));

    // Dropped on itself, the source still calls OnDrop but does not read its own data.
    source.DropOn = &source;
    source.StartDrag(data);
    EXPECT_EQ(source.DataReads, 0);
    EXPECT_EQ(data->Renders, 1); // the other side's read only
    // Both drops report the drop call's point, 5,6.
    EXPECT_EQ(drops, (std::vector<std::string>{"other 5,6", "source 5,6"}));

    // A drag that throws still ends.
    source.ThrowInDrag = true;
    // The exception leaves StartDrag, yet Dragging is cleared.
    EXPECT_THROW(source.StartDrag(data), std::runtime_error);
    EXPECT_FALSE(source.Dragging());
    // Without data there is no drag loop to run.
    source.StartDrag(nullptr);
}

// While fail is set, every handler throws, and each entry point answers E_UNEXPECTED instead of
// letting the exception out.
TEST(DragDrop, AThrowingHandlerAnswersUnexpectedAndTheNextDropWorks) {
    LoopingDragDrop source, target;
    auto data = ElementsData();
    bool fail = true;
    int drops = 0;
    auto maybeThrow = [&] {
        if (fail)
            throw std::runtime_error("handler failed");
    };
    target.OnQueryDrop = [&](TDataObject&, bool&) { maybeThrow(); };
    target.OnDragEnter = [&](TDataObject&, KeyState, int, int, TDragDropEffect&) { maybeThrow(); };
    target.OnDragOver = [&](KeyState, int, int, TDragDropEffect&) { maybeThrow(); };
    target.OnDragLeave = [&] { maybeThrow(); };
    target.OnDrop = [&](TDataObject&, KeyState, int, int, TDragDropEffect&) {
        ++drops;
        maybeThrow();
    };
    target.OnGiveFeedback = [&](TDragDropEffect, HRESULT&) { maybeThrow(); };
    target.OnQueryContinueDrag = [&](bool, KeyState, HRESULT&) { maybeThrow(); };

    DropEffects effect = DROPEFFECT_COPY;
    EXPECT_EQ(target.DragEnter(*data, 0, 0, 0, effect), com::E_UNEXPECTED);
    EXPECT_EQ(target.DragOver(0, 0, 0, effect), com::E_UNEXPECTED);
    EXPECT_EQ(target.DragLeave(), com::E_UNEXPECTED);
    EXPECT_EQ(target.Drop(*data, 0, 0, 0, effect), com::E_UNEXPECTED);
    EXPECT_EQ(target.GiveFeedback(DROPEFFECT_COPY), com::E_UNEXPECTED);
    EXPECT_EQ(target.QueryContinueDrag(false, MK_LBUTTON), com::E_UNEXPECTED);

    // Also through a whole drag, then once more with handlers that behave.
    source.DropOn = &target;
    source.StartDrag(data);
    EXPECT_EQ(source.DropResult, com::E_UNEXPECTED);
    // The target's Drop still calls OnDrop inside the drag, so drops reaches two: one direct call,
    // one in the drag.
    EXPECT_EQ(drops, 2);

    fail = false;
    // Cleared so the check below sees only this drop's read.
    target.Read.clear();
    source.StartDrag(data);
    EXPECT_EQ(source.DropResult, com::S_OK);
    EXPECT_EQ(drops, 3);
    EXPECT_EQ(target.Read, (std::vector<std::uint8_t>{1, 2, 3}));
}

// Without handlers, escape cancels, a held left button continues, no left button drops, and
// feedback succeeds.
TEST(DragDrop, SourceRulesForContinuingAndFeedback) {
    TDragDrop source;
    struct Case {
        bool escape;
        KeyState keys;
        HRESULT expected;
    };
    const Case cases[] = {
        {true, MK_LBUTTON, DRAGDROP_S_CANCEL},
        {false, MK_LBUTTON | MK_SHIFT, com::S_OK},
        {false, MK_RBUTTON, DRAGDROP_S_DROP},
        {false, 0, DRAGDROP_S_DROP},
    };
    for (const Case& c : cases)
        EXPECT_EQ(source.QueryContinueDrag(c.escape, c.keys), c.expected) << c.escape << " " << c.keys;
    EXPECT_EQ(source.GiveFeedback(DROPEFFECT_MOVE), com::S_OK);

    TDragDropEffect seen = deNone;
    // The handlers override the defaults through the result argument. Feedback for move|link
    // arrives as move, by the effect mapping's order.
    source.OnQueryContinueDrag = [](bool, KeyState, HRESULT& result) { result = DRAGDROP_S_CANCEL; };
    source.OnGiveFeedback = [&](TDragDropEffect effect, HRESULT& result) {
        seen = effect;
        result = com::S_FALSE;
    };
    EXPECT_EQ(source.QueryContinueDrag(false, MK_LBUTTON), DRAGDROP_S_CANCEL);
    EXPECT_EQ(source.GiveFeedback(DROPEFFECT_MOVE | DROPEFFECT_LINK), com::S_FALSE);
    EXPECT_EQ(seen, deMove);
}
