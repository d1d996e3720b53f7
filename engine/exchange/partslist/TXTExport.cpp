/*
 * Uses the comma-separated writer with a tab as its separator.
 */
#include "exchange/partslist/TXTExport.h"

namespace zor {

TTXTExport::TTXTExport(const TGridElement& grid, QString fileName) : TCSVExport(grid, std::move(fileName)) {
    SetSeparator("\t");
}

} // namespace zor
