#pragma once

#include "model/elements/Element.h"
#include "model/elements/Elements.h"
#include "model/grid/GridGoneTitles.h"
#include "model/math/CADTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zor {

class TCADFont;
class ITextMeasurer;
class TComplexStyle;
class TGeometries;
class TStyleGeometry;

// A parts list drawn on the sheet as a table (kind 6). Each row lists one
// element of the document, or with grouping one group of like elements with
// their count; each column shows one custom property chosen by its title.
// Every cell is a style geometry holding a text geometry, a child of the
// element's geometry collection, so the table is painted, hit, moved and
// stored like any other shape. Rows and cells are not stored: UpdateRows
// rebuilds the rows from the document, UpdateLayout the cells.
//
// Texts are measured with the document's text measurer (a fixed reference),
// so a table has the same size at every zoom and without a view.
class TGridElement : public TElement {
public:
    static constexpr double kMinCellHeight = 5.0;
    // Added to the measured width of every cell.
    static constexpr double kCellMargin = 4.0;
    static constexpr std::int32_t kCurrentRowColor = 0xFF0000;

    // Kind 6, an empty collection as its geometry and a new complex style.
    explicit TGridElement(IElementOwner* document = nullptr);

    // The listed elements, one per row (a group's first element with
    // grouping). The elements are not owned.
    const TElements& GetRows() const { return rows_; }
    // Every column title known to the grid, in column order (callers may reorder).
    std::vector<std::string>& GetTitles() { return titles_; }
    const std::vector<std::string>& GetTitles() const { return titles_; }
    // The titles shown as columns; empty shows every title.
    std::vector<std::string>& GetCheckedTitles() { return checkedTitles_; }
    const std::vector<std::string>& GetCheckedTitles() const { return checkedTitles_; }
    // Millimetres, one per column of the last layout.
    const std::vector<double>& GetColumnWidths() const { return columnWidths_; }
    // Per row with grouping: the number of elements and their compressed codes.
    const std::vector<std::int32_t>& GetGroupCounts() const { return groupCounts_; }
    const std::vector<std::string>& GetGroupCodes() const { return groupCodes_; }
    // Per row: the text colour of the last layout.
    const std::vector<std::int32_t>& GetRowColors() const { return rowColors_; }

    bool GetSorted() const { return sorted_; }
    void SetSorted(bool sorted) { sorted_ = sorted; }
    // The name of the property rows are sorted by.
    const std::string& GetSortKey() const { return sortKey_; }
    void SetSortKey(const std::string& key) { sortKey_ = key; }
    // True: descending.
    bool GetSortDirection() const { return sortDirection_; }
    void SetSortDirection(bool descending) { sortDirection_ = descending; }
    bool GetGroup() const { return group_; }
    void SetGroup(bool group) { group_ = group; }
    // The property names whose values make elements alike, as comma text.
    const std::string& GetGroupBy() const { return groupBy_; }
    void SetGroupBy(const std::string& names) { groupBy_ = names; }
    // The heading of the count column.
    const std::string& GetGroupTitle() const { return groupTitle_; }
    void SetGroupTitle(const std::string& title) { groupTitle_ = title; }
    // The highlighted row, 1-based into Rows; 0 for none. Any value is kept;
    // it shows at the next layout.
    std::int32_t GetCurRow() const { return curRow_; }
    void SetCurRow(std::int32_t row) { curRow_ = row; }
    // The table's top-left corner at the last layout.
    const TCADPoint& GetOrigin() const { return origin_; }
    // The view that asked for the last layout (not owned; none before it).
    ITextMeasurer* GetView() const { return view_; }

    // The cell table of the last layout: row 0 the header, row r + 1 shows
    // Rows item r; every row has one cell per column. Empty until the first
    // layout after loading or copying (the stored cells show meanwhile).
    int GetCellRowCount() const { return cellRows_; }
    int GetCellColumnCount() const { return cellColumns_; }
    // The cell, owned by the element's geometry; none outside the table or
    // when the geometry was replaced since the layout.
    TStyleGeometry* GetCell(int row, int column) const;

    std::unique_ptr<TElement> NewOfSameKind() const override;
    // The base copy; Rows take the other's rows that this document still
    // lists; titles, checked titles, Sorted, SortKey, SortDirection, Group
    // and GroupBy are copied. GroupTitle is not copied. The cell table empties.
    void Assign(const TElement& other) override;
    // Copies what Assign copies, and GroupTitle too.
    std::unique_ptr<TElement> Clone() const override;

    // Rebuilds Rows, the per-row arrays and the titles from the document.
    // Never fails for a reason of the document's content.
    void UpdateRows() override;
    // Rebuilds the cells and the element's geometry below the table's
    // top-left corner, measuring with the document's measurer; view is kept
    // as the grid's View. The current row's element gets blue texts, every
    // other listed element the grid's text colour.
    void UpdateLayout(ITextMeasurer* view) override;

    // The elements of the current row (owned by the caller): its element
    // alone, or with grouping the document's elements whose values of every
    // checked title but the first equal the row's. Empty when CurRow is
    // outside the rows.
    std::unique_ptr<TElements> GetCurRowElements() const;
    // The world extent of a geometry.
    static TCADRect GetGeometryRect(TGeometry& geometry);
    // Cells of an earlier layout, handed out again in order.
    class TSpareCells;
    // A new cell at (0, 0) (its frame runs to (width, -height)): a style
    // geometry with a copy of style and a text geometry holding text, at
    // least minWidth wide and minHeight high; both are set to the cell's size.
    // A spare cell of the right classes is rewritten instead of made anew.
    std::unique_ptr<TStyleGeometry> MakeTextCell(const std::string& text, const TComplexStyle& style, double& minHeight,
                                                 double& minWidth, TSpareCells* spare = nullptr) const;
    // Frees every child of the element's geometry and empties the cell table.
    void ClearCells();

protected:
    // Titles and checked titles (each line ended by CR LF), Sorted, SortKey,
    // SortDirection, Group, GroupBy, GroupTitle. Records before version 6
    // lack the group fields, those before 5 the whole tail.
    void SaveTail(io::Stream& stream) const override;
    void LoadTail(io::Stream& stream) override;

private:
    class TGroups;

    void CopyFrom(const TGridElement& other);
    void ClearRowData();
    void SortRows();
    void Reorder(const std::vector<int>& order);
    void FollowTitles(const std::vector<std::string>& found);
    // The texts of a layout, row by row, and each row's height.
    struct TTable;
    // Each adds a row's texts and height to the table and widens the columns.
    void MeasureHeaderRow(const TComplexStyle& header, double& minHeight, TTable& table);
    void MeasureDataRow(int row, const TCADFont& font, std::int32_t textColor, double& minHeight, TTable& table);
    // The style's font as the measurer takes it.
    void MeasuredFont(const TComplexStyle& style, TCADFont& font) const;
    // Raises minWidth and minHeight to the text's cell size.
    void MeasureCell(const std::string& text, const TCADFont& font, double& minHeight, double& minWidth) const;
    // The same for a size the measurer gave.
    void FitCell(const TPoint& size, double& minHeight, double& minWidth) const;
    // A cell in style holding text, a spare one when it fits; its frame is the caller's.
    static std::unique_ptr<TStyleGeometry> FillCell(const std::string& text, const std::shared_ptr<const TStyle>& style,
                                                    TSpareCells* spare);
    // The style, or the one of the last layout when that saves to the same bytes.
    static void KeepStyle(std::shared_ptr<const TStyle>& kept, std::unique_ptr<TComplexStyle> style);
    TGeometries& Collection();
    static TCADRect CellsRect(TGeometries& cells);
    ITextMeasurer& Measurer() const;
    std::int32_t GroupCount(int row) const;
    bool AnyElementHasSortKey() const;

    TElements rows_;
    std::vector<std::string> titles_;
    std::vector<std::string> checkedTitles_;
    TGridGoneTitles goneTitles_;
    std::vector<double> columnWidths_;
    bool sorted_ = false;
    std::string sortKey_;
    bool sortDirection_ = false;
    TCADPoint origin_{};
    bool group_ = false;
    std::string groupBy_;
    std::string groupTitle_;
    std::vector<std::int32_t> groupCounts_;
    std::vector<std::string> groupCodes_;
    std::vector<std::int32_t> rowColors_;
    std::int32_t curRow_ = 0;
    ITextMeasurer* view_ = nullptr;
    int cellRows_ = 0;
    int cellColumns_ = 0;
    // The styles the cells share: the header's, a row's and the current row's.
    std::shared_ptr<const TStyle> headerStyle_;
    std::shared_ptr<const TStyle> rowStyle_;
    std::shared_ptr<const TStyle> currentRowStyle_;
};

} // namespace zor
