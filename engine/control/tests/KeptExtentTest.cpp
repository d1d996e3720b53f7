// The extents the document's index keeps for the selection's frames: after
// each way a host or a user changes elements, every kept extent and every
// frame of a whole-drawing selection agree with extents measured afresh.

#include "ObjectModelFixture.h"

#include "editing/selection/SelectedObjects.h"
#include "model/document/ElementIndex.h"
#include "model/math/CADMath.h"

#include <QTemporaryDir>

#include <functional>

namespace zor::test {
namespace {

using vecdraft::TxCADPoint;

// Rects are compared field by field with exact equality, with no tolerance.
void ExpectSameRect(const TCADRect& kept, const TCADRect& measured) {
    EXPECT_EQ(kept.Left, measured.Left);
    EXPECT_EQ(kept.Top, measured.Top);
    EXPECT_EQ(kept.Right, measured.Right);
    EXPECT_EQ(kept.Bottom, measured.Bottom);
}

class KeptExtent : public ObjectModel {
protected:
    // All of the document's elements are checked, group members included, because Top shows the
    // list also holds elements with a parent.
    void ExpectCurrent() {
        const TElementIndex& index = Document().GetElementIndex();
        for (const TElement* element : Document().GetElements().Items()) {
            SCOPED_TRACE("kept");
            ExpectSameRect(index.Extent(*element), element->GetRect());
        }
        {
            SCOPED_TRACE("as the change left the selection");
            ExpectFramesFit();
        }
        // After the selection the change left has been checked, the whole drawing is selected, so
        // every element's frame gets checked as well.
        ASSERT_EQ(control->SelectAll(), com::S_OK);
        ASSERT_GT(Service().Selection().Count(), 0);
        ExpectFramesFit();
    }
    // Each selected item must have exactly one grip frame, in the same order. Every frame's corner
    // points must equal the rectangle built from the item's measured rect, and the selection's
    // bounds must equal the union of all measured rects.
    void ExpectFramesFit() {
        const TSelectedObjects& selection = Service().Selection();
        ASSERT_EQ(selection.GripFrames().size(), static_cast<std::size_t>(selection.Count()));
        // An empty selection stops here, after the frame count has already been matched against
        // zero.
        if (selection.Count() == 0)
            return;
        // The union starts from item 0 and the loop adds item 0 again, which leaves the same rect.
        TCADRect bounds = selection.GetItem(0)->GetRect();
        for (int i = 0; i < selection.Count(); ++i) {
            const TCADRect measured = selection.GetItem(i)->GetRect();
            UnionCADRect(bounds, bounds, measured);
            const TElement& frame = *selection.GripFrames()[static_cast<std::size_t>(i)];
            const TCADArrayPoint expected =
                MakeRectanglePoints(MakeCADPoint(measured.Left, measured.Top),
                                    MakeCADPoint(measured.Right, measured.Bottom), MakeCADPoint(measured.Right, measured.Top));
            const TCADArrayPoint& corners = static_cast<const TSimpleGeometry*>(frame.GetGeometry())->GetPointArray();
            ASSERT_EQ(corners.size(), expected.size());
            for (std::size_t k = 0; k < corners.size(); ++k) {
                EXPECT_EQ(corners[k].X, expected[k].X);
                EXPECT_EQ(corners[k].Y, expected[k].Y);
            }
        }
        ExpectSameRect(selection.Bounds(), bounds);
    }
    void Select(const std::vector<TElement*>& elements) { Selection(elements); }
    // Returns the element at the given position among the top-level elements, counting those with
    // no parent in document order. For example, index 0 returns the first top-level element. It
    // returns nullptr when there are fewer.
    TElement* Top(int index) {
        int seen = 0;
        for (TElement* element : Document().GetElements().Items())
            if (!element->GetParent() && seen++ == index)
                return element;
        return nullptr;
    }
};

TEST_F(KeptExtent, FollowsEveryRouteThatChangesAnElement) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::u16string file = (dir.path() + "/kept.zord").toStdU16String();
    TElement& a = Put(Symbol(P(0, 0), "A"));
    TElement& b = Put(Symbol(P(60, 20), "B"));
    TElement& box = Box(P(-40, 30));
    TElement* group = nullptr;
    ExpectCurrent(); // the index and the frames are made now, then kept

    struct Route {
        const char* name;
        std::function<void()> change;
    };
    // The routes run in order and build on each other. "grouped" sets group, which "ungrouped"
    // later uses. The last route finds its element through Top(0) rather than the earlier
    // references, so it does not rely on them surviving the load.
    const Route routes[] = {
        {"moved by its centre", [&] { ASSERT_EQ(Wrap(a)->put_Center(TxCADPoint{15, -7, 0}), com::S_OK); }},
        {"resized", [&] { ASSERT_EQ(Wrap(b)->Zoom(2, 0.5, TxCADPoint{60, 20, 0}), com::S_OK); }},
        {"turned",
         [&] {
             Select({&a});
             // Rotate acts on the selection, so the element is selected first.
             ASSERT_EQ(control->Rotate(30), com::S_OK);
         }},
        {"mirrored",
         [&] {
             Select({&b});
             ASSERT_EQ(control->Mirror(1, 0), com::S_OK);
         }},
        {"a member moved",
         [&] { ASSERT_EQ(Wrap(*b.GetChildren().GetItem(0))->put_Center(TxCADPoint{90, 60, 0}), com::S_OK); }},
        {"grouped",
         [&] {
             Select({&a, &box});
             ASSERT_EQ(control->Combination(), com::S_OK);
             // The new group is read from the selection, which must then hold the group with its
             // two members.
             group = Service().Selection().GetItem(0);
             ASSERT_EQ(group->GetChildren().Count(), 2);
         }},
        {"a grouped member moved",
         [&] { ASSERT_EQ(Wrap(box)->put_Center(TxCADPoint{-80, -50, 0}), com::S_OK); }},
        {"undone", [&] { ASSERT_EQ(control->Undo(), com::S_OK); }},
        {"redone", [&] { ASSERT_EQ(control->Redo(), com::S_OK); }},
        {"ungrouped",
         [&] {
             Select({group});
             ASSERT_EQ(control->UnCombination(1), com::S_OK);
         }},
        {"ungrouping undone", [&] { ASSERT_EQ(control->Undo(), com::S_OK); }},
        {"pasted",
         [&] {
             Select({&b});
             ASSERT_EQ(control->Copy(), com::S_OK);
             ASSERT_EQ(control->Paste(com::VARIANT_FALSE), com::S_OK);
         }},
        {"saved and read again",
         [&] {
             // The file lives in the temporary folder, so saving and loading replace the drawing
             // without leaving anything behind.
             ASSERT_EQ(control->SaveToFile(com::BString(file)), com::S_OK);
             ASSERT_EQ(control->LoadFromFile(com::BString(file)), com::S_OK);
         }},
        {"moved after reading",
         [&] { ASSERT_EQ(Wrap(*Top(0))->put_Center(TxCADPoint{-3, 4, 0}), com::S_OK); }},
    };
    // The check runs after every single change, so a stale extent is traced to the route that
    // caused it.
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        route.change();
        ExpectCurrent();
    }
}

} // namespace
} // namespace zor::test
