#pragma once

// A real control with its drawing, and host wrappers over elements put into
// that drawing directly.

#include "ObjectModelFixture.h"

#include "support/ConnectorTestUtil.h"

#include "com/ErrorInfo.h"
#include "control/objects/ElementIntf.h"
#include "control/vecdraft/Vecdraft.h"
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

// The object model's fixture, with the names these tests use.
class ObjectModelTest : public ObjectModel {
protected:
    void TearDown() override { control.Reset(); }
    TEditService& Edit() { return Service(); }
    using ObjectModel::Box;
    static std::unique_ptr<TElement> Box(double left, double bottom, double right, double top) {
        return test::Box(left, bottom, right, top);
    }
};

} // namespace zor::test
