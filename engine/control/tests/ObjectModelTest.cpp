#include "control/ElementIntf.h"
#include "control/Vecdraft.h"
#include "model/document/CADViewData.h"
#include "model/document/Layer.h"
#include "model/elements/ElementFactory.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace zor {
namespace {

using vecdraft::IConnectorElement;
using vecdraft::IElement;
using vecdraft::IGridElement;
using vecdraft::ILabelElement;
using vecdraft::IOleElement;

// A control in a shown container, with elements put straight into its drawing.
class ObjectModel : public ::testing::Test {
protected:
    void SetUp() override {
        container.resize(480, 360);
        container.show();
        control = com::MakeObject<TVecdraft>();
        ASSERT_EQ(control->SetContainer(&container), com::S_OK);
    }

    TCADViewData& Document() { return control->Document(); }
    TLayer& Layer(int index) { return *Document().GetLayers().GetItem(index); }
    TElement& Insert(std::uint8_t kind, TElementPlace place = {}) {
        if (!place.layer && !place.labelOwner)
            place.layer = &Layer(0);
        return *Document().InsertElement(ElementFactory().CreateElement(kind, &Document()), place);
    }
    com::ComPtr<IElement> Wrap(TElement& element) { return TElementIntfFactory::CreateIntf(control->Link(), element); }

    QWidget container;
    com::ComPtr<TVecdraft> control;
};

template <class I>
bool Answers(const com::ComPtr<IElement>& element) {
    return static_cast<bool>(element.As<I>());
}

TEST_F(ObjectModel, TheFactoryChoosesTheWrapperByKindAndEveryInterfaceLeadsToTheSameElement) {
    struct Case {
        std::uint8_t kind;
        bool connector, grid, ole, label;
    };
    const Case cases[] = {
        {etGeometry, false, false, false, false}, {etElement, false, false, false, false},
        {etLabel, false, false, false, true},     {etKey, false, false, false, false},
        {etConnector, true, false, false, false}, {etConnectorSocket, false, false, false, false},
        {etGrid, false, true, false, false},      {etOle, false, false, true, false},
    };
    TElement& owner = Insert(etElement);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        TElementPlace place;
        if (c.kind == etLabel)
            place.labelOwner = &owner;
        TElement& element = Insert(c.kind, place);
        const com::ComPtr<IElement> wrapper = Wrap(element);
        EXPECT_EQ(Answers<IConnectorElement>(wrapper), c.connector);
        EXPECT_EQ(Answers<IGridElement>(wrapper), c.grid);
        EXPECT_EQ(Answers<IOleElement>(wrapper), c.ole);
        EXPECT_EQ(Answers<ILabelElement>(wrapper), c.label);

        // The kind's interface is part of the same object: the IElement
        // members answer through it, it leads back to the same identity, and
        // it is taken back in as a handle.
        com::ComPtr<IElement> face;
        if (c.connector)
            face = wrapper.As<IConnectorElement>();
        if (c.grid)
            face = wrapper.As<IGridElement>();
        if (c.ole)
            face = wrapper.As<IOleElement>();
        if (c.label)
            face = wrapper.As<ILabelElement>();
        if (!face)
            continue;
        vecdraft::TxElementType type{};
        ASSERT_EQ(face->get_ElementType(&type), com::S_OK);
        EXPECT_EQ(static_cast<int>(type), c.kind);
        EXPECT_EQ(face.As<com::IUnknown>().Get(), wrapper.As<com::IUnknown>().Get());
        EXPECT_EQ(&TElementIntfFactory::ResolveHandle(control->Link(), face.Get()), &element);
        const com::ULONG before = face->AddRef();
        EXPECT_EQ(wrapper->Release(), before - 1) << "one count for the whole wrapper";
    }
}

} // namespace
} // namespace zor
