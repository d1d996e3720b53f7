#pragma once

// A small circuit: two symbols joined by a connector, a line, a text, a box
// on the second layer with a connector from the second symbol, a socket, a
// free connector and one that hangs from the first symbol.
//
//   F  A ---ab--- B ---bd--- R
//                      E (free end near bd)

#include "support/EditFixture.h"

#include "model/connectors/ConnectorSocketElement.h"
#include "model/elements/LabelElement.h"
#include "model/geometry/TextGeometry.h"
#include "model/styles/ComplexStyle.h"

namespace zor::test {

inline std::unique_ptr<TElement> TextElement(const TCADPoint& centre, const std::string& text) {
    auto geometry = RectangleAround<TTextGeometry>(centre, 8, 3);
    geometry->SetText(text);
    auto element = Plain(std::move(geometry));
    element->SetStyle(std::make_unique<TComplexStyle>());
    return element;
}

inline std::unique_ptr<TLabelElement> Label(const TCADPoint& centre, const std::string& text) {
    auto label = std::make_unique<TLabelElement>();
    auto geometry = RectangleAround<TTextGeometry>(centre, 6, 2);
    geometry->SetText(text);
    label->SetGeometry(std::move(geometry));
    label->SetStyle(std::make_unique<TComplexStyle>());
    return label;
}

// A symbol: a group of a box and a text, with a connection point in the
// middle of its left and of its right side, and a label above.
inline std::unique_ptr<TElement> Symbol(const TCADPoint& centre, const std::string& name) {
    auto symbol = std::make_unique<TElement>();
    symbol->SetKind(etElement);
    symbol->AddChild(Plain(RectangleAround(centre, 10, 5)));
    symbol->AddChild(TextElement(centre, name));
    symbol->GetConnectionPoints().Add(P(-10, 0));
    symbol->GetConnectionPoints().Add(P(10, 0));
    symbol->AddLabel(Label(P(centre.X, centre.Y + 8), name));
    return symbol;
}

struct TSampleDrawing {
    TSampleDrawing() {
        a = f.Put(Symbol(P(0, 0), "A"));
        b = f.Put(Symbol(P(60, 20), "B"));
        ab = f.Put(Connector({P(10, 0), P(30, 0), P(30, 20), P(50, 20)}));
        Attach(*ab, a, 1, b, 0);
        auto segment = Plain(Shape<TPolyLineGeometry>({P(40, -30), P(60, -30)}));
        segment->GetConnectionPoints().Add(P(20, 0));
        segment->AddLabel(Label(P(50, -26), "L"));
        line = f.Put(std::move(segment));
        text = f.Put(TextElement(P(0, 40), "Hello"));
        auto box = Plain(RectangleAround(P(100, -20), 5, 5));
        box->GetConnectionPoints().Add(P(-5, 0));
        r = f.Put(std::move(box), 1);
        bd = f.Put(Connector({P(70, 20), P(82, 20), P(82, -20), P(95, -20)}));
        Attach(*bd, b, 1, r, 0);
        e = f.Put(Connector({P(60, -30), P(60, 0), P(82, 0)}));
        Attach(*e, line, 0, nullptr, 0);
        hanging = f.Put(Connector({P(-10, 0), P(-20, 0)}));
        Attach(*hanging, a, 0, nullptr, 0);
        auto plug = std::make_unique<TConnectorSocketElement>();
        static_cast<TSimpleGeometry*>(plug->GetGeometry())->SetPointArray({P(100, -15)});
        socket = f.Put(std::move(plug));
        socket->SetOwnerElement(r);
    }

    static void Attach(TConnectorElement& c, TElement* begin, int beginIndex, TElement* end, int endIndex) {
        c.SetBeginElement(begin);
        c.SetBeginIndex(beginIndex);
        c.SetEndElement(end);
        c.SetEndIndex(endIndex);
    }

    TElement* Child(TElement* group, int index) const { return group->GetChildren().GetItem(index); }
    TElement* LabelOf(TElement* owner) const { return owner->GetLabels().GetItem(0); }

    TEditFixture f;
    TElement* a;
    TElement* b;
    TConnectorElement* ab;
    TElement* line;
    TElement* text;
    TElement* r;
    TConnectorElement* bd;
    TConnectorElement* e;
    TConnectorElement* hanging;
    TConnectorSocketElement* socket;
};

} // namespace zor::test
