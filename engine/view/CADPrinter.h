#pragma once

#include "gdi/DeviceCaps.h"
#include "view/PrinterSettings.h"
#include "view/render/PrintFrame.h"

#include <cstdint>
#include <memory>
#include <string>

class QPrinter;

namespace zor {

// The printer the view prints on: one Qt printer at its own resolution,
// which is either an installed printer or a PDF file.
class TCADPrinter {
public:
    TCADPrinter();
    ~TCADPrinter();
    TCADPrinter(const TCADPrinter&) = delete;
    TCADPrinter& operator=(const TCADPrinter&) = delete;

    QPrinter& Device() const { return *printer_; }

    // Makes the named installed printer current; false (and the current one
    // stays) when no printer of that name is installed.
    bool SelectPrinter(const std::string& name);
    // From now on jobs go to this PDF file, replacing it each time.
    void SetOutputFileName(const std::string& fileName);

    TPrinterSettings GetSettings() const;
    // Paper, orientation and copies for the current printer (the name in the
    // settings is not used). A paper code the printer does not know keeps its
    // paper, as printer drivers do; a user paper size outside 1 to 32767
    // tenths of a millimetre each way throws TPrintError.
    void SetSettings(const TPrinterSettings& settings);

    // Resolution, printable area and paper, in printer pixels.
    gdi::DeviceCaps GetDeviceCaps() const;

private:
    std::unique_ptr<QPrinter> printer_;
};

} // namespace zor
