#pragma once

#include "gdi/DeviceCaps.h"
#include "model/math/CADTypes.h"
#include "view/render/CADViewPort.h"

#include <cstdint>
#include <functional>
#include <stdexcept>

namespace zor {

// A print job could not run or would have printed nothing.
class TPrintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What PrintOut prints.
enum TPrintOutRange : std::int32_t {
    tPrintAll = 0,
    // The next two have no region of their own; they print the page.
    tPrintFromTo = 1,
    tPrintCurrentPage = 2,
    tPrintSelection = 3,
    tPrintCurrentView = 4,
};

// A world region laid out on printer sheets: the printer's view port, how
// many sheets it takes across and down, and the step from one sheet to the
// next. Needs no printer, only its capabilities.
class TPrintFrame {
public:
    // At real size (the printer's own pixels per millimetre) or fitted into
    // one printable area. TPrintError when the printer has no printable area
    // or the region would take an unreasonable number of sheets.
    TPrintFrame(const TCADRect& region, const gdi::DeviceCaps& caps, bool fitToPaper);

    int GetColumns() const { return columns_; }
    int GetRows() const { return rows_; }
    // Placed on the sheet being printed.
    const TCADViewPort& GetViewPort() const { return port_; }

    // Row by row from the top left; each call sees the view port placed on
    // its sheet. TPrintError when the view port cannot follow.
    void ForEachSheet(const std::function<void(bool firstSheet)>& printSheet);

private:
    TCADViewPort port_;
    int columns_ = 1;
    int rows_ = 1;
    double stepX_ = 0;
    double stepY_ = 0;
};

} // namespace zor
