// Printing on the view's printer, and pictures of the document framed by the
// view's page.

#include "view/CADView.h"

#include "gdi/PainterCanvas.h"
#include "model/document/CADViewData.h"
#include "view/CADPageLayer.h"

#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace zor {

namespace {

// The document stores the paper of its own size in tenths of a millimetre.
std::int32_t PaperTenths(double stored) {
    // NaN fails every comparison, so clamp would pass it through to the cast; it gives 0 instead.
    if (std::isnan(stored))
        return 0;
    // Clamping before the cast keeps it in range: 1e12 becomes INT32_MAX, and 2100.7 truncates
    // toward zero to 2100.
    return static_cast<std::int32_t>(std::trunc(std::clamp(stored, double(std::numeric_limits<std::int32_t>::min()),
                                                           double(std::numeric_limits<std::int32_t>::max()))));
}

} // namespace

// The printer is made on first use and kept by the view, so later calls return the same object.
TCADPrinter& TCADView::GetPrinter() {
    if (!printer_)
        printer_ = std::make_unique<TCADPrinter>();
    return *printer_;
}

void TCADView::ConnectPageFrame() {
    // The page layer gets the printer's device capabilities through this callback whenever it
    // asks, which makes the printer on first use; the callback holds the view by pointer.
    pageLayer_->PrinterCaps = [this] { return std::optional<gdi::DeviceCaps>(GetPrinter().GetDeviceCaps()); };
}

// Returns true only for an empty printer name, and false once settings are applied: explicit
// settings as given, otherwise the printer's current settings with the document's paper, size and
// orientation and the copies asked for.
bool TCADView::SetupPrinter(const std::string& printerName, int copies, const TPrinterSettings* settings, int) {
    if (printerName.empty())
        return true;
    TCADPrinter& printer = GetPrinter();
    // A job for a file leaves the printer choice alone.
    if (!settings || settings->outputFile.empty())
        printer.SelectPrinter(printerName);
    // With explicit settings the document is not read, and the page layer's print-area flag is
    // left as it was.
    if (settings) {
        printer.SetSettings(*settings);
        return false;
    }
    const TCADViewData* document = GetDocument();
    if (!document)
        throw std::logic_error("The view has no document to take the printer settings from");
    TPrinterSettings own = printer.GetSettings();
    const std::int32_t paper = document->GetPrintPaperSize();
    // A paper of the page's own size: the page is one printable area.
    pageLayer_->SetPageIsPrintArea(paper == 0);
    // Paper 0 becomes kPaperUser and makes the page one print area; any other value is passed on
    // as the paper code.
    own.paperSize = paper == 0 ? TPrinterSettings::kPaperUser : paper;
    own.paperWidth = PaperTenths(document->GetPrinterPaperWidth());
    own.paperLength = PaperTenths(document->GetPrinterPaperHeight());
    own.copies = copies;
    own.orientation = document->GetPrintLandscape() ? TPrinterSettings::poLandscape : TPrinterSettings::poPortrait;
    printer.SetSettings(own);
    return false;
}

bool TCADView::PrintOut(TPrintOutRange range, int, int, bool fitToPaper, const std::string& printerName, int copies,
                        const TElements* selection, const TPrinterSettings* settings, int orientation) {
    if (printerName.empty())
        return false;
    TCADPrinter& printer = GetPrinter();
    // Made before the setup and destroyed when PrintOut returns or throws, so whatever it sets on
    // the printer spans the setup and the whole job.
    std::optional<TCADPrinter::TFileScope> toFile;
    if (settings && !settings->outputFile.empty())
        toFile.emplace(printer, settings->outputFile);
    if (SetupPrinter(printerName, copies, settings, orientation))
        return false;
    // The page where the origin point puts it, as the screen shows it.
    const TCADRect region = renderer_->PrintRegion(range, selection, pageLayer_->GetPageRect());
    // Device capabilities are read after SetupPrinter, so the frame follows the paper and
    // orientation just chosen.
    TPrintFrame frame(region, printer.GetDeviceCaps(), fitToPaper);
    const std::unique_ptr<gdi::PainterCanvas> canvas = printer.BeginJob();
    renderer_->PrintSheets(*canvas, frame);
    // A job that cannot be ended throws rather than returning false.
    if (!canvas->End())
        throw TPrintError("The print job could not be finished");
    return true;
}

QByteArray TCADView::DrawToMetafile(TPictureKind kind, const TElements* elements) {
    return renderer_->DrawToMetafile(kind, elements, pageLayer_->GetPageRect());
}

QImage TCADView::DrawToBitmap(TPictureKind kind, const TElements* elements) {
    return renderer_->DrawToBitmap(kind, elements, pageLayer_->GetPageRect());
}

QImage TCADView::DrawDocumentToBitmap() {
    // A null element list asks for the whole document, page and drawing.
    return DrawToBitmap(pkPageAndDrawing, nullptr);
}

QImage TCADView::DrawElementsToBitmap(const TElements& list) {
    return renderer_->DrawElementsToBitmap(list);
}

QImage TCADView::DrawElementsToGraphic(const TElements& list, int height, int width) {
    return renderer_->DrawElementsToGraphic(list, height, width);
}

QImage TCADView::DrawElementToBitmap(TElement& element, int height, int width) {
    return renderer_->DrawElementToBitmap(element, height, width);
}

} // namespace zor
