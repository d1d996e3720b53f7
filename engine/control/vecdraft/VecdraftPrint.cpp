// The print members: the document's printer settings, the printer by name,
// and printing on it.

#include "control/vecdraft/Vecdraft.h"

#include "com/OleSysError.h"
#include "control/api/PrinterDeviceMode.h"
#include "control/vecdraft/MemberGuard.h"
#include "control/vecdraft/SelectionList.h"
#include "control/vecdraft/SettingLimits.h"
#include "editing/service/EditService.h"
#include "exchange/files/SaveError.h"
#include "exchange/files/SaveFileStream.h"
#include "io/MemoryStream.h"
#include "model/document/CADViewData.h"
#include "model/records/StreamUtils.h"
#include "view/CADView.h"

#include <QPrinterInfo>

#include <optional>
#include <string>

namespace zor {

using com::BString;
using com::HRESULT;
using com::VARIANT_BOOL;
using vecdraft::IID_IVecdraft;

namespace {

// The installed printer of that name, compared without regard to case, in
// its own spelling; empty when none is.
std::string InstalledPrinter(const std::string& name) {
    if (name.empty())
        return {};
    const QString wanted = QString::fromStdString(name);
    for (const QString& installed : QPrinterInfo::availablePrinterNames())
        if (installed.compare(wanted, Qt::CaseInsensitive) == 0)
            return installed.toStdString();
    return {};
}

// The settings a host gives with its print job; none for an empty variant,
// or a handle of the old kind, which means nothing here.
std::optional<TPrinterSettings> HostPrinterSettings(const com::Variant& deviceMode) {
    const com::Variant& value = deviceMode.Deref();
    if (!value.IsArray())
        return std::nullopt;
    io::MemoryStream bytes;
    VariantToMemoryStream(value, bytes);
    const std::optional<vecdraft::TxDeviceMode> mode = vecdraft::TxDeviceMode::FromBytes(bytes.Bytes());
    if (!mode ||
        (mode->orientation != TPrinterSettings::poPortrait && mode->orientation != TPrinterSettings::poLandscape))
        throw com::OleSysError("The device mode holds no printer settings this control reads", com::E_INVALIDARG);
    // A name that is not UTF-8 text, or holds a zero byte, would reach
    // another file than the host named.
    if (QString::fromUtf8(mode->outputFile).toUtf8().toStdString() != mode->outputFile ||
        mode->outputFile.find('\0') != std::string::npos)
        throw com::OleSysError("The device mode's output file name is not a file name", com::E_INVALIDARG);
    TPrinterSettings settings;
    settings.paperSize = mode->paperSize;
    settings.paperWidth = mode->paperWidth;
    settings.paperLength = mode->paperLength;
    settings.orientation = static_cast<TPrinterSettings::TOrientation>(mode->orientation);
    settings.copies = mode->copies;
    settings.outputFile = mode->outputFile;
    return settings;
}

// A getter of a plain value.
template <class T, class Get>
HRESULT GetValue(T* result, Get get) {
    return TVecdraft::Guard(IID_IVecdraft, [&] {
        if (!result)
            return com::E_POINTER;
        *result = get();
        return com::S_OK;
    });
}

} // namespace

HRESULT TVecdraft::Print(std::int32_t) {
    return com::S_OK;
}

HRESULT TVecdraft::get_PrintPageFrame(VARIANT_BOOL* result) {
    return GetValue(result, [&] { return ToVariantBool(View().GetPrintPageFrame()); });
}

HRESULT TVecdraft::put_PrintPageFrame(VARIANT_BOOL value) {
    return Guard(IID_IVecdraft, [&] { View().SetPrintPageFrame(value != 0); });
}

HRESULT TVecdraft::PrintPreview(VARIANT_BOOL value, std::int32_t) {
    return Guard(IID_IVecdraft, [&] { EditService().SetPrintPreview(value != 0); });
}

HRESULT TVecdraft::PrintOut(vecdraft::TxPrintOutRange range, std::int32_t fromPage, std::int32_t toPage,
                            VARIANT_BOOL fitToPaper, const BString& printerName, std::int32_t copies,
                            const com::Variant& deviceMode, std::int32_t orientation) {
    return Guard(IID_IVecdraft, [&] {
        if (range < vecdraft::tPrintAll || range > vecdraft::tPrintCurrentView)
            return ReportError(IID_IVecdraft, com::E_INVALIDARG,
                               u"There is no print range " + com::Utf8ToUtf16(std::to_string(range)));
        const std::string wanted = com::Utf16ToUtf8(printerName);
        const std::string installed = InstalledPrinter(wanted);
        TElements selection;
        FillSelectionList(EditService().Selection(), selection);
        std::optional<TPrinterSettings> settings = HostPrinterSettings(deviceMode);
        try {
            // A file is written beside its target and renamed over it, so a
            // failed job leaves what the target held.
            std::optional<TSaveFileStream> file;
            if (settings && !settings->outputFile.empty() && !wanted.empty()) {
                file.emplace(QString::fromStdString(settings->outputFile));
                settings->outputFile = file->TemporaryFileName();
            }
            if (View().PrintOut(static_cast<TPrintOutRange>(range), fromPage, toPage, fitToPaper != 0,
                                installed.empty() ? wanted : installed, copies, &selection,
                                settings ? &*settings : nullptr, orientation) &&
                file)
                file->Commit();
        } catch (const TPrintError& e) {
            throw com::OleSysError(e.what(), com::CTL_E_PRINTERERROR);
        } catch (const TSaveError& e) {
            throw com::OleSysError(e.what(), com::CTL_E_PATHFILEACCESSERROR);
        }
        return com::S_OK;
    });
}

HRESULT TVecdraft::get_PrintLandscape(VARIANT_BOOL* result) {
    return GetValue(result, [&] { return ToVariantBool(Document().GetPrintLandscape()); });
}

HRESULT TVecdraft::put_PrintLandscape(VARIANT_BOOL value) {
    return Guard(IID_IVecdraft, [&] { Document().SetPrintLandscape(value != 0); });
}

HRESULT TVecdraft::get_Printer(BString* result) {
    return GetValue(result, [&] { return com::Utf8ToUtf16(printerName_); });
}

HRESULT TVecdraft::put_Printer(const BString& value) {
    return Guard(IID_IVecdraft, [&] {
        TCADView& view = View();
        printerName_ = com::Utf16ToUtf8(value);
        // A name no printer has is kept for the host and changes nothing else.
        if (const std::string installed = InstalledPrinter(printerName_); !installed.empty())
            view.GetPrinter().SelectPrinter(installed);
    });
}

HRESULT TVecdraft::get_PrinterPaperWidth(double* result) {
    return GetValue(result, [&] { return Document().GetPrinterPaperWidth(); });
}

HRESULT TVecdraft::put_PrinterPaperWidth(double value) {
    return member::PutIf(limits::IsPrinterPaperSide(value), u"The paper width must be above 0 and at most 10000000",
                         [&] { Document().SetPrinterPaperWidth(value); });
}

HRESULT TVecdraft::get_PrinterPaperHeight(double* result) {
    return GetValue(result, [&] { return Document().GetPrinterPaperHeight(); });
}

HRESULT TVecdraft::put_PrinterPaperHeight(double value) {
    return member::PutIf(limits::IsPrinterPaperSide(value), u"The paper height must be above 0 and at most 10000000",
                         [&] { Document().SetPrinterPaperHeight(value); });
}

HRESULT TVecdraft::get_PrintPaperSize(vecdraft::TxPrintPaperSizes* result) {
    return GetValue(result, [&] { return static_cast<vecdraft::TxPrintPaperSizes>(Document().GetPrintPaperSize()); });
}

HRESULT TVecdraft::put_PrintPaperSize(vecdraft::TxPrintPaperSizes value) {
    // The printer maps the Windows paper code to its page size when it prints.
    return member::PutIf(limits::IsKnownPaperSize(value), u"No paper size has that code",
                         [&] { Document().SetPrintPaperSize(value); });
}

} // namespace zor
