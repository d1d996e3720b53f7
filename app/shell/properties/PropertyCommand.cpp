/*
 * Runs the Properties command on the drawing control's current selection, which it reads as a
 * fresh list of elements on each call. A parts list selected together with other elements is first
 * narrowed by ChooseSelectedElement, either directly or through a chooser dialog. ClassOfSelection
 * then sorts the selection into a class, and the class together with the element count picks the
 * dialog routine: parts list, text, picture, shape or symbol. Standard property names come from
 * the context's name lists, or from lists the command creates and owns when the context gives
 * none. SetGridCurRow sets the current-row flag of the drawing's last parts list.
 */
#include "PropertyCommand.h"

#include "ElementAccess.h"
#include "ModalRunner.h"
#include "PropertyRows.h"

#include "database/DMSymbol.h"
#include "dialogs/ChangeModel.h"
#include "dialogs/ElementPicture.h"
#include "dialogs/SeletElement.h"
#include "dialogs/SymbolProperty.h"
#include "grid/StringGrid.h"
#include "language/ColorCombo.h"
#include "language/ElementNameList.h"
#include "language/LanguageStrings.h"
#include "language/PropertyNames.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace zor::app {

using namespace vecdraft;

namespace {

// Adding 20 maps a class to its mixed counterpart, so the enum must keep each Mixed value exactly
// 20 above its plain one; for example, Symbol becomes MixedSymbol.
TSelectionClass Mixed(TSelectionClass cls) {
    return static_cast<TSelectionClass>(static_cast<int>(cls) + 20);
}

// Only the first element decides the class. Symbols and connector sockets count as Symbol,
// polylines and arcs as Line, and rectangles, polygons and ellipses as Area; any kind or geometry
// not listed falls back to Symbol.
TSelectionClass SameKindClass(IElement& first) {
    switch (KindOf(first)) {
    case etElement:
    case etConnectorSocket:
        return TSelectionClass::Symbol;
    case etConnector:
        return TSelectionClass::Connector;
    case etGrid:
        return TSelectionClass::PartsList;
    case etGeometry:
        switch (GeometryOf(first)) {
        case gtPolyLine:
        case gtArc:
            return TSelectionClass::Line;
        case gtRectangle:
        case gtPolygon:
        case gtEllipse:
            return TSelectionClass::Area;
        case gtArrowHead:
            return TSelectionClass::Arrow;
        case gtTextGeometry:
            return TSelectionClass::Text;
        case gtImageGeometry:
            return TSelectionClass::Picture;
        default:
            return TSelectionClass::Symbol;
        }
    default:
        return TSelectionClass::Symbol;
    }
}

// When the first element is one of these kinds or geometries, the whole selection is treated as
// Symbol, whatever follows it.
bool IsCatchAll(IElement& first) {
    const TxElementType kind = KindOf(first);
    if (kind == etLabel || kind == etKey || kind == etOle)
        return true;
    if (kind != etGeometry)
        return false;
    const TxGeometryType geometry = GeometryOf(first);
    return geometry == gtPoint || geometry == gtCircle || geometry == gtGeometries || geometry == gtStyleGeometry ||
           geometry == gtEllipticArc;
}

bool ShownInPartsList(IElement& element) {
    com::VARIANT_BOOL show = com::VARIANT_FALSE;
    Check(element.get_ShowInDetailList(&show));
    return IsTrue(show);
}

std::int32_t IdOf(IElement& element) {
    std::int32_t id = 0;
    Check(element.get_ID(&id));
    return id;
}

} // namespace

// An empty selection counts as Symbol. Later elements are compared by kind only, not geometry: a
// polyline followed by a text is still Line, because both are geometry. A symbol followed by a
// connector differs in kind and gives MixedSymbol.
TSelectionClass ClassOfSelection(const TElementList& elements) {
    if (elements.empty())
        return TSelectionClass::Symbol;
    IElement& first = *elements.front().Get();
    const TSelectionClass same = SameKindClass(first);
    // This check comes after the class is computed but before the loop, so a catch-all first
    // element gives Symbol even when the other kinds differ.
    if (IsCatchAll(first))
        return TSelectionClass::Symbol;
    const TxElementType kind = KindOf(first);
    for (std::size_t i = 1; i < elements.size(); ++i)
        if (KindOf(*elements[i].Get()) != kind)
            return Mixed(same);
    return same;
}

// Exactly the first nine line type names are added, and the first one is selected.
void FillLineTypeCombo(QComboBox& combo) {
    combo.clear();
    for (std::size_t i = 0; i < 9; ++i)
        combo.addItem(GLineTypeNames[i]);
    combo.setCurrentIndex(0);
}

// Once construction ends, context_.names is never null, and lists created here live as long as the
// command.
TPropertyCommand::TPropertyCommand(TContext context) : context_(context) {
    if (!context_.names) {
        ownNames_ = std::make_unique<TPropertyNameLists>();
        context_.names = ownNames_.get();
    }
}

TPropertyCommand::~TPropertyCommand() = default;

QString TPropertyCommand::SymbolIDName() const { return context_.names->Effective(TStandardProperty::SymbolID); }
QString TPropertyCommand::ModelName() const { return context_.names->Effective(TStandardProperty::Model); }
QString TPropertyCommand::NameName() const { return context_.names->Effective(TStandardProperty::Name); }
QString TPropertyCommand::CodeName() const { return context_.names->Effective(TStandardProperty::Code); }
QString TPropertyCommand::CommentName() const { return context_.names->Effective(TStandardProperty::Comment); }

// The control's selection is read on every call, so results before and after ChooseSelectedElement
// can differ.
TElementList TPropertyCommand::Selection() const {
    com::ComPtr<IElements> selection;
    Check(context_.control->get_Selection(selection.Put()));
    TElementList elements;
    const std::int32_t count = CountOf(*selection.Get());
    elements.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
        elements.push_back(ItemOf(*selection.Get(), i));
    return elements;
}

void TPropertyCommand::Refresh() {
    Check(context_.control->Refresh(com::VARIANT_TRUE));
}

void TPropertyCommand::Execute() {
    if (!context_.control)
        return;
    // ChooseSelectedElement may replace the selection or end the command, so the selection is read
    // again after it.
    if (Selection().empty() || !ChooseSelectedElement())
        return;
    const TElementList elements = Selection();
    if (elements.empty())
        return;
    const TSelectionClass cls = ClassOfSelection(elements);
    IElement& first = *elements.front().Get();
    // A single element is dispatched by kind, not by class. A label goes to the symbol dialog,
    // while keys and embedded objects return without one.
    if (elements.size() == 1) {
        switch (KindOf(first)) {
        case etGrid:
            return PartList(elements, cls);
        case etGeometry:
            switch (GeometryOf(first)) {
            case gtTextGeometry:
                return Text(elements, cls);
            case gtImageGeometry:
                return Picture(elements, cls);
            default:
                return Shape(elements, cls);
            }
        case etElement:
        case etLabel:
        case etConnector:
        case etConnectorSocket:
            return SymbolSingle(first);
        default:
            return; // keys and embedded objects have no dialog
        }
    }
    // Several elements are dispatched by class, so a mixed class opens the same dialog as its
    // plain one.
    switch (cls) {
    case TSelectionClass::Symbol:
    case TSelectionClass::MixedSymbol:
    case TSelectionClass::Connector:
    case TSelectionClass::MixedConnector:
        return SymbolMultiple(elements, cls);
    case TSelectionClass::Line:
    case TSelectionClass::MixedLine:
    case TSelectionClass::Area:
    case TSelectionClass::MixedArea:
    case TSelectionClass::Arrow:
    case TSelectionClass::MixedArrow:
        return Shape(elements, cls);
    case TSelectionClass::Text:
    case TSelectionClass::MixedText:
        return Text(elements, cls);
    case TSelectionClass::Picture:
    case TSelectionClass::MixedPicture:
        return Picture(elements, cls);
    case TSelectionClass::PartsList:
    case TSelectionClass::MixedPartsList:
        return PartList(elements, cls);
    }
}

// Returns true to go on and false to end the command. Only a selection whose first element is a
// parts list is changed. With one other element, that element becomes the whole selection; a parts
// list alone goes on unchanged; with two or more other elements, the chooser runs.
bool TPropertyCommand::ChooseSelectedElement() {
    const TElementList elements = Selection();
    if (elements.empty() || KindOf(*elements.front().Get()) != etGrid)
        return true;
    if (elements.size() == 2) {
        Check(context_.control->Select(nullptr, saDeselectAll));
        Check(context_.control->Select(elements[1].Get(), saSelect));
        return true;
    }
    if (elements.size() < 3)
        return true;
    // The first element, the parts list itself, is skipped, and so is every element whose
    // ShowInDetailList flag is false.
    TFrmSeletElement::TElements listed;
    for (std::size_t i = 1; i < elements.size(); ++i)
        if (ShownInPartsList(*elements[i].Get()))
            listed.push_back(elements[i]);
    std::unique_ptr<TFrmSeletElement> chooser(CreateForm<TFrmSeletElement>(context_.parent));
    chooser->Filling = true;
    TStringGrid& grid = *chooser->sgElementList;
    grid.SetRowCount(2);
    // Row 0 holds the four column headings, and each listed element fills one row below with the
    // same four properties; five listed elements, for example, give six rows.
    const QString names[] = {CodeName(), NameName(), ModelName(), CommentName()};
    for (int col = 0; col < 4; ++col)
        grid.SetCell(col, 0, names[col]);
    // Nothing listed still shows the chooser, with its one empty row: OK goes
    // on to the parts list's own dialog, Cancel ends the command.
    grid.SetRowCount(std::max(2, static_cast<int>(listed.size()) + 1));
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const auto properties = PropertiesOf(*listed[i].Get());
        for (int col = 0; col < 4; ++col)
            grid.SetCell(col, static_cast<int>(i) + 1, PropertyText(*properties.Get(), names[col]));
    }
    for (int row = 0; row < grid.RowCount(); ++row)
        grid.setRowHeight(row, 18);
    chooser->Control = context_.control;
    chooser->Elements = &listed;
    chooser->Filling = false;
    // Accepted is reset first, so only the dialog setting it lets the command go on.
    chooser->Accepted = false;
    ModalDialogRunner().Run(*chooser);
    // When accepted, the selection is left as the chooser made it.
    if (chooser->Accepted)
        return true;
    // The chooser previews as rows are picked: give back the selection it found.
    Check(context_.control->Select(nullptr, saDeselectAll));
    for (const auto& element : elements)
        Check(context_.control->Select(element.Get(), saSelect));
    return false;
}

// Needs a control and a selection, although the parts list changed is the drawing's last one, not
// necessarily a selected one. A true flag writes 1 and false writes 0, then the list is updated
// and the control redrawn.
void TPropertyCommand::SetGridCurRow(bool flag) {
    if (!context_.control || Selection().empty())
        return;
    const auto all = ElementsOf(*context_.control);
    // The last parts list, looked for from the end: a parts list is mostly
    // drawn after the symbols it lists, and a large drawing's walk costs more
    // than the dialog.
    com::ComPtr<IElement> grid;
    // The walk stops at the first parts list found from the end.
    for (std::int32_t i = CountOf(*all.Get()) - 1; i >= 0 && !grid; --i)
        if (auto element = ItemOf(*all.Get(), i); KindOf(*element.Get()) == etGrid)
            grid = element;
    if (!grid)
        return;
    // A parts list without the grid interface is left unchanged.
    auto list = grid.As<IGridElement>();
    if (!list)
        return;
    Check(list->put_CurRow(flag ? 1 : 0));
    Check(list->Update());
    Refresh();
}

// Without an element name list the name is empty; otherwise it is looked up by the element's ID.
QString TPropertyCommand::GetElementName(IElement& element) const {
    return context_.elementNames ? context_.elementNames->NameOf(IdOf(element)) : QString();
}

} // namespace zor::app
