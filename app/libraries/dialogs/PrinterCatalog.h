#pragma once

#include "control/api/PrinterDeviceMode.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zor::app {

// What the print dialog shows and keeps of one printer.
struct TPrinterInfo {
    QString name;
    QString makeAndModel;
    QString location;
    QString description;
    // The Windows paper codes the printer takes.
    std::vector<int> papers;
    // Whether it takes a paper of any size (the codes 0 and 256).
    bool customSizes = false;
    // Its own settings: paper, orientation, copies.
    vecdraft::TxDeviceMode defaults;
};

// The printers of the machine. The real catalog asks Qt's printer list and
// always ends with kPdfPrinter, Qt's PDF output, so a machine without
// printers can print; tests use a fake.
class IPrinterCatalog {
public:
    virtual ~IPrinterCatalog() = default;
    virtual QStringList Names() = 0;
    // The default printer; empty when there is none.
    virtual QString DefaultName() = 0;
    virtual std::optional<TPrinterInfo> Printer(const QString& name) = 0;
    // The file a job to the PDF entry goes to; none when the user cancelled.
    virtual std::optional<QString> ChoosePdfFile() = 0;
};

inline const QString kPdfPrinter = QStringLiteral("PDF file");

IPrinterCatalog& PrinterCatalog();
// Sets the catalog for as long as the scope lives.
class TPrinterCatalogScope {
public:
    explicit TPrinterCatalogScope(IPrinterCatalog& catalog);
    ~TPrinterCatalogScope();
    TPrinterCatalogScope(const TPrinterCatalogScope&) = delete;
    TPrinterCatalogScope& operator=(const TPrinterCatalogScope&) = delete;

private:
    IPrinterCatalog* previous_;
};

} // namespace zor::app
