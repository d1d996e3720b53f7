#pragma once

// A control in a shown container whose drawing is filled straight through
// the document's door, and the wrappers a host would get for its elements.

#include "support/SampleDrawing.h"
#include "support/TempFolder.h"

#include "com/ErrorInfo.h"
#include "com/WideString.h"
#include "control/objects/ElementIntf.h"
#include "control/vecdraft/Vecdraft.h"
#include "editing/history/CommandGroup.h"
#include "editing/service/EditService.h"
#include "model/connectors/ConnectorSocketElement.h"
#include "model/document/CADViewData.h"
#include "model/document/Layer.h"
#include "model/elements/ElementFactory.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace zor::test {

using vecdraft::IConnectorElement;
using vecdraft::IElement;
using vecdraft::IElements;
using vecdraft::IGridElement;
using vecdraft::ILabelElement;
using vecdraft::IOleElement;
using vecdraft::ITitles;

class ObjectModel : public ::testing::Test {
protected:
    void SetUp() override {
        container.resize(480, 360);
        container.show();
        control = com::MakeObject<TVecdraft>();
        ASSERT_EQ(control->SetContainer(&container), com::S_OK);
    }

    TCADViewData& Document() { return control->Document(); }
    TEditService& Service() { return control->EditService(); }
    TLayer& Layer(int index) { return *Document().GetLayers().GetItem(index); }
    int Steps() { return Service().History().Count(); }
    // The last undo step as a group; none when it is not one.
    TCommandGroup* LastGroup() {
        return Steps() ? dynamic_cast<TCommandGroup*>(&Service().History().Command(Steps() - 1)) : nullptr;
    }

    // Layer 0 unless the place names another place (nullptr layer with
    // onLayer false leaves the element on no layer).
    template <class T>
    T& Put(std::unique_ptr<T> element, TElementPlace place = {}, bool onLayer = true) {
        if (onLayer && !place.layer && !place.labelOwner && !place.parent)
            place.layer = &Layer(0);
        element->SetDocument(&Document());
        T& placed = *element;
        Document().InsertElement(std::move(element), place);
        return placed;
    }
    TElement& PutKind(std::uint8_t kind, TElementPlace place = {}) {
        return Put(ElementFactory().CreateElement(kind, &Document()), place);
    }
    TElement& Box(const TCADPoint& centre, TElementPlace place = {}) {
        return Put(Plain(RectangleAround(centre, 10, 5)), place);
    }
    TConnectorSocketElement& Socket(const TCADPoint& at, TElement* owner) {
        auto socket = std::make_unique<TConnectorSocketElement>(&Document());
        static_cast<TSimpleGeometry*>(socket->GetGeometry())->SetPointArray({at});
        TConnectorSocketElement& placed = Put(std::move(socket));
        placed.SetOwnerElement(owner);
        return placed;
    }

    com::ComPtr<IElement> Wrap(TElement& element) { return TElementIntfFactory::CreateIntf(control->Link(), element); }
    com::ComPtr<IElements> Selection(const std::vector<TElement*>& elements) {
        Service().Selection().Clear();
        for (TElement* element : elements)
            Service().Selection().Add(element);
        com::ComPtr<IElements> list;
        EXPECT_EQ(control->get_Selection(list.Put()), com::S_OK);
        return list;
    }

    QWidget container;
    com::ComPtr<TVecdraft> control;
};

inline std::string LastError() {
    return com::Utf16ToUtf8(com::TakeErrorDescription());
}

// Runs a check in the distribution's Python, which has the file-format
// modules the tests use (the script holds no single quote); its exit code.
inline int Python(const std::string& script, const std::string& argument = "") {
    const std::string command = "/usr/bin/python3 -c '" + script + "' '" + argument + "' 2>&1";
    return std::system(command.c_str());
}

inline bool HasPythonModule(const std::string& module) {
    return std::filesystem::exists("/usr/bin/python3") && Python("import " + module) == 0;
}

} // namespace zor::test
