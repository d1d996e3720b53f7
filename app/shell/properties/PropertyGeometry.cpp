/*
 * Runs the property dialogs for shapes, texts and pictures. Each method reads the first selected
 * element into a form, shows the form until its fields are acceptable, then writes the edited
 * fields to the selected elements. Helper objects are filled from the first element before the
 * dialog opens, and the write-back loops test them so that unchanged fields are not written. For a
 * selection of more than one element, the selection class decides which fields stay enabled: a
 * mixed class (20 and up) disables the kind-specific fields and leaves visibility and layer
 * editable.
 */
#include "PropertyCommand.h"

#include "ElementAccess.h"
#include "PropertyFont.h"
#include "PropertyRows.h"

#include "dialogs/DialogNumbers.h"
#include "dialogs/ImageProperty.h"
#include "dialogs/ShapeProperty.h"
#include "dialogs/TextProperty.h"
#include "grid/StringGrid.h"
#include "language/ColorCombo.h"
#include "language/LanguageStrings.h"
#include "language/MessageDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

namespace zor::app {

using namespace vecdraft;

namespace {

// Reads one integer style property through a member pointer, so one helper serves line type, fill
// type and arrow size.
std::int32_t Get(IStyle& style, com::HRESULT (IStyle::*get)(std::int32_t*)) {
    std::int32_t value = 0;
    Check((style.*get)(&value));
    return value;
}

com::OLE_COLOR Colour(IStyle& style, com::HRESULT (IStyle::*get)(com::OLE_COLOR*)) {
    com::OLE_COLOR value = 0;
    Check((style.*get)(&value));
    return value;
}

// Only these geometries show the fill-colour panel, and only for them does its height stay in the
// dialog.
bool HasFill(TxGeometryType kind) {
    return kind == gtRectangle || kind == gtPolygon || kind == gtCircle || kind == gtGeometries || kind == gtEllipse;
}

// Grid rows 2 and 3, where the grid has them, always show the current
// language's name and model names.
void NameRows(TStringGrid& grid, const QString& name, const QString& model) {
    grid.SetCell(0, 2, name);
    grid.SetCell(0, 3, model);
}

// Writes the text check into column 2 of the rows that exist when it runs; callers run it after
// Fill and before SetRowCount.
void CheckColumn(TStringGrid& grid) {
    for (int row = 0; row < grid.RowCount(); ++row)
        grid.SetCell(2, row, QStringLiteral("check"));
}

// The picture sizes in millimetres a user may type.
constexpr double kLargestPictureSize = 100000;

std::optional<double> PictureSize(QLineEdit& edit) {
    // Accepts only a number above 0 and at most 100000. Anything else, including text
    // ParseDialogNumber rejects, shows an error quoting at most the first 40 characters and yields
    // no value.
    const auto size = ParseDialogNumber(edit.text());
    if (size && *size > 0 && *size <= kLargestPictureSize)
        return size;
    LangMessageDlg(QStringLiteral("'%1' is not a valid size").arg(edit.text().left(40)),
                   QCoreApplication::applicationName(), TMsgDlgType::mtError, {}, mbOK);
    return std::nullopt;
}

} // namespace

void TPropertyCommand::Shape(const TElementList& elements, TSelectionClass cls) {
    IElement& first = *elements.front().Get();
    const bool single = elements.size() == 1;
    std::unique_ptr<TFrmShapeProperty> form(CreateForm<TFrmShapeProperty>(context_.parent));
    FillLineTypeCombo(*form->CbLineType);
    // Starts at 380 pixels and removes the panels the geometry hides. With panel hints of 60
    // (arrow) and 50 (fill), a plain line gets 380 - 60 + 20 - 50 = 290, an arrowhead 380 - 50 +
    // 20 = 350, and a rectangle 380 - 60 + 20 = 340.
    int height = 380;
    const TxGeometryType kind = GeometryOf(first);
    const bool arrow = kind == gtArrowHead;
    const auto style = StyleOf(first);
    form->PlArrowSize->setVisible(arrow);
    // A shape that is not an arrowhead reads no arrow size. Its 0 is not written, because the loop
    // writes arrow size only to arrowheads.
    TShownInt arrowSize{arrow ? Get(*style.Get(), &IStyle::get_ArrowSize) : 0};
    if (arrow)
        form->CmbArrowSize->setCurrentIndex(arrowSize.shown);
    else
        height = height - form->PlArrowSize->sizeHint().height() + 20;
    form->PlFillColor->setVisible(HasFill(kind));
    if (!HasFill(kind)) {
        height -= form->PlFillColor->sizeHint().height();
        if (arrow)
            height += 20;
    }
    form->resize(form->width(), height);
    TColorChoice lineColour, fillColour;
    lineColour.Fill(*context_.control, first, *form->CbLineColor, Colour(*style.Get(), &IStyle::get_LineColor));
    const TShownInt lineType{Get(*style.Get(), &IStyle::get_LineType)};
    form->CbLineType->setCurrentIndex(lineType.shown);
    // Fill type 0 means filled. The write-back mirrors this, storing 0 for checked and 1 for
    // unchecked.
    const bool filled = Get(*style.Get(), &IStyle::get_FillType) == 0;
    form->ChbFillColor->setChecked(filled);
    fillColour.Fill(*context_.control, first, *form->CbFillColor, Colour(*style.Get(), &IStyle::get_FillColor));
    // Unless the fill colour comes from the layer, the fill-colour combo is usable only while the
    // shape is filled.
    if (!fillColour.LayerColour())
        form->CbFillColor->setEnabled(filled);
    TCommonFields common;
    common.Fill(first, form->ChxVisible, *form->SpLayer);
    TPropertyRows rows(*form->SgValue);
    rows.Fill(*PropertiesOf(first).Get(), 0);
    com::BString name;
    Check(first.get_Name(&name));
    form->Label6->setText(QString::fromStdU16String(name));
    rows.SetRowCount();
    // Line fields apply to a single element or to a selection whose elements are all one shape
    // class. A line together with an area gives MixedLine (22), which leaves line colour, line
    // type and the property rows disabled.
    const bool lines = single || cls == TSelectionClass::Line || cls == TSelectionClass::Area ||
                       cls == TSelectionClass::Arrow;
    if (!single) {
        form->CbLineColor->setEnabled(lines && !lineColour.LayerColour());
        form->CbLineType->setEnabled(lines);
        form->SgValue->setEnabled(lines);
        form->CbFillColor->setEnabled(cls == TSelectionClass::Area && !fillColour.LayerColour() && filled);
        form->ChbFillColor->setEnabled(cls == TSelectionClass::Area);
        form->CmbArrowSize->setEnabled(cls == TSelectionClass::Arrow);
    }
    // A false result returns before any element is written.
    if (!RunUntilAcceptable(*form, [&] { return rows.Acceptable(); }))
        return;
    // Fill fields go only to a single element or to an all-area selection, although the first
    // element decided what the dialog showed.
    const bool fills = single || cls == TSelectionClass::Area;
    for (const auto& element : elements) {
        const auto own = StyleOf(*element.Get());
        if (lineColour.Changed())
            Check(own->put_LineColor(lineColour.Colour()));
        if (form->CbLineType->isEnabled() && lineType.Changed(form->CbLineType->currentIndex()))
            Check(own->put_LineType(form->CbLineType->currentIndex()));
        // The geometry test keeps arrow size off elements that are not arrowheads, such as a
        // single rectangle whose hidden arrow combo is still enabled.
        if (form->CmbArrowSize->isEnabled() && GeometryOf(*element.Get()) == gtArrowHead &&
            arrowSize.Changed(form->CmbArrowSize->currentIndex()))
            Check(own->put_ArrowSize(form->CmbArrowSize->currentIndex()));
        if (fills && form->ChbFillColor->isChecked() != filled)
            Check(own->put_FillType(form->ChbFillColor->isChecked() ? 0 : 1));
        if (fills && fillColour.Changed())
            Check(own->put_FillColor(fillColour.Colour()));
        common.Write(*element.Get());
        // Property rows go back in Replace mode, and only when the grid was enabled for this
        // selection.
        if (lines)
            rows.WriteBack(*PropertiesOf(*element.Get()).Get(), TPropertyRows::TMode::Replace);
        // Refresh runs once for each element written.
        Refresh();
    }
}

void TPropertyCommand::Text(const TElementList& elements, TSelectionClass cls) {
    IElement& first = *elements.front().Get();
    std::unique_ptr<TFrmTextProperty> form(CreateForm<TFrmTextProperty>(context_.parent));
    form->FillFontStyles();
    const auto style = StyleOf(first);
    TFontFields font;
    font.Fill(*style.Get(), {.horizontal = form->CmbHorizontalAlign,
                             .vertical = form->CmbVerticalAlign,
                             .name = form->CmbFontName,
                             .size = form->EdtFontSize,
                             .styles = form->ClbFontStyle});
    TColorChoice fontColour;
    fontColour.Fill(*context_.control, first, *form->CbFontColor, Colour(*style.Get(), &IStyle::get_FontColor));
    TCommonFields common;
    common.Fill(first, form->ChxVisible, *form->SpLayer);
    TPropertyRows rows(*form->SgValue);
    rows.Fill(*PropertiesOf(first).Get(), 0);
    CheckColumn(*form->SgValue);
    rows.SetRowCount();
    NameRows(*form->SgValue, NameName(), ModelName());
    // Font and property fields apply to a single element or to an all-text selection; otherwise
    // only visibility and layer are editable.
    const bool texts = elements.size() == 1 || cls == TSelectionClass::Text;
    if (!texts)
        for (QWidget* field : std::initializer_list<QWidget*>{form->CmbHorizontalAlign, form->CmbVerticalAlign,
                                                              form->CmbFontName, form->EdtFontSize, form->CbFontColor,
                                                              form->ClbFontStyle, form->SgValue})
            field->setEnabled(false);
    if (!RunUntilAcceptable(*form, [&] { return font.Acceptable() && rows.Acceptable(); }))
        return;
    for (const auto& element : elements) {
        // Elements that are not geometry are skipped entirely, including for the common fields.
        if (KindOf(*element.Get()) != etGeometry)
            continue;
        if (texts) {
            const auto own = StyleOf(*element.Get());
            font.Write(*own.Get());
            if (fontColour.Changed())
                Check(own->put_FontColor(fontColour.Colour()));
            rows.WriteBack(*PropertiesOf(*element.Get()).Get(), TPropertyRows::TMode::SetOrAdd);
        }
        common.Write(*element.Get());
        Refresh();
    }
}

void TPropertyCommand::Picture(const TElementList& elements, TSelectionClass cls) {
    IElement& first = *elements.front().Get();
    std::unique_ptr<TFrmImageProperty> form(CreateForm<TFrmImageProperty>(context_.parent));
    double widthScale = 0, heightScale = 0;
    // A zero scale becomes 1, so the original-size division below never divides by zero.
    Check(first.GetPicHWScale(&widthScale, &heightScale));
    if (widthScale == 0)
        widthScale = 1;
    if (heightScale == 0)
        heightScale = 1;
    double width = 0, height = 0;
    Check(first.get_Width(&width));
    Check(first.get_Height(&height));
    // The original size is the current size divided by the scale, so a width of 50 at scale 2
    // gives 25.
    form->OriginalWidth = width / widthScale;
    form->OriginalHeight = height / heightScale;
    form->CurrentWidth = width;
    form->CurrentHeight = height;
    form->EdtWidth->setText(FormatDialogNumber(RoundToTenth(width)));
    form->EdtHeight->setText(FormatDialogNumber(RoundToTenth(height)));
    // The rounded texts are kept so that a typed size can be told apart from one left as shown.
    const QString shownWidth = form->EdtWidth->text(), shownHeight = form->EdtHeight->text();
    TCommonFields common;
    common.Fill(first, form->ChxVisible, *form->SpLayer);
    TPropertyRows rows(*form->SgValue);
    const auto properties = PropertiesOf(first);
    rows.Fill(*properties.Get(), 0);
    CheckColumn(*form->SgValue);
    rows.FillShowMarks(*properties.Get(), 0);
    rows.SetRowCount();
    NameRows(*form->SgValue, NameName(), ModelName());
    const bool single = elements.size() == 1;
    if (!single && cls != TSelectionClass::Picture)
        for (QWidget* field : std::initializer_list<QWidget*>{form->EdtWidth, form->EdtHeight, form->SpinEdit1,
                                                              form->SpinEdit2, form->CheckBox1, form->CheckBox2,
                                                              form->SgValue})
            field->setEnabled(false);
    // Sizes are read only when the user changed them, so a size shown rounded stays as it is.
    const auto sizeChanged = [&] {
        // Both edits must be non-empty, so clearing either one means no resize rather than an
        // error.
        return !form->EdtWidth->text().isEmpty() && !form->EdtHeight->text().isEmpty() &&
               (form->EdtWidth->text() != shownWidth || form->EdtHeight->text() != shownHeight);
    };
    std::optional<double> newWidth, newHeight;
    const auto acceptable = [&] {
        if (single && sizeChanged()) {
            // A size left as shown keeps its exact value, not the rounded one.
            newWidth = form->EdtWidth->text() == shownWidth ? std::optional(width) : PictureSize(*form->EdtWidth);
            // Height is parsed only after the width is valid, so each attempt shows at most one
            // error message.
            newHeight = !newWidth                               ? std::nullopt
                        : form->EdtHeight->text() == shownHeight ? std::optional(height)
                                                                 : PictureSize(*form->EdtHeight);
            if (!newWidth || !newHeight)
                return false;
        }
        return rows.Acceptable();
    };
    if (!RunUntilAcceptable(*form, acceptable))
        return;
    // When several elements are selected, only the common fields are written, and only to the
    // image geometries among them; the property rows are not written back.
    if (!single) {
        // The control changes a picture's size only while it alone is selected.
        for (const auto& element : elements)
            if (KindOf(*element.Get()) == etGeometry && GeometryOf(*element.Get()) == gtImageGeometry)
                common.Write(*element.Get());
        Refresh();
        return;
    }
    // Resizing passes ratios of the new size to the original size: an original width of 25 and a
    // new width of 40 give 1.6. Without both new sizes, or with an original size that is not
    // positive, the picture keeps its size.
    if (newWidth && newHeight && form->OriginalWidth > 0 && form->OriginalHeight > 0)
        Check(first.ChangePicWH(*newWidth / form->OriginalWidth, *newHeight / form->OriginalHeight));
    common.Write(first);
    rows.WriteBack(*properties.Get(), TPropertyRows::TMode::SetOrAdd);
    Refresh();
}

} // namespace zor::app
