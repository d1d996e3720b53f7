#pragma once

#include <QTableWidget>

#include <functional>

namespace zor::app {

// A string grid in the class library's terms over QTableWidget: cells are
// addressed (column, row); the fixed rows are real rows at the top, counted in
// RowCount, drawn as titles and never selected or edited. Editing in place is
// on while Editing is set, which a select-cell hook may change for the cell
// being selected; the hook may also refuse the cell.
class TStringGrid : public QTableWidget {
public:
    // Called before (col, row) becomes the current cell; clearing canSelect keeps the old one.
    using TSelectCellHook = std::function<void(int col, int row, bool& canSelect)>;
    // Paints a non-fixed cell itself when it answers true; else the grid paints it.
    using TDrawCellHook = std::function<bool(QPainter& painter, int col, int row, const QRect& rect)>;

    explicit TStringGrid(QWidget* parent = nullptr);

    int ColCount() const { return columnCount(); }
    int RowCount() const { return rowCount(); }
    void SetColCount(int count);
    void SetRowCount(int count);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int count);
    void SetDefaultRowHeight(int height);
    int ColWidth(int col) const { return columnWidth(col); }
    void SetColWidth(int col, int width) { setColumnWidth(col, width); }
    // Widens col to show its widest text whole in the grid's font; never below minimum.
    void FitColWidth(int col, int minimum);

    // The text of a cell; empty outside the grid.
    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& text);

    int Col() const { return currentColumn(); }
    int Row() const { return currentRow(); }
    // Makes (col, row) the current cell through the select-cell hook; answers whether it did.
    bool SelectCell(int col, int row);

    bool Editing() const { return editing_; }
    void SetEditing(bool editing) { editing_ = editing; }
    // Whole rows are selected and nothing is edited.
    void SetRowSelect(bool rowSelect);

    void SetSelectCellHook(TSelectCellHook hook) { selectCell_ = std::move(hook); }
    void SetDrawCellHook(TDrawCellHook hook) { drawCell_ = std::move(hook); }
    const TDrawCellHook& DrawCellHook() const { return drawCell_; }

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void StyleFixedRows();
    bool Asks(int col, int row);

    int fixedRows_ = 1;
    bool editing_ = false;
    bool rowSelect_ = false;
    bool revertingCurrent_ = false;
    TSelectCellHook selectCell_;
    TDrawCellHook drawCell_;
};

} // namespace zor::app
