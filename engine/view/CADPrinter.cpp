#include "view/CADPrinter.h"

#include "gdi/PainterCanvas.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace zor {

namespace {

// The range of the paper fields of a Windows printer settings block.
constexpr std::int32_t kMaxPaperTenths = 32767;

std::int32_t Tenths(double millimetres) {
    return static_cast<std::int32_t>(std::clamp(std::nearbyint(millimetres * 10), 0.0, double(kMaxPaperTenths)));
}

} // namespace

TCADPrinter::TCADPrinter() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

TCADPrinter::~TCADPrinter() = default;

bool TCADPrinter::SelectPrinter(const std::string& name) {
    const QString wanted = QString::fromStdString(name);
    if (!QPrinterInfo::availablePrinterNames().contains(wanted))
        return false;
    printer_->setOutputFileName({});
    printer_->setOutputFormat(QPrinter::NativeFormat);
    printer_->setPrinterName(wanted);
    return true;
}

void TCADPrinter::SetOutputFileName(const std::string& fileName) {
    SetOutput({.toFile = true, .fileName = QString::fromStdString(fileName), .printerName = {}});
}

TCADPrinter::TOutput TCADPrinter::Output() const {
    return {printer_->outputFormat() == QPrinter::PdfFormat, printer_->outputFileName(), printer_->printerName()};
}

void TCADPrinter::SetOutput(const TOutput& output) {
    if (output.toFile) {
        // A name without the .pdf ending keeps the format Qt has.
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(output.fileName);
        return;
    }
    // An empty name turns Qt to the printer; an empty printer name would turn it to PDF.
    printer_->setOutputFileName({});
    if (!output.printerName.isEmpty())
        printer_->setPrinterName(output.printerName);
}

void TCADPrinter::StartAfresh() {
    const TOutput output = Output();
    const QPageLayout layout = printer_->pageLayout();
    const int copies = printer_->copyCount();
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    SetOutput(output);
    printer_->setPageLayout(layout);
    printer_->setCopyCount(copies);
}

TCADPrinter::TFileScope::TFileScope(TCADPrinter& printer, const std::string& fileName)
    : printer_(printer), before_(printer.Output()) {
    printer.SetOutputFileName(fileName);
}

TCADPrinter::TFileScope::~TFileScope() {
    printer_.SetOutput(before_);
}

std::unique_ptr<gdi::PainterCanvas> TCADPrinter::BeginJob() {
    try {
        return std::make_unique<gdi::PainterCanvas>(*printer_);
    } catch (const gdi::CanvasError&) {
        std::string why;
        if (printer_->outputFormat() == QPrinter::PdfFormat && !printer_->outputFileName().isEmpty())
            why = "The PDF file " + printer_->outputFileName().toStdString() + " cannot be written";
        else if (QPrinterInfo::availablePrinterNames().isEmpty())
            why = "No printer is installed; print to a PDF file instead";
        else
            why = "The printer " + printer_->printerName().toStdString() + " cannot start printing";
        // Qt may leave a printer whose job did not start marked as printing,
        // refusing every later change.
        StartAfresh();
        throw TPrintError(why);
    }
}

TPrinterSettings TCADPrinter::GetSettings() const {
    TPrinterSettings settings;
    settings.printerName = printer_->printerName().toStdString();
    const QPageSize page = printer_->pageLayout().pageSize();
    const int code = page.windowsId();
    settings.paperSize = page.id() == QPageSize::Custom || code == 0 ? TPrinterSettings::kPaperUser : code;
    const QSizeF size = page.size(QPageSize::Millimeter);
    settings.paperWidth = Tenths(size.width());
    settings.paperLength = Tenths(size.height());
    settings.orientation = printer_->pageLayout().orientation() == QPageLayout::Landscape
                               ? TPrinterSettings::poLandscape
                               : TPrinterSettings::poPortrait;
    settings.copies = printer_->copyCount();
    return settings;
}

void TCADPrinter::SetSettings(const TPrinterSettings& settings) {
    if (settings.paperSize == TPrinterSettings::kPaperUser) {
        const auto usable = [](std::int32_t tenths) { return tenths >= 1 && tenths <= kMaxPaperTenths; };
        if (!usable(settings.paperWidth) || !usable(settings.paperLength))
            throw TPrintError("The paper size " + std::to_string(settings.paperWidth) + " x " +
                              std::to_string(settings.paperLength) + " (tenths of a millimetre) cannot be printed on");
        const QSizeF size(settings.paperWidth / 10.0, settings.paperLength / 10.0);
        if (!printer_->setPageSize(QPageSize(size, QPageSize::Millimeter, {}, QPageSize::ExactMatch)))
            throw TPrintError("The printer takes no paper of " + std::to_string(settings.paperWidth) + " x " +
                              std::to_string(settings.paperLength) + " tenths of a millimetre");
    } else if (const QPageSize::PageSizeId id = QPageSize::id(settings.paperSize); id != QPageSize::Custom) {
        printer_->setPageSize(QPageSize(id));
    }
    printer_->setPageOrientation(settings.orientation == TPrinterSettings::poLandscape ? QPageLayout::Landscape
                                                                                       : QPageLayout::Portrait);
    // Drivers take no copies as one copy.
    printer_->setCopyCount(std::max(settings.copies, 1));
}

gdi::DeviceCaps TCADPrinter::GetDeviceCaps() const {
    gdi::DeviceCaps caps = gdi::DeviceCapsOf(*printer_);
    // Qt also keeps the paper in whole points, off by up to a fifth of a
    // millimetre (A4 is 595 points, 209.9 mm), which at printer resolutions
    // is more than the few pixels by which a page counts as filling the
    // paper: the paper's size is the one in millimetres.
    const QRectF paper = printer_->pageLayout().fullRect(QPageLayout::Millimeter);
    const auto pixels = [](double millimetres, int dpi) {
        return static_cast<int>(
            std::clamp(std::nearbyint(millimetres * dpi / 25.4), 0.0, double(std::numeric_limits<int>::max())));
    };
    caps.physicalWidth = pixels(paper.width(), caps.logPixelsX);
    caps.physicalHeight = pixels(paper.height(), caps.logPixelsY);
    return caps;
}

} // namespace zor
