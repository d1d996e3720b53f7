#pragma once

#include "exchange/partslist/CustomExport.h"

#include <string>

namespace zor {

// Comma-separated text, UTF-8 without a byte-order mark: each cell followed
// by the separator (the row's last too), each row by CR LF. A text holding
// the separator, a quote or a line break is quoted, its quotes doubled.
class TCSVExport : public TCustomExport {
public:
    TCSVExport(const TGridElement& grid, QString fileName);

    const std::string& GetSeparator() const { return separator_; }
    void SetSeparator(const std::string& separator) { separator_ = separator; }

    void Execute() override;

private:
    std::string separator_ = ",";
};

} // namespace zor
