/*
 * Runs the page setup, preview and print commands on the current drawing's control, registered by
 * name in the workspace's command list when the object is made. Page setup and print each build a
 * modal dialog and load it from the control or the form-info file. Only an accepted dialog writes
 * its choices back to the control or the workspace. The printer picked in an accepted print dialog
 * is kept in one process-wide name, which the next print dialog starts from and CurrentPrinterName
 * reports.
 */
#include "PrintCommands.h"

#include "CommandWorkspace.h"
#include "Commands.h"
#include "ModalRunner.h"

#include "dialogs/PageSet.h"
#include "dialogs/PrintDialog.h"
#include "language/LanguageKeys.h"
#include "language/LanguageStrings.h"

#include "ini/IniFile.h"

#include "com/SafeArray.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace zor::app {

using vecdraft::IVecdraft;

namespace {

// One name for the whole process, empty until the first accepted print dialog; being
// function-local, it exists before any caller reads it.
QString& CurrentPrinter() {
    static QString name;
    return name;
}

// Tenths of a millimetre, rounded half to even, within what a paper can be.
int PaperTenths(double value) {
    // NaN or infinity gives 0; other values are clamped to 0..1e6 first, so the cast to int cannot
    // overflow. Under the default rounding mode both 2099.5 and 2100.5 give 2100.
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::nearbyint(std::clamp(value, 0.0, 1.0e6)));
}

// An empty variant when the dialog holds no device mode; otherwise its bytes are copied into a
// one-dimensional array of unsigned bytes, one element per byte, and wrapped in a variant for
// PrintOut.
com::Variant DeviceModeVariant(const TFrmPrintDialog& dialog) {
    if (!dialog.DeviceMode)
        return {};
    const std::vector<std::uint8_t> bytes = dialog.DeviceMode->Bytes();
    com::SafeArray array(com::VT_UI1, {{static_cast<std::uint32_t>(bytes.size()), 0}});
    std::memcpy(array.Data().data(), bytes.data(), bytes.size());
    return com::Variant::FromArray(std::move(array));
}

} // namespace

// Parented to the main window, so Qt deletes it with the window; the three handlers capture this
// and rely on that lifetime.
TPrintCommands::TPrintCommands(ICommandWorkspace& main) : QObject(&main.Window()), main_(main) {
    setObjectName(QStringLiteral("PrintCommands"));
    main_.Commands().Handle("ActPageSet", [this] { ActPageSetExecute(); });
    main_.Commands().Handle("ActPreview", [this] { ActPreviewExecute(); });
    main_.Commands().Handle("ActPrint", [this] { ActPrintExecute(); });
}

const QString& TPrintCommands::CurrentPrinterName() {
    return CurrentPrinter();
}

// Selection wins when both radio buttons report checked; any other state prints the whole drawing.
vecdraft::TxPrintOutRange TPrintCommands::PrintRange(const TFrmPrintDialog& dialog) {
    if (dialog.rbSelection->isChecked())
        return vecdraft::tPrintSelection;
    if (dialog.rbCurrentView->isChecked())
        return vecdraft::tPrintCurrentView;
    return vecdraft::tPrintAll;
}

void TPrintCommands::ActPageSetExecute() {
    IVecdraft* control = main_.CurrentDrawingControl();
    if (!control)
        return;
    ini::IniFile formInfo(main_.FormInfoPath());
    const std::unique_ptr<TFrmPageSet> dialog(CreateForm<TFrmPageSet>(&main_.Window()));
    static constexpr const TLanguageKey* kPaperNames[] = {&LanguageKey::PaperSize1, &LanguageKey::PaperSize2,
                                                          &LanguageKey::PaperSize3, &LanguageKey::PaperSize4,
                                                          &LanguageKey::PaperSize5, &LanguageKey::PaperSize6};
    for (std::size_t i = 0; i < TFrmPageSet::PaperInfo.size(); ++i)
        TFrmPageSet::PaperInfo[i].name = ReadLanguageString(GLanguageName, *kPaperNames[i]);
    dialog->Control = control;
    // The page kind stored by the last run, 0 when the file has no such entry.
    dialog->PageKind = formInfo.ReadInteger("FormInfo", "UseStandardPage", 0);
    const int result = ModalDialogRunner().Run(*dialog);
    // The page kind follows the radio buttons whichever button closed the dialog.
    formInfo.WriteString("FormInfo", "UseStandardPage", dialog->RbStandardPage->isChecked() ? "0" : "1");
    // An orientation of 0 counts as no choice, so the workspace keeps its orientation.
    if (result == QDialog::Accepted && dialog->Orientation != 0)
        main_.SetPageOrientation(dialog->Orientation);
}

void TPrintCommands::ActPrintExecute() {
    IVecdraft* control = main_.CurrentDrawingControl();
    if (!control)
        return;
    TFrmPrintDialog dialog(&main_.Window());
    dialog.FormCreate();
    com::VARIANT_BOOL landscape = com::VARIANT_FALSE;
    Check(control->get_PrintLandscape(&landscape));
    double width = 0, height = 0;
    Check(control->get_PrinterPaperWidth(&width));
    Check(control->get_PrinterPaperHeight(&height));
    vecdraft::TxPrintPaperSizes paper{};
    Check(control->get_PrintPaperSize(&paper));
    // The dialog codes portrait as 1 and landscape as 2, the same codes read back after it closes.
    dialog.Orientation = landscape ? 2 : 1;
    dialog.PaperWidth = PaperTenths(width);
    dialog.PaperLength = PaperTenths(height);
    dialog.PaperSize = paper;
    dialog.CurrentPrinter = CurrentPrinter();
    // A cancelled dialog leaves the drawing's printer and paper as they were.
    if (ModalDialogRunner().Run(dialog) != QDialog::Accepted)
        return;
    // The chosen printer is remembered before the control is set, so it is kept even if a later
    // step stops the command.
    CurrentPrinter() = dialog.PrinterName;
    Check(control->put_Printer(dialog.PrinterName.toStdU16String()));
    Check(control->put_PrintLandscape(dialog.Orientation == 2 ? com::VARIANT_TRUE : com::VARIANT_FALSE));
    Check(control->put_PrinterPaperWidth(dialog.PaperWidth));
    Check(control->put_PrinterPaperHeight(dialog.PaperLength));
    Check(control->put_PrintPaperSize(static_cast<vecdraft::TxPrintPaperSizes>(dialog.PaperSize)));
    // The dialog's copies and device mode go with the range and scaling choice; the page
    // orientation comes from the workspace, not from this dialog.
    Check(control->PrintOut(
        PrintRange(dialog), 0, 0, dialog.chkScaleToPager->isChecked() ? com::VARIANT_TRUE : com::VARIANT_FALSE,
        CurrentPrinter().toStdU16String(), dialog.Copies, DeviceModeVariant(dialog), main_.PageOrientation()));
}

} // namespace zor::app
