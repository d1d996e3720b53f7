/*
 * Fills and runs the symbol property dialog for one element or for a selection, then writes back
 * only what the user changed. FillSymbolFields loads the line colour and type, the code, name,
 * model and series boxes, the picture, the flag and the layer from one element. It stores the
 * shown values in a TSymbolFill, and TPropertyRows lists the remaining properties into the grid.
 * Once RunUntilAcceptable confirms with no repeated name, the style goes to connectors only. Then
 * the common fields, the deleted names, the changed rows in SetOrAdd mode and the series id are
 * written, and the drawing is refreshed.
 */
#include "PropertyCommand.h"

#include "ElementAccess.h"
#include "ModalRunner.h"
#include "PropertyRows.h"

#include "database/DMSymbol.h"
#include "dialogs/ChangeModel.h"
#include "dialogs/ElementPicture.h"
#include "dialogs/SymbolProperty.h"
#include "grid/StringGrid.h"
#include "language/ColorCombo.h"
#include "language/LanguageStrings.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace zor::app {

using namespace vecdraft;

namespace {

// "Series" is shown in its own box and left out of the grid, while WriteSeries writes "Series_Id".
const QString kSeries = QStringLiteral("Series");

// The symbol dialog and the change-model dialog its "..." opens, for one run.
struct TSymbolDialog {
    std::unique_ptr<TFrmChangeModel> changeModel;
    std::unique_ptr<TFrmSymbolProperty> form;

    // Without a library no change-model form exists, and the symbol form receives a null pointer.
    // Members are destroyed in reverse order, so form goes before changeModel, whose pointer it
    // holds.
    TSymbolDialog(TDMSymbol* library, QWidget* parent) {
        if (library)
            changeModel.reset(CreateForm<TFrmChangeModel>(library, parent));
        // The symbol form is created even when no library exists.
        form.reset(CreateForm<TFrmSymbolProperty>(changeModel.get(), parent));
    }
};

std::int32_t LineTypeOf(IStyle& style) {
    std::int32_t type = 0;
    Check(style.get_LineType(&type));
    return type;
}

com::OLE_COLOR LineColorOf(IStyle& style) {
    com::OLE_COLOR colour = 0;
    Check(style.get_LineColor(&colour));
    return colour;
}

} // namespace

// The fields the single and the multiple form share, filled from element.
struct TSymbolFill {
    TColorChoice lineColour;
    TShownInt lineType;
    TCommonFields common;
    QString seriesID;
};

static void FillSymbolFields(TPropertyCommand& command, IVecdraft& control,
                             TFrmSymbolProperty& form, IElement& element, TSymbolFill& fill) {
    const auto style = StyleOf(element);
    // Hands over the style's line colour as the element's own; TColorChoice replaces it with the
    // layer colour when the layer uses its default style.
    fill.lineColour.Fill(control, element, *form.CbLineColor, LineColorOf(*style.Get()));
    FillLineTypeCombo(*form.CbLineType);
    fill.lineType.shown = LineTypeOf(*style.Get());
    // The combo index and the line type number are used as the same value, both here and when
    // writing back.
    form.CbLineType->setCurrentIndex(fill.lineType.shown);
    const auto properties = PropertiesOf(element);
    const QString symbolID = PropertyText(*properties.Get(), command.SymbolIDName());
    // Each box shows what its caption names: the code, and the name the element got when
    // placed (a reopened drawing has no such record, so its name property).
    form.EdtSymbolName->setText(PropertyText(*properties.Get(), command.CodeName()));
    const QString placedName = command.GetElementName(element);
    // The Name box prefers the name recorded when the element was placed, and falls back to the
    // name property.
    form.EdtSymbolComment->setText(placedName.isEmpty() ? PropertyText(*properties.Get(), command.NameName())
                                                        : placedName);
    form.EdtSymbolModel->setText(PropertyText(*properties.Get(), command.ModelName()));
    form.EdtSymbolSeries->setText(PropertyText(*properties.Get(), kSeries));
    fill.seriesID = PropertyText(*properties.Get(), kSeriesId);
    // form.SeriesID starts as the element's Series_Id; WriteSeries compares what the change-model
    // dialog left there with fill.seriesID.
    form.SeriesID = fill.seriesID;
    form.imgSymbol->setPixmap(QPixmap::fromImage(ElementPicture(&control, &element, form.imgSymbol->size())));
    fill.common.Fill(element, form.ChxVisible, *form.SpLayer);
    // Cleared on every fill, so DeletedNames holds only the names deleted during this run.
    form.DeletedNames.clear();
    form.SymbolID = symbolID;
    const bool connector = KindOf(element) == etConnector;
    // A connector has no symbol id, so the form receives "0" and the shape panel instead of the
    // picture.
    if (connector)
        form.SymbolID = QStringLiteral("0");
    form.ShowShapePanel(connector);
}

// The series the change-model dialog chose, into "Series_Id" where the element has it.
static void WriteSeries(IProperties& properties, const QString& shown, const QString& now) {
    // Writes only when the id changed and the element already carries Series_Id, so an element
    // without it never gains one.
    if (now != shown && HasProperty(properties, kSeriesId))
        AddProperty(properties, kSeriesId, now);
}

void TPropertyCommand::SymbolSingle(IElement& element) {
    // The current row in the last parts list is marked for the whole time the dialog is open;
    // TUnmark clears the mark on every way out, whether by cancel, return or exception.
    SetGridCurRow(true);
    struct TUnmark {
        TPropertyCommand& command;
        ~TUnmark() {
            // Exceptions are swallowed because a destructor that throws during stack unwinding
            // ends the program.
            try {
                command.SetGridCurRow(false);
            } catch (...) {
            }
        }
    } unmark{*this};
    TSymbolDialog dialog(context_.library, context_.parent);
    TFrmSymbolProperty& form = *dialog.form;
    TSymbolFill fill;
    FillSymbolFields(*this, *context_.control, form, element, fill);
    TPropertyRows rows(*form.SgValue);
    auto properties = PropertiesOf(element);
    // Property indices 0 and 1 are not listed, and neither are the symbol id and "Series".
    rows.Fill(*properties.Get(), 2, {SymbolIDName(), kSeries});
    rows.SetRowCount();
    // Cancel returns before anything is written.
    if (!RunUntilAcceptable(form, [&] { return rows.Acceptable(); }))
        return;
    // The line colour and line type are written only for a connector; a symbol's style stays as it
    // is.
    if (KindOf(element) == etConnector) {
        const auto style = StyleOf(element);
        if (fill.lineColour.Changed())
            Check(style->put_LineColor(fill.lineColour.Colour()));
        if (fill.lineType.Changed(form.CbLineType->currentIndex()))
            Check(style->put_LineType(form.CbLineType->currentIndex()));
    }
    fill.common.Write(element);
    // Deletions run before WriteBack, so a grid row with a deleted name that the user changed adds
    // the property back.
    for (const QString& name : form.DeletedNames)
        if (HasProperty(*properties.Get(), name))
            Check(properties->Delete(name.toStdU16String()));
    // In SetOrAdd mode a blanked row does not remove its property; only DeletedNames removes
    // properties.
    rows.WriteBack(*properties.Get(), TPropertyRows::TMode::SetOrAdd);
    WriteSeries(*properties.Get(), fill.seriesID, form.SeriesID);
    Refresh();
}

void TPropertyCommand::SymbolMultiple(const TElementList& elements, TSelectionClass cls) {
    IElement& first = *elements.front().Get();
    TSymbolDialog dialog(context_.library, context_.parent);
    TFrmSymbolProperty& form = *dialog.form;
    // Only a selection of all symbols or all connectors may edit the grid and the text boxes.
    const bool sameKinds = cls == TSelectionClass::Symbol || cls == TSelectionClass::Connector;
    const bool connectors = cls == TSelectionClass::Connector;
    TSymbolFill fill;
    FillSymbolFields(*this, *context_.control, form, first, fill);
    // The form is filled from the first element; disabling the grid keeps mixed selections from
    // sharing its rows.
    form.SgValue->setEnabled(sameKinds);
    form.ShowShapePanel(cls == TSelectionClass::Connector || cls == TSelectionClass::MixedConnector);
    TPropertyRows rows(*form.SgValue);
    const auto firstProperties = PropertiesOf(first);
    // A geometry element is listed from index 0, and every other kind from index 2.
    rows.Fill(*firstProperties.Get(), KindOf(first) == etGeometry ? 0 : 2, {SymbolIDName(), kSeries});
    form.FitColumns();
    rows.SetRowCount(3);
    // Disabling the colour combo also makes TColorChoice::Changed false, so non-connectors and
    // layer colours are never written.
    form.CbLineColor->setEnabled(connectors && !fill.lineColour.LayerColour());
    form.CbLineType->setEnabled(connectors);
    for (QWidget* edit : std::initializer_list<QWidget*>{form.EdtSymbolName, form.EdtSymbolModel,
                                                         form.EdtSymbolSeries, form.EdtSymbolComment})
        edit->setEnabled(sameKinds);
    form.SpeedButton1->setVisible(sameKinds);
    // The same lambda guards the dialog as in SymbolSingle: confirming with a repeated name shows
    // the dialog again.
    const bool confirmed = RunUntilAcceptable(form, [&] { return rows.Acceptable(); });
    if (confirmed) {
        // Every element is compared against the stamps from the first element, so only rows edited
        // in the dialog reach each element. Example: changing the model to M-9 writes M-9 to every
        // element, and their different codes stay as they were.
        for (const auto& element : elements) {
            fill.common.Write(*element.Get());
            if (connectors) {
                const auto style = StyleOf(*element.Get());
                if (fill.lineColour.Changed())
                    Check(style->put_LineColor(fill.lineColour.Colour()));
                if (fill.lineType.Changed(form.CbLineType->currentIndex()))
                    Check(style->put_LineType(form.CbLineType->currentIndex()));
            }
            if (sameKinds) {
                const auto properties = PropertiesOf(*element.Get());
                // Changed rows are added or set on each element; nothing is removed.
                rows.WriteBack(*properties.Get(), TPropertyRows::TMode::SetOrAdd);
                WriteSeries(*properties.Get(), fill.seriesID, form.SeriesID);
            }
        }
        Refresh();
    }
}

} // namespace zor::app
