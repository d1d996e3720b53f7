/*
 * Base of the exporters: it holds the file name and a reference to the grid. It reads the grid's
 * cell table for subclasses, turning missing cells into empty text and a fallback style.
 */
#include "exchange/partslist/CustomExport.h"

#include "model/geometry/StyleGeometry.h"
#include "model/geometry/TextGeometry.h"
#include "model/grid/GridElement.h"
#include "model/styles/ComplexStyle.h"

namespace zor {

TCustomExport::TCustomExport(const TGridElement& grid, QString fileName)
    : fileName_(std::move(fileName)), grid_(grid) {}

TCustomExport::~TCustomExport() = default;

int TCustomExport::RowCount() const {
    return grid_.GetCellRowCount();
}

int TCustomExport::ColumnCount() const {
    return grid_.GetCellColumnCount();
}

const TStyleGeometry* TCustomExport::Cell(int row, int column) const {
    return grid_.GetCell(row, column);
}

// A missing cell, or a cell whose geometry is not text, gives the shared static empty string.
const std::string& TCustomExport::CellText(int row, int column) const {
    static const std::string none;
    const TStyleGeometry* cell = Cell(row, column);
    const auto* text = cell ? dynamic_cast<const TTextGeometry*>(cell->GetGeometry()) : nullptr;
    return text ? text->GetText() : none;
}

// Tries the cell's style, then the grid's, then a default-constructed static style.
const TComplexStyle& TCustomExport::CellStyle(int row, int column) const {
    static const TComplexStyle fallback;
    const TStyleGeometry* cell = Cell(row, column);
    if (const auto* style = cell ? dynamic_cast<const TComplexStyle*>(cell->GetStyle()) : nullptr)
        return *style;
    if (const auto* own = dynamic_cast<const TComplexStyle*>(grid_.GetStyle()))
        return *own;
    return fallback;
}

} // namespace zor
