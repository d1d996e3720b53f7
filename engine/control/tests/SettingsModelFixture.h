#pragma once

// A real control with its drawing, and host wrappers over elements put into
// that drawing directly.

#include "../../model/tests/ConnectorTestUtil.h"

#include "com/ErrorInfo.h"
#include "control/ElementIntf.h"
#include "control/Vecdraft.h"
#include "editing/service/EditService.h"
#include "model/document/CADViewData.h"
#include "model/document/DocumentNotices.h"
#include "model/document/Layer.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zor::test {

// Counts the change notices of one element.
class ChangeCounter final : public IDocumentListener {
public:
    explicit ChangeCounter(const TElement& element) : element_(&element) {}
    void ElementChanged(TElement& element) override {
        if (&element == element_)
            ++changes;
    }
    int changes = 0;

private:
    const TElement* element_;
};

class ObjectModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        container.resize(480, 360);
        container.show();
        control = com::MakeObject<TVecdraft>();
        ASSERT_EQ(control->SetContainer(&container), com::S_OK);
    }
    void TearDown() override { control.Reset(); }

    TCADViewData& Document() { return control->Document(); }
    TEditService& Edit() { return control->EditService(); }

    template <class T>
    T& Put(std::unique_ptr<T> element) {
        element->SetDocument(&Document());
        return *static_cast<T*>(
            Document().InsertElement(std::move(element), {.layer = Document().GetLayers().GetItem(0)}));
    }
    com::ComPtr<vecdraft::IElement> Wrap(TElement& element) {
        return TElementIntfFactory::CreateIntf(control->Link(), element);
    }

    // The text of the last failure on this thread.
    static std::string LastError() { return com::Utf16ToUtf8(com::TakeErrorDescription()); }

    QWidget container;
    com::ComPtr<TVecdraft> control;
};

} // namespace zor::test
