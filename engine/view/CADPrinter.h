#pragma once

#include "gdi/DeviceCaps.h"
#include "view/PrinterSettings.h"
#include "view/render/PrintFrame.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>

class QPrinter;

namespace zor::gdi {
class PainterCanvas;
}

namespace zor {

// The printer the view prints on: one Qt printer at its own resolution,
// which is either an installed printer or a PDF file.
class TCADPrinter {
    // Where jobs go: a PDF file, or the printer of that name.
    struct TOutput {
        bool toFile = false;
        QString fileName;
        QString printerName;
    };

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

    // Sends the jobs of its lifetime to a PDF file, then back to the printer
    // or file they went to before.
    class TFileScope {
    public:
        TFileScope(TCADPrinter& printer, const std::string& fileName);
        ~TFileScope();
        TFileScope(const TFileScope&) = delete;
        TFileScope& operator=(const TFileScope&) = delete;

    private:
        TCADPrinter& printer_;
        TOutput before_;
    };

    // Starts a job: a canvas on the printer, ended by the caller. TPrintError
    // saying why when the printer or file cannot take one (no printer
    // installed, a file that cannot be written).
    std::unique_ptr<gdi::PainterCanvas> BeginJob();

    TPrinterSettings GetSettings() const;
    // Paper, orientation and copies for the current printer (the name in the
    // settings is not used). A paper code the printer does not know keeps its
    // paper, as printer drivers do; a user paper size outside 1 to 32767
    // tenths of a millimetre each way throws TPrintError.
    void SetSettings(const TPrinterSettings& settings);

    // Resolution, printable area and paper, in printer pixels.
    gdi::DeviceCaps GetDeviceCaps() const;

private:
    TOutput Output() const;
    void SetOutput(const TOutput& output);
    // A new Qt printer with the old one's output, paper and copies.
    void StartAfresh();

    std::unique_ptr<QPrinter> printer_;
};

} // namespace zor
