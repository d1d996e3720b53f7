// Painting the document and loose lists of elements: the layer order, the
// connector codes of grouped texts and the skipping of elements off screen.

#include "view/render/DocumentRenderer.h"

#include "model/connectors/CADConnectorCrossings.h"
#include "model/document/CADViewData.h"
#include "model/document/ConnectorCrossings.h"
#include "model/document/ElementIndex.h"
#include "model/document/Layer.h"
#include "model/elements/Element.h"
#include "model/geometry/SimpleGeometry.h"
#include "model/geometry/TextGeometry.h"
#include "view/render/CADDrawGeometry.h"
#include "view/render/CADViewPort.h"
#include "view/render/PaintedExtent.h"

#include <algorithm>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zor {

namespace {

// Trimmed as the numeric texts were always trimmed: blanks and control
// characters (bytes up to 32) at both ends.
std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A grouped text that reads as a connection number ("0" to "99999" in byte
// order, so "100000" counts and "999991" does not) is hidden unless the
// element shows its connector code. Other grouped geometries always show.
void ShowOrHideConnectorCode(TElement& element) {
    if (!element.GetParent())
        return;
    TGeometry* geometry = element.GetGeometry();
    // Every kind but the two that hold other geometries is a simple one:
    // told by its kind, which costs less than a cast on every paint.
    if (!geometry || geometry->GeometryType() == gtGeometries || geometry->GeometryType() == gtStyleGeometry)
        return;
    auto* simple = static_cast<TSimpleGeometry*>(geometry);
    bool show = true;
    if (simple->GeometryType() == gtTextGeometry) {
        const std::string_view text = Trimmed(static_cast<const TTextGeometry*>(simple)->GetText());
        const bool numbered = text.compare("0") >= 0 && text.compare("99999") <= 0;
        show = !(numbered && element.GetBConnectorCode() == 0);
    }
    simple->SetVisible(show);
}

// Sets the painter's override for a layer only when it changes: setting it
// applies the style at once.
class LayerStyles {
public:
    explicit LayerStyles(TDrawGeometry& painter) : painter_(painter) {}
    // Taken up where another with the same painter left off.
    LayerStyles(TDrawGeometry& painter, const TStyle* current, bool set)
        : painter_(painter), current_(current), set_(set) {}
    const TStyle* Current() const { return current_; }
    bool IsSet() const { return set_; }

    void For(const TLayer* layer) {
        const TStyle* style = LayerStyle(layer);
        if (set_ && style == current_)
            return;
        set_ = true;
        current_ = style;
        painter_.SetHasOverrideStyle(style != nullptr);
        painter_.SetOverrideStyle(style);
    }

private:
    TDrawGeometry& painter_;
    const TStyle* current_ = nullptr;
    bool set_ = false;
};

gdi::Rect DeviceArea(const gdi::Canvas& canvas) {
    const gdi::DeviceCaps caps = canvas.GetDeviceCaps();
    return {0, 0, caps.horzRes, caps.vertRes};
}

// Visible, on a visible layer and, for printing, on one that prints.
bool IsShown(const TElement& element, bool printing) {
    const TLayer* layer = element.GetLayer();
    return element.GetVisible() && layer && layer->GetVisible() && (!printing || layer->GetPrinted());
}

static_assert(alignof(TLayer) > 1, "a candidate keeps a flag in its layer's lowest address bit");

const TElement& TopMost(const TElement& element) {
    // Linking keeps groups free of cycles and within the nesting limit.
    const TElement* top = &element;
    while (top->GetParent())
        top = top->GetParent();
    return *top;
}

// Sorts in runs, then merges the runs in pairs through spare, stopping
// between two steps once the time has passed; true once sorted. Items that
// differ under before end in the order of any sort.
template <class T, class Place, class Until, class Before>
bool SortInSteps(std::vector<T>& items, std::vector<T>& spare, Place& place, Until& until, Before before) {
    constexpr std::size_t kRun = 4096;
    const auto at = [&items](std::size_t i) {
        return items.begin() + static_cast<std::ptrdiff_t>(std::min(i, items.size()));
    };
    if (place.run == 0) {
        for (; place.at < items.size(); place.at += kRun) {
            if (until.PassedNow())
                return false;
            std::sort(at(place.at), at(place.at + kRun), before);
        }
        place.at = 0;
        place.run = kRun;
    }
    for (; place.run < items.size(); place.run *= 2, place.at = 0) {
        spare.resize(items.size());
        for (; place.at < items.size(); place.at += 2 * place.run) {
            if (until.PassedNow())
                return false;
            std::merge(at(place.at), at(place.at + place.run), at(place.at + place.run), at(place.at + 2 * place.run),
                       spare.begin() + static_cast<std::ptrdiff_t>(place.at), before);
        }
        items.swap(spare);
    }
    spare.clear();
    return true;
}

} // namespace

void TDocumentRenderer::PaintDocument(gdi::Canvas& canvas, bool printing, const TCADViewPort& viewPort) {
    if (!document_)
        return;
    // Sorted first: a sort that changes the order would otherwise make the
    // crossings look out of date at the next paint.
    SortIfChanged();
    UpdateCrossings();
    const std::unique_ptr<TDrawGeometry> painter = TDrawGeometry::CreateForCanvas(canvas, viewPort, dmNormal);
    painter->SetDrawConnectionPoints(!printing);

    const gdi::Rect area = DeviceArea(canvas);
    TPaintOrder printOrder;
    if (printing)
        Order(printOrder, area, true);
    const TPaintOrder& order = printing ? printOrder : ScreenOrder(area);
    // On screen the members of a group that the window cuts are left out
    // too when they lie off it; a canvas moved or turned by its caller
    // keeps everything.
    if (!printing && canvas.GetWorldTransform() == gdi::Transform{} && canvas.GetViewportOrigin() == gdi::Point{})
        painter->SetVisibleArea(area);
    PaintInOrder(*painter, order);
}

// What a paint in pieces holds between pieces.
class TDocumentRenderer::TPaintInPieces {
public:
    std::unique_ptr<TDrawGeometry> painter;
    gdi::Rect area{};
    TOrderSource source;
    std::uint64_t generation = 0;
    bool ordered = false;
    TOrdering ordering;
    TOrderPlace place;
};

void TDocumentRenderer::TPiecesEnd::operator()(TPaintInPieces* paint) const {
    delete paint;
}

TDocumentRenderer::TPiecesPtr TDocumentRenderer::StartPaintInPieces(gdi::Canvas& canvas, const TCADViewPort& viewPort) {
    if (!document_)
        return {};
    // The same steps as a whole paint on screen, the order worked out in
    // pieces unless the kept one holds.
    SortIfChanged();
    UpdateCrossings();
    TPiecesPtr paint(new TPaintInPieces);
    paint->painter = TDrawGeometry::CreateForCanvas(canvas, viewPort, dmNormal);
    paint->painter->SetDrawConnectionPoints(true);
    paint->area = DeviceArea(canvas);
    if (canvas.GetWorldTransform() == gdi::Transform{} && canvas.GetViewportOrigin() == gdi::Point{})
        paint->painter->SetVisibleArea(paint->area);
    paint->source = ScreenOrderSource(paint->area);
    paint->ordered = ScreenOrderHolds(paint->source);
    if (!paint->ordered) {
        screenOrderKept_ = false;
        ++screenOrderGeneration_;
        paint->ordering.order = &screenOrder_;
        paint->ordering.area = paint->area;
        paint->ordering.looked = &screenCandidates_;
        LendLists(paint->ordering);
    }
    paint->generation = screenOrderGeneration_;
    return paint;
}

TDocumentRenderer::TPiece TDocumentRenderer::PaintPiece(TPaintInPieces& paint,
                                                        std::chrono::steady_clock::time_point until) {
    // Checked before any element held is touched: one may be gone.
    if (!document_ || paint.generation != screenOrderGeneration_ || !(ScreenOrderSource(paint.area) == paint.source))
        return TPiece::Stale;
    TUntil time(until);
    if (!paint.ordered) {
        if (!OrderOn(paint.ordering, time))
            return TPiece::More;
        TakeBackLists(paint.ordering);
        paint.ordering = {};
        paint.ordered = true;
        screenOrderSource_ = paint.source;
        screenOrderKept_ = true;
    }
    return PaintInOrder(*paint.painter, screenOrder_, paint.place, time) ? TPiece::Done : TPiece::More;
}

void TDocumentRenderer::PaintDocumentArea(gdi::Canvas& canvas, const TCADViewPort& viewPort, const gdi::Rect& area) {
    if (!document_)
        return;
    SortIfChanged();
    UpdateCrossings();
    const std::unique_ptr<TDrawGeometry> painter = TDrawGeometry::CreateForCanvas(canvas, viewPort, dmNormal);
    painter->SetDrawConnectionPoints(true);
    // Only within the canvas, as a whole paint: what it leaves out must not
    // reach into the area here either.
    const gdi::Rect device = DeviceArea(canvas);
    const gdi::Rect within{std::max(area.left, device.left), std::max(area.top, device.top),
                           std::min(area.right, device.right), std::min(area.bottom, device.bottom)};
    if (within.left >= within.right || within.top >= within.bottom)
        return;
    // The elements near the area, each kept or skipped by the whole
    // paint's own test.
    TPaintOrder order;
    Order(order, device, false, nullptr, &within);
    painter->SetVisibleArea(device);
    PaintInOrder(*painter, order);
}

void TDocumentRenderer::PaintInOrder(TDrawGeometry& painter, const TPaintOrder& order) {
    TOrderPlace place;
    TUntil never;
    PaintInOrder(painter, order, place, never);
}

bool TDocumentRenderer::PaintInOrder(TDrawGeometry& painter, const TPaintOrder& order, TOrderPlace& place,
                                     TUntil& until) {
    // A member painted on its own later than its group (or a group above)
    // is left out of the group's painting; one painted earlier is painted
    // again by the group. So each element is painted once, where a paint of
    // every element in the layers' order would leave it on top.
    painter.SetSkipMember([&order, &place](const TElement& member) { return order.RankOf(member) > place.now; });
    LayerStyles styles(painter, place.style, place.styleSet);
    bool done = true;
    for (; place.next < order.placed.size(); ++place.next) {
        if (until.Passed()) {
            done = false;
            break;
        }
        const TPlaced& placed = order.placed[place.next];
        // In the same pass: whatever paints an element comes at its place or later.
        ShowOrHideConnectorCode(*placed.element);
        if (placed.paintedByGroup)
            continue;
        place.now = static_cast<int>(place.next);
        styles.For(placed.layer);
        painter.SetMembersLeftOut(placed.membersLeftOut);
        painter.DrawElement(*placed.element,
                            placed.centre >= 0 ? &order.centres[static_cast<std::size_t>(placed.centre)] : nullptr);
    }
    place.style = styles.Current();
    place.styleSet = styles.IsSet();
    return done;
}

TDrawGeometry::TMembersLeftOut TDocumentRenderer::MembersLeftOut(const TPaintOrder& order, const TElement& element,
                                                                 int now) {
    // The members a painting asks about: those of every element it paints,
    // labels included, as the painter walks them.
    bool anyLater = false;
    bool anyPainted = false;
    bool tooDeep = false;
    const auto walk = [&](const auto& self, const TElement& at, int depth) -> void {
        if (depth > kMaxElementNesting) {
            tooDeep = true;
            return;
        }
        for (const TElement* child : at.GetChildren().Items()) {
            if (order.RankOf(*child) > now) {
                anyLater = true;
            } else {
                anyPainted = true;
                self(self, *child, depth + 1);
            }
        }
        for (const TElement* label : at.GetLabels().Items())
            self(self, *label, depth + 1);
    };
    walk(walk, element, 0);
    using enum TDrawGeometry::TMembersLeftOut;
    if (tooDeep || (anyLater && anyPainted))
        return Asked;
    return anyLater ? All : None;
}

bool TDocumentRenderer::TOrderSource::operator==(const TOrderSource& other) const {
    return document == other.document && listStamp == other.listStamp && changeStamp == other.changeStamp &&
           layers == other.layers && area == other.area &&
           std::equal(&worldToDevice.M[0][0], &worldToDevice.M[0][0] + 16, &other.worldToDevice.M[0][0]);
}

TDocumentRenderer::TOrderSource TDocumentRenderer::ScreenOrderSource(const gdi::Rect& area) const {
    TOrderSource source;
    source.document = document_;
    source.listStamp = document_->GetElements().GetOrderStamp();
    source.changeStamp = document_->GetElementIndex().GetChangeStamp();
    source.layers = LayerStamps();
    source.worldToDevice = screen_.GetWorldToDeviceMatrix();
    source.area = area;
    return source;
}

const TDocumentRenderer::TPaintOrder& TDocumentRenderer::ScreenOrder(const gdi::Rect& area) {
    // Elements are moved, added and removed with notices, which the index
    // counts; their visibility and layer are looked at again here.
    TOrderSource source = ScreenOrderSource(area);
    if (!ScreenOrderHolds(source)) {
        screenOrderKept_ = false;
        ++screenOrderGeneration_;
        Order(screenOrder_, area, false, &screenCandidates_);
        screenOrderSource_ = std::move(source);
        screenOrderKept_ = true;
    }
    return screenOrder_;
}

bool TDocumentRenderer::ScreenOrderHolds(const TOrderSource& source) const {
    return screenOrderKept_ && source == screenOrderSource_ &&
           std::all_of(screenCandidates_.begin(), screenCandidates_.end(), [](const TCandidate& c) {
               return c.element->GetLayer() == c.Layer() && IsShown(*c.element, false) == c.Shown();
           });
}

void TDocumentRenderer::Order(TPaintOrder& order, const gdi::Rect& area, bool printing, std::vector<TCandidate>* looked,
                              const gdi::Rect* nearArea) {
    TOrdering ordering;
    ordering.order = &order;
    ordering.area = area;
    ordering.printing = printing;
    ordering.looked = looked;
    if (nearArea)
        ordering.nearArea = *nearArea;
    LendLists(ordering);
    TUntil never;
    OrderOn(ordering, never);
    TakeBackLists(ordering);
}

void TDocumentRenderer::LendLists(TOrdering& ordering) {
    ordering.lists = std::move(spareLists_);
    spareLists_ = {};
}

void TDocumentRenderer::TakeBackLists(TOrdering& ordering) {
    ordering.lists.near.clear();
    ordering.lists.nearMerged.clear();
    ordering.lists.keys.clear();
    ordering.lists.merged.clear();
    spareLists_ = std::move(ordering.lists);
    ordering.lists = {};
}

bool TDocumentRenderer::OrderOn(TOrdering& o, TUntil& until) {
    TElements& elements = document_->GetElements();
    TElementIndex& index = document_->GetElementIndex();
    const std::vector<TLayer*>& layers = document_->GetLayers().Items();
    TPaintOrder& order = *o.order;
    using enum TOrdering::TPhase;

    if (o.phase == Start) {
        // On screen only what the index finds near the window is looked at,
        // with the extents it keeps, so no element is measured again; the
        // exact test is the same as for every element.
        if (!o.printing)
            index.NearWithExtentsUnsorted(WindowRegion(o.nearArea ? *o.nearArea : o.area), o.lists.near);
        order.placed.clear();
        order.centres.clear();
        o.phase = NearSorted;
        o.sort = {};
    }
    if (o.phase == NearSorted) {
        // In the order of the elements' addresses, each once: a whole
        // drawing's sort is done in steps.
        if (!o.printing) {
            std::vector<TElementIndex::TNear>& near = o.lists.near;
            if (!SortInSteps(near, o.lists.nearMerged, o.sort, until,
                             [](const TElementIndex::TNear& a, const TElementIndex::TNear& b) {
                                 return a.element < b.element;
                             }))
                return false;
            near.erase(std::unique(near.begin(), near.end(),
                                   [](const TElementIndex::TNear& a, const TElementIndex::TNear& b) {
                                       return a.element == b.element;
                                   }),
                       near.end());
        }
        o.count = o.printing ? elements.Items().size() : o.lists.near.size();
        // Only groups and some members are ranked: room for as many as the
        // last order ranked, which a repaint of the same drawing ranks again.
        order.ranks.ClearFor(order.ranks.Size());
        // The key names its element by the place among the candidates: small,
        // as a paint of the whole drawing sorts one for every element.
        o.lists.keys.clear();
        o.lists.keys.reserve(o.count);
        if (o.looked) {
            o.looked->clear();
            o.looked->reserve(o.count);
        }
        o.phase = Keys;
        o.at = 0;
        o.sort = {};
    }
    // The element looked at i-th: the document's when printing, else the index's.
    // Once the keys are made, the candidates looked at stand for the index's answer.
    const auto candidate = [&o, &elements](std::size_t i) -> TElement* {
        if (o.printing)
            return elements.Items()[i];
        return o.phase > Keys && o.looked ? (*o.looked)[i].element : o.lists.near[i].element;
    };
    if (o.phase == Keys) {
        // Each layer's place in the layers' list and its list's places, asked
        // for once per run of elements on the same layer.
        std::vector<const TElementIndex::TPlaces*> layerPlaces(layers.size(), nullptr);
        const TLayer* lastLayer = nullptr;
        int lastRank = -1;
        bool lastKnown = false;
        const auto rankOf = [&](const TLayer* layer) {
            if (!lastKnown || layer != lastLayer) {
                const auto listed = std::find(layers.begin(), layers.end(), layer);
                lastRank = listed == layers.end() ? -1 : static_cast<int>(listed - layers.begin());
                lastLayer = layer;
                lastKnown = true;
            }
            return lastRank;
        };
        const auto placesOf = [&](int rank) -> const TElementIndex::TPlaces& {
            const TElementIndex::TPlaces*& places = layerPlaces[static_cast<std::size_t>(rank)];
            if (!places)
                places = &index.PlacesOf(layers[static_cast<std::size_t>(rank)]->GetElements());
            return *places;
        };
        // The elements lie all over memory: their places in their lists
        // and their kept extents are asked for some elements ahead.
        constexpr std::size_t kAhead = 16;
        for (; o.at < o.count; ++o.at) {
            if (until.Passed())
                return false;
            if (o.at + kAhead < o.count) {
                TElementIndex::TPlaces::Prefetch(*candidate(o.at + kAhead));
                if (!o.printing && o.lists.near[o.at + kAhead].extent)
                    __builtin_prefetch(o.lists.near[o.at + kAhead].extent);
            }
            TElement* element = candidate(o.at);
            TLayer* layer = element->GetLayer();
            const bool visible = IsShown(*element, o.printing);
            if (o.looked)
                o.looked->push_back({element, reinterpret_cast<std::uintptr_t>(layer) | (visible ? 1u : 0u)});
            if (!visible)
                continue;
            if (!o.printing &&
                !IsExtentVisible(o.area, o.lists.near[o.at].extent ? *o.lists.near[o.at].extent : element->GetRect()))
                continue;
            // The layers' lists give the order; an element missing from its
            // layer's list goes first, in the document's order.
            int rank = rankOf(layer);
            int place = -1;
            if (rank >= 0) {
                place = placesOf(rank).Find(*element);
                if (place < 0)
                    rank = -1;
            }
            if (rank < 0)
                place = index.PlaceIn(elements, *element);
            o.lists.keys.push_back({rank, place, static_cast<std::uint32_t>(o.at)});
        }
        o.phase = KeysSorted;
    }
    if (o.phase == KeysSorted) {
        // The keys differ, so the order is that of any sort.
        if (!SortInSteps(o.lists.keys, o.lists.merged, o.sort, until, [](const TKey& a, const TKey& b) {
                return std::tie(a.rank, a.place, a.seen) < std::tie(b.rank, b.place, b.seen);
            }))
            return false;
        o.phase = Placed;
        o.at = 0;
        order.placed.reserve(o.lists.keys.size());
    }
    if (o.phase == Placed) {
        for (; o.at < o.lists.keys.size(); ++o.at) {
            if (until.Passed())
                return false;
            const TKey& key = o.lists.keys[o.at];
            TElement* element = candidate(key.seen);
            // A ranked element's layer is the one its rank counts.
            TLayer* layer = key.rank >= 0 ? layers[static_cast<std::size_t>(key.rank)] : element->GetLayer();
            order.placed.push_back({element, layer});
            // Groups first: which members a group paints depends on them.
            if (!std::as_const(*element).GetChildren().Items().empty())
                order.ranks.Insert(element, static_cast<int>(order.placed.size()));
        }
        o.lists.keys.clear();
        o.phase = Groups;
        o.at = 0;
    }
    if (o.phase == Groups) {
        for (; o.at < order.placed.size(); ++o.at) {
            if (until.Passed())
                return false;
            TPlaced& placed = order.placed[o.at];
            const int i = static_cast<int>(o.at);
            // Groups are not nested beyond the limit, but a damaged chain must not loop.
            bool throughLabel = placed.element->GetLabelOwner() != nullptr;
            const TElement* group = placed.element->GetParent();
            for (int depth = 0; group && depth <= kMaxElementNesting; ++depth, group = group->GetParent()) {
                throughLabel = throughLabel || group->GetLabelOwner();
                if (order.RankOf(*group) > i) {
                    placed.paintedByGroup = true;
                    break;
                }
            }
            // A member painted by a later group is asked about only by
            // paintings that pass that group, placed later still: it needs
            // no rank, and a drawing of one large group keeps none for most
            // of its elements. A label is painted by its owner, outside the
            // chain, whatever its place.
            const bool asked = placed.element->GetParent() && (!placed.paintedByGroup || throughLabel);
            if (asked && std::as_const(*placed.element).GetChildren().Items().empty())
                order.ranks.Insert(placed.element, i + 1);
        }
        o.phase = LeftOut;
        o.at = 0;
    }
    if (o.phase == LeftOut) {
        for (; o.at < order.placed.size(); ++o.at) {
            if (until.Passed())
                return false;
            TPlaced& placed = order.placed[o.at];
            const int i = static_cast<int>(o.at);
            if (placed.paintedByGroup)
                continue;
            placed.membersLeftOut = MembersLeftOut(order, *placed.element, i);
            // Kept with the order, which is worked out again after any notice:
            // a group's centre is measured from all of its members.
            if (!o.printing && !std::as_const(*placed.element).GetConnectionPoints().GetPointArray().empty()) {
                placed.centre = static_cast<std::int32_t>(order.centres.size());
                order.centres.push_back(placed.element->GetCenter());
            }
        }
        o.phase = Done;
    }
    return true;
}

TCADRect TDocumentRenderer::WindowRegion(const gdi::Rect& area) const {
    const TPoint corners[] = {
        {area.left, area.top}, {area.right, area.top}, {area.left, area.bottom}, {area.right, area.bottom}};
    TCADRect region = MakeCADRect(0, 0, 0, 0);
    bool first = true;
    for (const TPoint& corner : corners) {
        const TCADPoint p = screen_.WindowToWorld(corner);
        if (first) {
            region = MakeCADRect(p.X, p.Y, p.X, p.Y);
            first = false;
        }
        region.Left = std::min(region.Left, p.X);
        region.Right = std::max(region.Right, p.X);
        region.Bottom = std::min(region.Bottom, p.Y);
        region.Top = std::max(region.Top, p.Y);
    }
    // Pixels are rounded on the way to the window: a little more on every side.
    const double margin = screen_.PixelsToWorld(2);
    region.Left -= margin;
    region.Right += margin;
    region.Bottom -= margin;
    region.Top += margin;
    return region;
}

TDocumentRenderer::TLayerStamps TDocumentRenderer::LayerStamps() const {
    TLayerStamps stamps;
    for (const TLayer* layer : document_->GetLayers().Items())
        stamps.emplace_back(layer, layer->GetElements().GetOrderStamp());
    return stamps;
}

void TDocumentRenderer::SortIfChanged() {
    // The last sort holds while neither the document's list nor a layer's
    // list changed: an element moves to another layer through the lists.
    TLayerStamps layers = LayerStamps();
    if (sortedDocument_ == document_ && sortedStamp_ == document_->GetElements().GetOrderStamp() &&
        sortedLayers_ == layers)
        return;
    SortElementsByLayer();
    sortedDocument_ = document_;
    sortedStamp_ = document_->GetElements().GetOrderStamp();
    sortedLayers_ = std::move(layers);
}

void TDocumentRenderer::UpdateCrossings() {
    document_->GetConnectorCrossings().Update(spanLineType_);
}

void TDocumentRenderer::PaintElements(gdi::Canvas& canvas, const TCADViewPort& viewPort, const TElements& list) {
    // Crossings among the list's connectors only: the document's are made again next time.
    if (document_)
        document_->GetConnectorCrossings().Invalidate();
    ComputeConnectorCrossings(list, spanLineType_);
    const std::unique_ptr<TDrawGeometry> painter = TDrawGeometry::CreateForCanvas(canvas, viewPort, dmNormal);
    painter->SetDrawConnectionPoints(false);
    LayerStyles styles(*painter);
    const std::vector<TElement*> items = list.Items();
    for (TElement* element : items) {
        if (element->GetParent())
            continue;
        styles.For(element->GetLayer());
        painter->DrawElement(*element);
    }
}

void TDocumentRenderer::SortElementsByLayer() {
    if (!document_)
        return;
    const std::vector<TLayer*>& layers = document_->GetLayers().Items();
    std::unordered_map<const TLayer*, int> layerIndex;
    layerIndex.reserve(layers.size());
    for (std::size_t i = 0; i < layers.size(); ++i)
        layerIndex.emplace(layers[i], static_cast<int>(i)); // the first place of a layer listed twice

    // One bucket per layer and a last one for elements on no layer: those
    // stay in the list (the document still owns them and saves them) but
    // after every layered element.
    TElements& elements = document_->GetElements();
    const auto bucketOf = [&](const TElement& element) {
        const TLayer* layer = TopMost(element).GetLayer();
        const auto found = layer ? layerIndex.find(layer) : layerIndex.end();
        return found == layerIndex.end() ? layers.size() : static_cast<std::size_t>(found->second);
    };
    // A list in order already (an element added to the last layer) stays
    // as it is, with what is kept about its order.
    std::size_t last = 0;
    const bool inOrder = std::all_of(elements.Items().begin(), elements.Items().end(), [&](const TElement* element) {
        const std::size_t bucket = bucketOf(*element);
        const bool after = bucket >= last;
        last = bucket;
        return after;
    });
    if (inOrder)
        return;
    std::vector<std::vector<TElement*>> buckets(layers.size() + 1);
    for (TElement* element : elements.Items())
        buckets[bucketOf(*element)].push_back(element);

    // Refilled through a list of its own, so that no change notice fires:
    // the elements stay the same, only their order changes.
    TElements sorted(elements.GetDocument());
    for (const std::vector<TElement*>& bucket : buckets)
        for (TElement* element : bucket)
            sorted.Insert(-1, element);
    elements.Swap(sorted);
}

bool TDocumentRenderer::IsElementVisible(const gdi::Canvas& canvas, const TElement& element) const {
    return IsElementVisible(DeviceArea(canvas), element);
}

bool TDocumentRenderer::IsElementVisible(const gdi::Rect& area, const TElement& element) const {
    // Always the screen's view port: whoever paints through another one paints
    // for printing and skips this test. The index keeps the extents of the
    // document's elements: an arc's is measured from its outermost steps.
    return IsExtentVisible(area, document_ ? document_->GetElementIndex().Extent(element) : element.GetRect());
}

bool TDocumentRenderer::IsExtentVisible(const gdi::Rect& area, const TCADRect& extent) const {
    const TPoint a = screen_.WorldToWindow(MakeCADPoint(extent.Left, extent.Top));
    const TPoint b = screen_.WorldToWindow(MakeCADPoint(extent.Right, extent.Bottom));
    // The extent's pixels inclusive, so that a level or upright line (a
    // rectangle without height or width) still counts.
    const std::int64_t left = std::min(a.X, b.X);
    const std::int64_t right = std::max(a.X, b.X);
    const std::int64_t top = std::min(a.Y, b.Y);
    const std::int64_t bottom = std::max(a.Y, b.Y);
    return right >= area.left && left < area.right && bottom >= area.top && top < area.bottom;
}

} // namespace zor
