#pragma once

// A printer catalogue with the PDF output alone, whose file is chosen in
// advance, so a print runs without a printer or a question.

#include "dialogs/PrinterCatalog.h"

#include <optional>
#include <utility>

namespace zor::app::test {

class TPdfOnlyPrinter final : public IPrinterCatalog {
public:
    explicit TPdfOnlyPrinter(QString file) : file_(std::move(file)) {}
    QStringList Names() override { return {kPdfPrinter}; }
    QString DefaultName() override { return kPdfPrinter; }
    std::optional<TPrinterInfo> Printer(const QString& name) override {
        if (name != kPdfPrinter)
            return std::nullopt;
        return TPrinterInfo{.name = kPdfPrinter, .makeAndModel = {}, .location = {}, .description = {}, .papers = {8, 9}, .customSizes = true, .defaults = {9, 2100, 2970, 1, 1, {}}};
    }
    std::optional<QString> ChoosePdfFile() override { return file_; }

private:
    QString file_;
};

} // namespace zor::app::test
