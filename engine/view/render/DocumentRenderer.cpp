// Painting the document and loose lists of elements: the layer order, the
// connector codes of grouped texts and the skipping of elements off screen.

#include "view/render/DocumentRenderer.h"

#include "model/connectors/CADConnectorCrossings.h"
#include "model/document/CADViewData.h"
#include "model/document/Layer.h"
#include "model/elements/Element.h"
#include "model/geometry/SimpleGeometry.h"
#include "model/geometry/TextGeometry.h"
#include "view/render/CADDrawGeometry.h"
#include "view/render/CADViewPort.h"
#include "view/render/PaintedExtent.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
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
    auto* simple = dynamic_cast<TSimpleGeometry*>(element.GetGeometry());
    if (!simple)
        return;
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

const TElement& TopMost(const TElement& element) {
    // Linking keeps groups free of cycles and within the nesting limit.
    const TElement* top = &element;
    while (top->GetParent())
        top = top->GetParent();
    return *top;
}

} // namespace

void TDocumentRenderer::PaintDocument(gdi::Canvas& canvas, bool printing, const TCADViewPort& viewPort) {
    if (!document_)
        return;
    TElements& elements = document_->GetElements();
    ComputeConnectorCrossings(elements, spanLineType_);
    const std::unique_ptr<TDrawGeometry> painter = TDrawGeometry::CreateForCanvas(canvas, viewPort, dmNormal);
    painter->SetDrawConnectionPoints(!printing);
    SortElementsByLayer();

    const gdi::Rect area = DeviceArea(canvas);
    const auto shown = [&](const TLayer& layer) { return layer.GetVisible() && (!printing || layer.GetPrinted()); };
    LayerStyles styles(*painter);

    // Copied: a handler reached from painting must not pull the list away
    // under the loop.
    const std::vector<TElement*> ordered = elements.Items();
    for (TElement* element : ordered) {
        const TLayer* layer = element->GetLayer();
        if (!element->GetVisible() || !layer || !shown(*layer))
            continue;
        if (!printing && !IsElementVisible(area, *element))
            continue;
        styles.For(layer);
        ShowOrHideConnectorCode(*element);
        painter->DrawElement(*element);
    }

    // Every element placed by editing is in its layer's list too and is
    // painted once more here, in layer order: this is what is seen.
    for (TLayer* layer : document_->GetLayers().Items()) {
        if (!shown(*layer))
            continue;
        const std::vector<TElement*> onLayer = layer->GetElements().Items();
        for (TElement* element : onLayer) {
            if (!element->GetVisible())
                continue;
            if (!printing && !IsElementVisible(area, *element))
                continue;
            styles.For(layer);
            painter->DrawElement(*element);
        }
    }
}

void TDocumentRenderer::PaintElements(gdi::Canvas& canvas, const TCADViewPort& viewPort, const TElements& list) {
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
    std::vector<std::vector<TElement*>> buckets(layers.size() + 1);
    for (TElement* element : elements.Items()) {
        const TLayer* layer = TopMost(*element).GetLayer();
        const auto found = layer ? layerIndex.find(layer) : layerIndex.end();
        buckets[found == layerIndex.end() ? layers.size() : static_cast<std::size_t>(found->second)].push_back(element);
    }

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
    // for printing and skips this test.
    const TCADRect extent = element.GetRect();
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
