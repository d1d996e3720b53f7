/*
 * Sets up a test document with three visible, capturable layers and shows it in a real view. It
 * then builds an edit service over that view. Put inserts elements straight into the document, and
 * Select replaces the service's selection. Bytes, Listed and LayerOrder let a test check the saved
 * form, the document list and each layer's ID order. Restart clears the service's selection,
 * history and removed elements before it empties the document and adds the layers again.
 */
#pragma once

// A drawing shown in a real view of 400 x 300 pixels with its edit service.

#include "support/SampleDrawing.h"

#include "editing/service/EditService.h"
#include "io/MemoryStream.h"
#include "model/document/CADViewData.h"
#include "model/document/Layer.h"
#include "view/CADView.h"

#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace zor::test {

class ServiceTest : public testing::Test {
protected:
    void SetUp() override {
        AddLayers();
        view.SetViewData(&document);
        // The scroll bar extent is added to both width and height, so the area left beside the
        // bars comes to 400 x 300.
        const int extent = view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
        view.resize(400 + extent, 300 + extent);
        view.show();
        // Centering and the service wait until the window is exposed; a failed wait ends the test
        // before its body runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.SetCenter(MakeCADPoint(0, 0));
        service = std::make_unique<TEditService>(view);
    }

    void AddLayers() {
        for (int i = 0; i < 3; ++i) {
            auto* layer = new TLayer(&document);
            layer->SetVisible(true);
            layer->SetCapture(true);
            document.GetLayers().Add(layer);
        }
    }

    // An empty drawing again, as a new document would give.
    void Restart() {
        service->Selection().Clear();
        service->History().Clear();
        service->RemovedElements().Clear();
        document.Clear();
        AddLayers();
    }

    TLayer* Layer(int index) { return document.GetLayers().GetItem(index); }

    // Straight through the document's door, as a load would.
    template <class T>
    T* Put(std::unique_ptr<T> element, int layer = 0) {
        element->SetDocument(&document);
        // The layer is picked by index, so Put(e, 2) goes to the third layer, and the stored
        // element comes back as T.
        return static_cast<T*>(document.InsertElement(std::move(element), {.layer = Layer(layer)}));
    }

    void Select(const std::vector<TElement*>& elements) {
        service->Selection().Clear();
        for (TElement* element : elements)
            service->Selection().Add(element);
    }

    std::vector<std::uint8_t> Bytes() const {
        io::MemoryStream stream;
        document.SaveToStream(stream);
        return stream.TakeBytes();
    }

    // Counts occurrences, so 0 means absent and more than 1 means the element was listed twice.
    int Listed(const TElement* element) const {
        const auto& items = document.GetElements().Items();
        return static_cast<int>(std::count(items.begin(), items.end(), element));
    }

    std::vector<std::int32_t> LayerOrder(int layer) {
        std::vector<std::int32_t> ids;
        for (const TElement* element : Layer(layer)->GetElements().Items())
            ids.push_back(element->GetID());
        return ids;
    }

    TCADViewData document;
    TCADView view;
    // Goes before the view and the document.
    std::unique_ptr<TEditService> service;
};

} // namespace zor::test
