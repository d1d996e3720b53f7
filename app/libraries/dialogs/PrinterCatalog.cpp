/*
 * Provides the real printer catalog, built on Qt's printer list plus a PDF output entry, and a
 * replaceable global slot through which PrinterCatalog() hands a catalog out. TQtPrinterCatalog
 * turns a printer name into a TPrinterInfo, reading that printer's default paper, orientation and
 * copies through ReadFromPrinter on a high-resolution QPrinter. The slot starts out pointing at
 * the real catalog. TPrinterCatalogScope swaps another catalog in and puts the previous pointer
 * back when it is destroyed, so scopes nest correctly when they end in reverse order.
 */
#include "dialogs/PrinterCatalog.h"

#include "dialogs/PrinterSettings.h"

#include <QFileDialog>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

namespace zor::app {

namespace {

// Keeps only the sizes that have a Windows paper code; windowsId gives 0 for a size without one,
// so such a size is dropped rather than listed as user-defined.
std::vector<int> PaperCodes(const QList<QPageSize>& sizes) {
    std::vector<int> codes;
    for (const QPageSize& size : sizes)
        if (const int code = size.windowsId(); code > 0)
            codes.push_back(code);
    return codes;
}

// The printers Qt knows, then the PDF output.
class TQtPrinterCatalog final : public IPrinterCatalog {
public:
    QStringList Names() override {
        QStringList names = QPrinterInfo::availablePrinterNames();
        // Removing the name before appending it keeps the PDF entry exactly once and always last,
        // even if a system printer uses the same name.
        names.removeAll(kPdfPrinter);
        names.append(kPdfPrinter);
        return names;
    }
    QString DefaultName() override {
        const QString name = QPrinterInfo::defaultPrinterName();
        // With no system default this falls back to the PDF entry, so this catalog always names
        // some printer.
        return name.isEmpty() ? kPdfPrinter : name;
    }
    std::optional<TPrinterInfo> Printer(const QString& name) override {
        if (name == kPdfPrinter) {
            QPrinter pdf(QPrinter::HighResolution);
            pdf.setOutputFormat(QPrinter::PdfFormat);
            TPrinterInfo info{.name = name,
                              .makeAndModel = QStringLiteral("PDF"),
                              .location = {},
                              .description = {},
                              .papers = {},
                              .customSizes = true,
                              .defaults = ReadFromPrinter(pdf)};
            // The PDF output is listed with every Qt page size id below LastPageSize that maps to
            // a Windows code.
            for (int id = 0; id < QPageSize::LastPageSize; ++id)
                if (const int code = QPageSize::windowsId(static_cast<QPageSize::PageSizeId>(id)); code > 0)
                    info.papers.push_back(code);
            return info;
        }
        const QPrinterInfo printer = QPrinterInfo::printerInfo(name);
        // A name that is no longer known to Qt gives nullopt, so a caller must cope with a printer
        // that disappears between Names() and Printer().
        if (printer.isNull())
            return std::nullopt;
        QPrinter qt(printer, QPrinter::HighResolution);
        return TPrinterInfo{.name = name,
                            .makeAndModel = printer.makeAndModel(),
                            .location = printer.location(),
                            .description = printer.description(),
                            .papers = PaperCodes(printer.supportedPageSizes()),
                            .customSizes = printer.supportsCustomPageSizes(),
                            .defaults = ReadFromPrinter(qt)};
    }
    std::optional<QString> ChoosePdfFile() override {
        const QString file = QFileDialog::getSaveFileName(nullptr, QString(), QString(), QStringLiteral("PDF (*.pdf)"));
        // A cancelled save dialog returns an empty name, which becomes nullopt here.
        if (file.isEmpty())
            return std::nullopt;
        return file;
    }
};

// The function-local statics are created on first use, and the pointer is returned by reference so
// a scope can reassign it.
IPrinterCatalog*& Slot() {
    static TQtPrinterCatalog real;
    static IPrinterCatalog* current = &real;
    return current;
}

} // namespace

IPrinterCatalog& PrinterCatalog() {
    return *Slot();
}

// The current pointer is saved before it is overwritten, so the destructor can restore whatever
// was active before, even an earlier scope's catalog.
TPrinterCatalogScope::TPrinterCatalogScope(IPrinterCatalog& catalog) : previous_(Slot()) {
    Slot() = &catalog;
}

TPrinterCatalogScope::~TPrinterCatalogScope() {
    Slot() = previous_;
}

} // namespace zor::app
