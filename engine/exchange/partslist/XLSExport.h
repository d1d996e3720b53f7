#pragma once

#include "exchange/partslist/CustomExport.h"

#include <string>

namespace zor {

// A workbook file (BIFF8 in a compound file) with the parts list on its one
// sheet: every cell's text with its font, colour, alignments and thin
// borders, and each row's height as laid out. The font colour is the
// layer's default line colour when the layer draws with its default style;
// otherwise the cell's, except the current row's highlight blue, which the
// workbook leaves automatic. An empty grid gives an empty workbook.
class TXLSExport : public TCustomExport {
public:
    TXLSExport(const TGridElement& grid, QString fileName);

    // Throws TSaveError past a sheet's limits (256 columns, 65,536 rows,
    // 32,767 characters a cell), naming what does not fit.
    void Execute() override;

    // The column's letters, 1-based: "A" to "Z", then "AA", "AB" and so on;
    // empty below 1.
    static std::string ColumnLetters(int column);
};

} // namespace zor
