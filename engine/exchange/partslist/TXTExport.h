#pragma once

#include "exchange/partslist/CSVExport.h"

namespace zor {

// Tab-separated text, written as the comma-separated one.
class TTXTExport : public TCSVExport {
public:
    TTXTExport(const TGridElement& grid, QString fileName);
};

} // namespace zor
