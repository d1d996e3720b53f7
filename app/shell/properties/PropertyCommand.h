#pragma once

#include "DrawingHost.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QComboBox;

namespace zor::app {

class TColorCombo;
class TDMSymbol;
class TElementNameList;
class TPropertyDialog;
class TPropertyNameLists;
class TStringGrid;

// What the first selected element and the kinds of the others make of a
// selection: which dialog edits it and what its multiple form lets through.
// Mixed kinds add 20, except for the catch-all class, which is 0 either way.
enum class TSelectionClass : int {
    Symbol = 0, // symbols, sockets, and everything no dialog of its own edits
    Connector = 1,
    Line = 2,
    Area = 3,
    Arrow = 4,
    Text = 5,
    Picture = 6,
    PartsList = 7,
    MixedSymbol = 20,
    MixedConnector = 21,
    MixedLine = 22,
    MixedArea = 23,
    MixedArrow = 24,
    MixedText = 25,
    MixedPicture = 26,
    MixedPartsList = 27,
};

using TElementList = std::vector<com::ComPtr<vecdraft::IElement>>;

// The class of the selection elements, first element first.
TSelectionClass ClassOfSelection(const TElementList& elements);

// The property command over one drawing: it narrows the selection, opens the
// dialog that fits it and writes back what the user changed, and only that,
// so that confirming a dialog unchanged leaves the drawing as it was.
class TPropertyCommand {
public:
    struct TContext {
        vecdraft::IVecdraft* control = nullptr;
        // The drawing window's names; null gives the language's own.
        TPropertyNameLists* names = nullptr;
        const TElementNameList* elementNames = nullptr;
        TDMSymbol* library = nullptr;
        QWidget* parent = nullptr;
    };
    explicit TPropertyCommand(TContext context);
    ~TPropertyCommand();

    void Execute();

    // Narrows a selection that starts with a parts list to the element to
    // edit; false when the user cancelled or nothing could be listed.
    bool ChooseSelectedElement();
    // Marks or unmarks the current row of the drawing's parts list.
    void SetGridCurRow(bool flag);
    QString GetElementName(vecdraft::IElement& element) const;

    // The names this drawing uses for the standard properties.
    QString SymbolIDName() const;
    QString ModelName() const;
    QString NameName() const;
    QString CodeName() const;
    QString CommentName() const;

private:
    TElementList Selection() const;
    void SymbolSingle(vecdraft::IElement& element);
    void SymbolMultiple(const TElementList& elements, TSelectionClass cls);
    void Shape(const TElementList& elements, TSelectionClass cls);
    void Text(const TElementList& elements, TSelectionClass cls);
    void Picture(const TElementList& elements, TSelectionClass cls);
    void PartList(const TElementList& elements, TSelectionClass cls);
    void Refresh();

    TContext context_;
    std::unique_ptr<TPropertyNameLists> ownNames_;
};

// The parts-list columns a drawing window's lists carry into the properties
// of every symbol, connector and socket of the drawing.
void AddElementProperties(vecdraft::IVecdraft& control, const QStringList& names);
void DeleteElementProperties(vecdraft::IVecdraft& control, const QStringList& names);
// pairs: old name, then new name.
void RenameElementProperties(vecdraft::IVecdraft& control, const QStringList& pairs);
// Appends the names of the drawing's read-only properties that list lacks.
void CollectReadOnlyPropertyNames(vecdraft::IVecdraft& control, QStringList& list);
// What a parts list groups its accumulated parts by, in the drawing's names.
QString PartListGroupBy(const TPropertyNameLists& names);

// Fills a line-type combo with the nine line types, item index = line type.
void FillLineTypeCombo(QComboBox& combo);

} // namespace zor::app
