#pragma once

#include "base/FlatMap.h"
#include "gdi/Geometry.h"
#include "model/document/ElementIndex.h"
#include "model/math/CADMatrix.h"
#include "model/math/CADTypes.h"
#include "view/render/CADDrawGeometry.h"
#include "view/render/PrintFrame.h"
#include "view/render/ViewPictures.h"

#include <QByteArray>
#include <QImage>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zor {

namespace gdi {
class Canvas;
class PainterCanvas;
} // namespace gdi

class TCADViewData;
class TCADViewPort;
class TElement;
class TElements;
class TLayer;

// Paints a document, or a list of its elements, onto any canvas through a
// view port: the window's back buffer, a printer's sheets, a metafile or a
// picture. Needs no window.
//
// The screen's view port, given at creation, is the view the document is
// shown in: it decides which elements lie off screen, frames the current
// view, sizes real-size pictures and starts a template picture.
class TDocumentRenderer {
public:
    // The view port must outlive the renderer.
    explicit TDocumentRenderer(const TCADViewPort& screen) : screen_(screen) {}

    const TCADViewPort& GetScreen() const { return screen_; }
    // Not owned; none paints nothing.
    TCADViewData* GetDocument() const { return document_; }
    void SetDocument(TCADViewData* document) { document_ = document; }
    // How connectors draw where they cross.
    TSpanLineType GetSpanLineType() const { return spanLineType_; }
    void SetSpanLineType(TSpanLineType type) { spanLineType_ = type; }

    // ---- painting
    // Paints the document through viewPort. Not printing: connection-point
    // marks are drawn and elements off the canvas are skipped; printing: only
    // the layers that print. Sorts the document's list by layer and shows or
    // hides the numeric texts of grouped elements as a side effect.
    void PaintDocument(gdi::Canvas& canvas, bool printing, const TCADViewPort& viewPort);
    // The same on screen within the area (device pixels) alone: every element
    // that reaches into it, in the same order. Pixels outside it are left
    // unfinished, for the caller to throw away.
    void PaintDocumentArea(gdi::Canvas& canvas, const TCADViewPort& viewPort, const gdi::Rect& area);
    // A screen paint done a piece at a time, between events, that in the end
    // leaves the pixels PaintDocument leaves. The drawing may be edited
    // between pieces: each piece first checks that nothing the paint holds
    // (the elements and lists, the layers, the view) changed since the
    // start, and otherwise paints no more.
    class TPaintInPieces;
    struct TPiecesEnd {
        void operator()(TPaintInPieces* paint) const;
    };
    using TPiecesPtr = std::unique_ptr<TPaintInPieces, TPiecesEnd>;
    enum class TPiece : std::uint8_t {
        More,
        Done,
        Stale
    };
    // The canvas and the view port must outlive the paint; none without a
    // document.
    TPiecesPtr StartPaintInPieces(gdi::Canvas& canvas, const TCADViewPort& viewPort);
    // Paints on until the paint is done or the time has passed.
    TPiece PaintPiece(TPaintInPieces& paint, std::chrono::steady_clock::time_point until);
    // Paints the top-level elements of a list, without connection-point marks.
    void PaintElements(gdi::Canvas& canvas, const TCADViewPort& viewPort, const TElements& list);
    // Orders the document's list by the layer of each element's top-most
    // group; within a layer the order stays. Elements on no layer follow, in
    // their order.
    void SortElementsByLayer();
    // Whether the element's extent, mapped through the screen's view port,
    // meets the canvas.
    bool IsElementVisible(const gdi::Canvas& canvas, const TElement& element) const;

    // ---- printing
    // The world region a print range covers; page is the page's rectangle.
    // TPrintError for an empty selection or an unknown range.
    TCADRect PrintRegion(TPrintOutRange range, const TElements* selection, const TCADRect& page) const;
    // The document on every sheet of the frame, a new page before each but
    // the first. TPrintError when the canvas cannot start a page.
    void PrintSheets(gdi::PainterCanvas& canvas, TPrintFrame& frame);

    // ---- pictures
    // Pictures at 4 pixels per millimetre of the printed layers, sized to the
    // kind's frame (page: the page's rectangle; elements: the given ones).
    // TPictureError when there is nothing to frame or the picture would be
    // too large.
    QByteArray DrawToMetafile(TPictureKind kind, const TElements* elements, const TCADRect& page);
    QImage DrawToBitmap(TPictureKind kind, const TElements* elements, const TCADRect& page);
    // Only the list's elements, at real size.
    QImage DrawElementsToBitmap(const TElements& list);
    // The list's elements fitted into a picture of that size.
    QImage DrawElementsToGraphic(const TElements& list, int height, int width);
    // One element fitted into a picture of that size, with the screen's
    // centre, scale and rotation as a start and without connection-point
    // marks.
    QImage DrawElementToBitmap(TElement& element, int height, int width);
    // The world rectangle a picture of that kind frames.
    TCADRect PictureRegion(TPictureKind kind, const TElements* elements, const TCADRect& page) const;

private:
    // Each layer and the stamp of its list's order.
    using TLayerStamps = std::vector<std::pair<const TLayer*, std::uint64_t>>;
    TLayerStamps LayerStamps() const;

    // Kept small: a paint of the whole drawing places every element.
    struct TPlaced {
        TElement* element;
        TLayer* layer;
        // Its centre for the marks of its connection points, in the order's
        // centres; -1 when it has none.
        std::int32_t centre = -1;
        // A group above it is painted later and paints it then.
        bool paintedByGroup = false;
        // Which of its members (and their members) its painting leaves out.
        TDrawGeometry::TMembersLeftOut membersLeftOut = TDrawGeometry::TMembersLeftOut::Asked;
    };
    // What one paint paints, in order, and each element's place in it.
    struct TPaintOrder {
        std::vector<TPlaced> placed;
        std::vector<TCADPoint> centres;
        // The place plus one, by address, of each placed group and of each
        // placed member that a painting may ask about.
        TFlatMap<const TElement*, int> ranks;
        // -1 for an element not painted on its own; a member painted by a
        // group placed later may answer -1 too, which paints it the same.
        int RankOf(const TElement& element) const { return ranks.Get(&element) - 1; }
    };

    // An element looked at for a screen paint: its layer then, and whether
    // it and its layer were shown.
    // Sixteen bytes: whether it was shown rides in the layer's lowest
    // address bit, as a paint of the whole drawing keeps one for every element.
    struct TCandidate {
        TElement* element;
        std::uintptr_t layerAndShown;
        const TLayer* Layer() const { return reinterpret_cast<const TLayer*>(layerAndShown & ~std::uintptr_t{1}); }
        bool Shown() const { return (layerAndShown & 1) != 0; }
    };
    // What a screen paint's order is worked out from: while none of it
    // changed (nor any candidate's layer or visibility), the order holds.
    struct TOrderSource {
        const TCADViewData* document = nullptr;
        std::uint64_t listStamp = 0;
        std::uint64_t changeStamp = 0;
        TLayerStamps layers;
        TCADMatrix worldToDevice;
        gdi::Rect area;
        bool operator==(const TOrderSource& other) const;
    };

    // When a piece of work stops: never, or once a time has passed.
    class TUntil {
    public:
        TUntil() = default;
        explicit TUntil(std::chrono::steady_clock::time_point at) : at_(at), never_(false) {}
        // The clock read every few steps: a step is small. The first steps
        // never pass, so that every piece gets on.
        bool Passed() { return ++steps_ % 8 == 0 && !never_ && std::chrono::steady_clock::now() >= at_; }
        // For a larger step.
        bool PassedNow() { return steps_++ > 0 && !never_ && std::chrono::steady_clock::now() >= at_; }

    private:
        std::chrono::steady_clock::time_point at_{};
        bool never_ = true;
        unsigned steps_ = 0;
    };
    // An order's sort key: the layer's rank, the place in its list and the
    // place among the candidates.
    struct TKey {
        int rank;
        int place;
        std::uint32_t seen;
    };
    // The lists an order is worked out with, handed from one order to the
    // next, so that a repaint finds their memory ready.
    struct TOrderLists {
        // On screen the elements near the area with their kept extents;
        // printing looks at the document's list.
        std::vector<TElementIndex::TNear> near;
        std::vector<TElementIndex::TNear> nearMerged;
        std::vector<TKey> keys;
        // Only while the keys are merged.
        std::vector<TKey> merged;
    };
    // How far a sort in steps has got: runs sorted up to at, then (run not
    // zero) merges of runs that long up to at.
    struct TSortPlace {
        std::size_t at = 0;
        std::size_t run = 0;
    };
    // An order being worked out, and how far it has got.
    struct TOrdering {
        enum TPhase : std::uint8_t {
            Start,
            NearSorted,
            Keys,
            KeysSorted,
            Placed,
            Groups,
            LeftOut,
            Done
        };
        TPaintOrder* order = nullptr;
        gdi::Rect area{};
        bool printing = false;
        std::vector<TCandidate>* looked = nullptr;
        std::optional<gdi::Rect> nearArea;
        TOrderLists lists;
        std::size_t count = 0;
        TPhase phase = Start;
        std::size_t at = 0;
        TSortPlace sort;
    };
    // How far a paint in order has got.
    struct TOrderPlace {
        std::size_t next = 0;
        int now = -1;
        const TStyle* style = nullptr;
        bool styleSet = false;
    };

    bool IsElementVisible(const gdi::Rect& area, const TElement& element) const;
    bool IsExtentVisible(const gdi::Rect& area, const TCADRect& extent) const;
    // Which members the painting of the element placed at now leaves out.
    static TDrawGeometry::TMembersLeftOut MembersLeftOut(const TPaintOrder& order, const TElement& element, int now);
    // Fills candidates (when given) with every element looked at. On screen
    // only the elements near nearArea (when given) are looked at.
    void Order(TPaintOrder& order, const gdi::Rect& area, bool printing, std::vector<TCandidate>* candidates = nullptr,
               const gdi::Rect* nearArea = nullptr);
    // Works the order out further; true once it is done.
    bool OrderOn(TOrdering& ordering, TUntil& until);
    // The spare lists for an order starting, and back from one done.
    void LendLists(TOrdering& ordering);
    void TakeBackLists(TOrdering& ordering);
    // The screen's order, worked out again only when its source changed.
    const TPaintOrder& ScreenOrder(const gdi::Rect& area);
    // Whether the kept screen order still holds for that source.
    bool ScreenOrderHolds(const TOrderSource& source) const;
    TOrderSource ScreenOrderSource(const gdi::Rect& area) const;
    // The world the window's area shows, through the screen's view port.
    TCADRect WindowRegion(const gdi::Rect& area) const;
    void PaintInOrder(TDrawGeometry& painter, const TPaintOrder& order);
    // Paints on from the place; true once every element is painted.
    bool PaintInOrder(TDrawGeometry& painter, const TPaintOrder& order, TOrderPlace& place, TUntil& until);
    // Sorts by layer unless nothing was listed anew since the last sort.
    void SortIfChanged();
    // Makes the crossings of the document's connectors current.
    void UpdateCrossings();

    const TCADViewPort& screen_;
    TCADViewData* document_ = nullptr;
    TSpanLineType spanLineType_ = sltRoundness;
    const TCADViewData* sortedDocument_ = nullptr;
    std::uint64_t sortedStamp_ = 0;
    TLayerStamps sortedLayers_;
    bool screenOrderKept_ = false;
    TOrderSource screenOrderSource_;
    TPaintOrder screenOrder_;
    std::vector<TCandidate> screenCandidates_;
    TOrderLists spareLists_;
    // Moves whenever the screen order is worked out anew: a paint in pieces
    // holds the one it started with.
    std::uint64_t screenOrderGeneration_ = 0;
};

} // namespace zor
