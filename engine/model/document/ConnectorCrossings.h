#pragma once

#include "model/connectors/CADConnectorCrossings.h"
#include "model/document/DocumentNotices.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zor {

class TCADViewData;
class TConnectorElement;

// Keeps the crossings of a document's listed connectors. A paint asks for
// them each time; after the first time only the connectors that notices
// touched are measured again, and only the connectors whose horizontal
// segments their old or new segments lie over get their hops made anew, so
// moving a symbol on a crowded sheet does not redo the whole sheet.
class TConnectorCrossings final : public IDocumentListener {
public:
    explicit TConnectorCrossings(TCADViewData& document, double cellSize = 32);
    ~TConnectorCrossings() override;
    TConnectorCrossings(const TConnectorCrossings&) = delete;
    TConnectorCrossings& operator=(const TConnectorCrossings&) = delete;

    // Makes every listed connector's Crossings the document's. All of them
    // the first time, after the document was replaced, after Invalidate and
    // when the span line type differs from the last time.
    void Update(TSpanLineType spanLineType);
    // Someone else wrote connectors' Crossings: make them all again next time.
    void Invalidate() { whole_ = true; }

    void ElementAdded(TElement& element) override;
    void ElementRemoved(TElement& element) override;
    void ElementChanged(TElement& element) override;
    void DocumentReplaced() override { whole_ = true; }

private:
    // A segment by its connector and its place in the connector's list.
    struct TRef {
        TConnectorElement* connector;
        std::int32_t segment;
        bool operator==(const TRef&) const = default;
    };
    // Horizontal segments and the others, each on a grid of square cells;
    // those too large for cells in a list of their own.
    struct TGrid {
        std::unordered_map<std::int64_t, std::vector<TRef>> cells;
        std::vector<TRef> everywhere;
    };
    struct TCells {
        std::int64_t left, bottom, right, top;
        bool everywhere;
    };

    void Whole();
    template <class Visit>
    static void ForEachCell(const TCells& cells, Visit visit);
    // Puts the segment on its grid under the reference, or takes it off.
    void File(const TLineSegmentRecord& segment, const TRef& ref);
    void Unfile(const TLineSegmentRecord& segment, const TRef& ref);
    // Notes the connectors whose horizontals a segment of another direction lies over.
    void NoteCrossed(const TLineSegmentRecord& segment);
    // The connectors of the element and of its members.
    void Touch(TElement& element);
    // Takes the connector's segments off the grids, noting the connectors
    // whose horizontals they lay over; Take puts them on anew.
    void Drop(TConnectorElement& connector);
    void Take(TConnectorElement& connector);
    void Cross(TConnectorElement& connector);
    TGrid& GridOf(const TLineSegmentRecord& segment) { return segment.Orientation == 0 ? horizontals_ : others_; }
    TCells CellsOf(const TCADRect& box) const;
    // Every segment of the grid whose cells the box shares, each once.
    void Collect(const TGrid& grid, const TCADRect& box, std::vector<TRef>& found) const;
    std::int64_t Cell(double v) const;

    TCADViewData& document_;
    double cellSize_;
    bool whole_ = true;
    TSpanLineType spanLineType_ = sltRoundness;
    std::unordered_map<TConnectorElement*, std::vector<TLineSegmentRecord>> segments_;
    TGrid horizontals_;
    TGrid others_;
    // Measure again.
    std::unordered_set<TConnectorElement*> touched_;
    // Make the hops again.
    std::unordered_set<TConnectorElement*> crossed_;
    // Segments found near one segment; kept to keep its room.
    std::vector<TRef> scratch_;
};

} // namespace zor
