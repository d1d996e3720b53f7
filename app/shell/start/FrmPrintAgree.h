#pragma once

#include "skin/GuardedConnects.h"

#include <QDialog>
#include <QImage>

#include <filesystem>
#include <vector>

class QPrinter;

namespace zor::app {

// The printout of an agreement picture on A4 pages: each part of the picture
// on a page of its own, 75 pixels into its band. The font comes from
// System.ini's language.
class TFrmPrintAgree : public TGuardedConnects<QDialog> {
public:
    TFrmPrintAgree(const std::filesystem::path& dataFolder, QWidget* owner);

    void FormCreate();
    void SetParts(std::vector<QImage> parts) { parts_ = std::move(parts); }
    const std::vector<QImage>& Parts() const { return parts_; }

    // Paints the pages onto printer.
    void Print(QPrinter& printer) const;
    // Shows the preview modally, from which the user prints.
    void Preview();

private:
    std::filesystem::path dataFolder_;
    std::vector<QImage> parts_;
};

} // namespace zor::app
