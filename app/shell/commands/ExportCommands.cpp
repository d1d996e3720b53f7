/*
 * Registers the commands that export the current drawing as pictures, DXF or parts-list tables,
 * import DXF files and insert a parts list. Each handler returns without doing anything when the
 * name is cancelled or there is no current drawing control. DXF export first resets dxfLineTypes_
 * to the defaults and runs the line-type dialog, which writes its choices into that table in
 * place. The table is then passed to ExportDXF as a variant. The line-type dialog is made on first
 * use and kept in lineKinds_ for later runs.
 */
#include "ExportCommands.h"

#include "CommandWorkspace.h"
#include "Commands.h"
#include "DxfLineTypes.h"
#include "FileDialogs.h"
#include "ModalRunner.h"
#include "SelectionAccess.h"
#include "SheetFrame.h"

#include "database/DMSymbol.h"
#include "dialogs/SetDxfLineKind.h"
#include "language/LanguageStrings.h"
#include "language/MessageDlg.h"

#include <QComboBox>
#include <QFile>

#include <optional>

namespace zor::app {

using vecdraft::IVecdraft;

namespace {

// An export command, the format word and the type the control or the parts
// list takes.
struct TExport {
    const char* name;
    const char* word;
    int type;
};
// In kPictures the type field holds a TxSaveType, and in kTables a TxGridSaveType; each handler
// casts it back to its own type.
const TExport kPictures[] = {
    {"IFF1", "tiff", vecdraft::stTIFF},
    {"JPEG1", "jpg", vecdraft::stJPG},
    {"BMP1", "bmp", vecdraft::stBMP},
    {"WMF1", "wmf", vecdraft::stWMF},
};
const TExport kTables[] = {
    {"CSV1", "csv", vecdraft::gstCSV},
    {"XT1", "txt", vecdraft::gstTXT},
    {"XLS1", "xls", vecdraft::gstXLS},
};

// The chooser's filter for a format word, in Qt's form.
QString Filter(const QString& word) {
    // For example, "dxf" gives "dxf (*.dxf)".
    return word + QStringLiteral(" (*.") + word + u')';
}

} // namespace

TExportCommands::TExportCommands(ICommandWorkspace& main) : QObject(&main.Window()), main_(main) {
    setObjectName(QStringLiteral("ExportCommands"));
    // The table is filled before any handler can run.
    ResetDxfLineTypes();
    TCommandList& commands = main_.Commands();
    for (const TExport& entry : kPictures)
        commands.Handle(entry.name, [this, entry] {
            ExportPicture(QString::fromLatin1(entry.word), static_cast<vecdraft::TxSaveType>(entry.type));
        });
    commands.Handle("DXF1", [this] { ExportDxf(); });
    for (const TExport& entry : kTables)
        commands.Handle(entry.name, [this, entry] {
            ExportPartsList(QString::fromLatin1(entry.word), static_cast<vecdraft::TxGridSaveType>(entry.type));
        });
    commands.Handle("ActDXFFile", [this] { ImportDxf(); });
    commands.Handle("ActPartsList", [this] { InsertPartsList(); });
}

QString TExportCommands::WithExtension(const QString& name, const QString& word) {
    const QString extension = u'.' + word;
    // With word "dxf", "plan.DXF" is kept as it is and "plan" becomes "plan.dxf".
    return name.endsWith(extension, Qt::CaseInsensitive) ? name : name + extension;
}

QString TExportCommands::AskSaveName(const QString& word) {
    const QString name = FileDialogs().SaveFileName(&main_.Window(), Filter(word), word, QString());
    // A cancelled chooser gives an empty name, which is returned unchanged.
    return name.isEmpty() ? name : WithExtension(name, word);
}

void TExportCommands::ExportPicture(const QString& word, vecdraft::TxSaveType type) {
    // The name is asked for before the control is looked up, so the chooser still appears when no
    // drawing is open.
    const QString name = AskSaveName(word);
    IVecdraft* control = main_.CurrentDrawingControl();
    if (name.isEmpty() || !control)
        return;
    // When the drawing has a selection, only the selection is saved; otherwise the whole drawing
    // is.
    const vecdraft::TxSaveAsRange range = SelectionCount(control) > 0 ? vecdraft::tSaveSelection : vecdraft::tSaveAll;
    Check(control->SaveAsEx(name.toStdU16String(), type, range));
}

bool TExportCommands::ResetDxfLineTypes() {
    // Always returns true.
    dxfLineTypes_ = DefaultDxfLineTypeNames();
    return true;
}

void TExportCommands::FillDxfLineTypeCombo(QComboBox& combo, int lineType) {
    combo.clear();
    // The language table holds the nine types first, then BYBLOCK and BYLAYER.
    combo.addItem(GLineTypeNames[9]);
    combo.addItem(GLineTypeNames[10]);
    for (std::size_t i = 0; i < 9; ++i)
        combo.addItem(GLineTypeNames[i]);
    // Line type 0 selects index 2, the first of the nine. A type whose index would fall past the
    // end selects index 0: type 9 gives 11, which is not below 11.
    combo.setCurrentIndex(lineType + 2 < combo.count() ? lineType + 2 : 0);
}

bool TExportCommands::PrepareDxfLineTypes() {
    ResetDxfLineTypes();
    // Because the table is reset first, each run starts from the defaults, not from the previous
    // run's choices.
    TFrmSetDxfLineKind* dialog = &KeptForm(lineKinds_, &main_.Window());
    dialog->LineTypes = &dxfLineTypes_;
    for (std::size_t i = 0; i < dialog->Combos.size(); ++i)
        FillDxfLineTypeCombo(*dialog->Combos[i], static_cast<int>(i));
    return ModalDialogRunner().Run(*dialog) == QDialog::Accepted;
}

void TExportCommands::ExportDxf() {
    if (!PrepareDxfLineTypes())
        return;
    const QString name = AskSaveName(QStringLiteral("dxf"));
    IVecdraft* control = main_.CurrentDrawingControl();
    if (name.isEmpty() || !control)
        return;
    com::Variant lineTypes = DxfLineTypesVariant(dxfLineTypes_);
    Check(control->ExportDXF(name.toStdU16String(), &lineTypes));
}

void TExportCommands::ExportPartsList(const QString& word, vecdraft::TxGridSaveType type) {
    IVecdraft* control = main_.CurrentDrawingControl();
    // Needs a selection whose first element is a grid; anything else returns before the name is
    // asked for.
    if (!control || SelectionCount(control) < 1)
        return;
    const com::ComPtr<vecdraft::IElement> first = ItemOf(*SelectionOf(*control).Get(), 0);
    if (KindOf(*first.Get()) != vecdraft::etGrid)
        return;
    const auto grid = first.As<vecdraft::IGridElement>();
    const QString name = AskSaveName(word);
    // A failed cast to IGridElement is only noticed after the name has been chosen.
    if (name.isEmpty() || !grid)
        return;
    Check(grid->SaveAs(name.toStdU16String(), type));
}

bool TExportCommands::CheckDxfFileSize(const QString& fileName) {
    QFile file(fileName);
    // Any file up to 1536000 bytes passes.
    if (!file.open(QIODevice::ReadOnly) || file.size() <= kMaxDxfFileSize)
        return true;
    LangMessageDlg(GMsgFileSizeOverFlow, GMsgInformation, TMsgDlgType::mtInformation, {}, mbOK);
    return false;
}

void TExportCommands::ImportDxf() {
    const QStringList files = FileDialogs().OpenFileNames(&main_.Window(), Filter(QStringLiteral("dxf")));
    for (const QString& file : files) {
        // The control is looked up again for each file. Once no drawing is current, the remaining
        // files are not imported.
        IVecdraft* control = main_.CurrentDrawingControl();
        if (!control)
            return;
        // A damaged file is reported by name; the files after it are still read.
        if (!CheckDxfFileSize(file))
            continue;
        Guarded([&] {
            try {
                Check(control->ImportDXF(file.toStdU16String()));
            } catch (const THostError& error) {
                const QString text = QString::fromUtf8(error.what());
                // Puts the file's name in front of the message unless the message already contains
                // it.
                throw THostError((text.contains(file) ? text : file + QStringLiteral(": ") + text).toStdString());
            }
        });
    }
}

void TExportCommands::InsertPartsList() {
    IVecdraft* control = main_.CurrentDrawingControl();
    if (!control)
        return;
    vecdraft::TxCADPoint centre{};
    Check(control->get_Center(&centre));
    com::ComPtr<vecdraft::IGridElement> grid;
    // Drawn first at the view's centre so its size can be read.
    Check(control->DrawElementListGrid(centre, grid.Put()));
    TDMSymbol* library = main_.DMSymbol();
    const std::optional<TSheetBox> titleBlock =
        grid && library ? TitleBlockNear(*control, *library, centre) : std::nullopt;
    if (!titleBlock)
        return;
    vecdraft::TxCADRect placed{};
    Check(grid->get_Rect(&placed));
    const vecdraft::TxCADPoint shift = AboveTitleBlock(TSheetBox::Of(placed), *titleBlock);
    // The list is laid out alike wherever it goes: taken back and made again
    // where it belongs, it stays one step of the undo history.
    Check(control->Undo());
    // The old pointer is released before Put takes the new grid.
    grid.Reset();
    // Moved by the shift within the plane, keeping the centre's z.
    Check(control->DrawElementListGrid({centre.x + shift.x, centre.y + shift.y, centre.z}, grid.Put()));
}

} // namespace zor::app
