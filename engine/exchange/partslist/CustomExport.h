#pragma once

#include <QString>

#include <string>

namespace zor {

class TComplexStyle;
class TGridElement;
class TStyleGeometry;

// Base of the parts-list exports: one file written from a grid's cell table
// as laid out on the sheet (row 0 the header). An exporter is made for one
// file, executed once and dropped.
class TCustomExport {
public:
    TCustomExport(const TGridElement& grid, QString fileName);
    virtual ~TCustomExport();
    TCustomExport(const TCustomExport&) = delete;
    TCustomExport& operator=(const TCustomExport&) = delete;

    // Writes the file through a temporary file beside it; throws TSaveError
    // (the file left as it was) when it cannot.
    virtual void Execute() = 0;

    const QString& GetFileName() const { return fileName_; }
    const TGridElement& GetGrid() const { return grid_; }

protected:
    int RowCount() const;
    int ColumnCount() const;
    // None where the element's geometry no longer holds the cell.
    const TStyleGeometry* Cell(int row, int column) const;
    // Empty for a missing cell.
    const std::string& CellText(int row, int column) const;
    // The cell's style, or the grid's own for a cell without a complex style.
    const TComplexStyle& CellStyle(int row, int column) const;

private:
    QString fileName_;
    const TGridElement& grid_;
};

} // namespace zor
