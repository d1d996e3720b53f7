/*
 * TEditFixture stands in for the edit service, answering IEditContext from a real document,
 * command history, removed store and selection while counting snaps and cleared marks. Tests Put
 * elements on layers, Run commands through the history, then compare Bytes and Orders before and
 * after to see what an edit or its undo changed. TCountingView listens to the document's notices
 * and counts a repaint only when no edit hold is open. TAnnounceListener collects the IDs of
 * announced elements in added.
 */
#pragma once

// A real document, history, selection and removed-elements store behind the
// edit context that commands talk to; the view behind it only counts.

#include "support/ConnectorTestUtil.h"

#include "editing/history/CommandList.h"
#include "editing/history/EditContext.h"
#include "editing/history/RemovedElements.h"
#include "editing/selection/SelectedObjects.h"
#include "editing/selection/SelectionPainter.h"

#include "io/MemoryStream.h"
#include "model/connectors/ConnectorElement.h"
#include "model/document/AnnounceListener.h"
#include "model/document/CADViewData.h"
#include "model/document/Layer.h"
#include "model/geometry/CADGeometries.h"
#include "model/math/CADMath.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zor::test {

// The stored points of an unturned rectangle with that centre and half sizes.
inline TCADArrayPoint RectanglePointsAround(const TCADPoint& c, double halfWidth, double halfHeight) {
    // The centre comes first, then (0, halfHeight) and (-halfWidth, 0); for centre (5,5) with half
    // sizes 2 and 1 this gives (5,5), (0,1), (-2,0).
    return {c, P(0, halfHeight), P(-halfWidth, 0)};
}

template <class T = TRectangleGeometry>
std::unique_ptr<T> RectangleAround(const TCADPoint& c, double halfWidth, double halfHeight) {
    auto geometry = std::make_unique<T>();
    geometry->SetPointArray(RectanglePointsAround(c, halfWidth, halfHeight));
    return geometry;
}

inline std::unique_ptr<TElement> Plain(std::unique_ptr<TGeometry> geometry) {
    auto element = std::make_unique<TElement>();
    element->SetGeometry(std::move(geometry));
    return element;
}

class TCountingPainter final : public ISelectionPainter {
public:
    void RepaintWindow() override { ++repaints; }
    void DrawFrames(const std::vector<TElement*>& drawn) override { frames += static_cast<int>(drawn.size()); }
    int repaints = 0;
    int frames = 0;
};

// Counts what a view would do as the document's notices tell: holds of its
// painting, and repaints.
class TCountingView final : public IDocumentListener {
public:
    explicit TCountingView(TDocumentNotices& notices) : notices_(notices) { notices_.Subscribe(*this); }
    ~TCountingView() override { notices_.Unsubscribe(*this); }
    TCountingView(const TCountingView&) = delete;
    TCountingView& operator=(const TCountingView&) = delete;

    void EditBegun() override { ++holds; }
    // The hold is dropped before asking, so only the outermost end repaints: with holds at 2, one
    // end leaves 1 and no repaint, the next reaches 0 and counts one.
    void EditEnded() override {
        --holds;
        Repaint();
    }
    // While the document is ending an edit the repaint is left to EditEnded, so one edit counts
    // once, not twice.
    void HoldReleased() override {
        if (!notices_.EndingEdit())
            Repaint();
    }

    int holds = 0;
    int repaints = 0;

private:
    void Repaint() {
        if (holds == 0)
            ++repaints;
    }

    TDocumentNotices& notices_;
};

class TEditFixture : public IEditContext {
public:
    explicit TEditFixture(int layers = 3) {
        for (int i = 0; i < layers; ++i) {
            auto* layer = new TLayer(&document);
            layer->SetVisible(true);
            layer->SetCapture(true);
            document.GetLayers().Add(layer);
        }
    }

    TCADViewData& Document() override { return document; }
    TTransformedElements& TransformedElements() override { return history.TransformedElements(); }
    TRemovedElements& RemovedElements() override { return removed; }
    TSelectedObjects& Selection() override { return selection; }
    // Every call is counted even with no snap function; then it returns false and leaves the point
    // unchanged.
    bool SnapPoint(TCADPoint& point) override {
        ++snaps;
        return snap && snap(point);
    }
    void ClearMarks() override { ++marksCleared; }

    TLayer* Layer(int index) { return document.GetLayers().GetItem(index); }

    // Through the document's door: the next ID, on the layer, with members.
    template <class T>
    T* Put(std::unique_ptr<T> element, int layer = 0) {
        element->SetDocument(&document);
        return static_cast<T*>(document.InsertElement(std::move(element), {.layer = Layer(layer)}));
    }

    // Pushes the command and executes it, as the edit service does.
    TCommand& Run(std::unique_ptr<TCommand> command) {
        // Add returns an index, and the command is fetched back from the history, so the reference
        // returned is to the command the history now holds.
        TCommand& pushed = history.Command(history.Add(std::move(command)));
        pushed.Execute();
        return pushed;
    }

    std::vector<std::uint8_t> Bytes() const {
        io::MemoryStream stream;
        document.SaveToStream(stream);
        return stream.TakeBytes();
    }

    // What the document record does not show: the order of each layer's list,
    // each element's members and labels, and whom its connectors are.
    std::vector<std::vector<std::int32_t>> Orders() const {
        // Connectors are compared as a set, so their IDs are sorted; layer, child and label lists
        // keep their order.
        const auto ids = [](const TElements& list, bool sorted) {
            std::vector<std::int32_t> result;
            for (const TElement* element : list.Items())
                result.push_back(element->GetID());
            if (sorted)
                std::sort(result.begin(), result.end());
            return result;
        };
        std::vector<std::vector<std::int32_t>> orders;
        for (const TLayer* layer : document.GetLayers().Items())
            orders.push_back(ids(layer->GetElements(), false));
        for (const TElement* element : document.GetElements().Items()) {
            // The pair -1 and the element's ID starts each element's four lists, so lists of
            // neighbouring elements cannot run together in a comparison.
            orders.push_back({-1, element->GetID()});
            orders.push_back(ids(element->GetChildren(), false));
            orders.push_back(ids(element->GetLabels(), false));
            orders.push_back(ids(element->GetConnectors(), true));
        }
        return orders;
    }

    // Members are built in this order: the painter must exist before the selection that takes it,
    // and the document before the view and the announce listener that subscribe to its notices.
    TCADViewData document;
    TCommandList history;
    TRemovedElements removed;
    TCountingPainter painter;
    TSelectedObjects selection{&painter};
    TCountingView view{document.Notices()};
    // Read-only names for the view's counters, which change as notices arrive.
    const int& viewHolds = view.holds;
    const int& refreshes = view.repaints;
    int snaps = 0;
    int marksCleared = 0;
    std::vector<std::int32_t> added;
    // The listener stays subscribed for the fixture's lifetime and appends each announced
    // element's ID to added.
    TAnnounceListener announced{document.Notices(), [this](TElement& element) { added.push_back(element.GetID()); }};
    std::function<bool(TCADPoint&)> snap;
};

} // namespace zor::test
