/*
 * Puts (column, row) addressing and fixed title rows over QTableWidget. Every change of current
 * cell, from SelectCell, keys or clicks, is put to the select-cell hook through Asks;
 * currentChanged undoes a refused change, and revertingCurrent_ keeps that undo, and a change
 * SelectCell already asked about, from being asked again. edit and selectionCommand keep title
 * rows from being edited or selected, and StyleFixedRows marks their cells again after each count
 * change.
 */
#include "grid/StringGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

namespace zor::app {
namespace {

// Lets the grid's draw-cell hook paint the cells it owns.
class TStringGridDelegate : public QStyledItemDelegate {
public:
    explicit TStringGridDelegate(TStringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Title rows never reach the hook; the painter state is saved around the hook so its pen
        // and brush do not carry into the next cell.
        if (index.row() >= grid_->FixedRows() && grid_->DrawCellHook()) {
            painter->save();
            const bool drawn = grid_->DrawCellHook()(*painter, index.column(), index.row(), option.rect);
            painter->restore();
            if (drawn)
                return;
        }
        QStyledItemDelegate::paint(painter, option, index);
    }

private:
    TStringGrid* grid_;
};

} // namespace

TStringGrid::TStringGrid(QWidget* parent) : QTableWidget(parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Any key may start an edit here; edit below decides whether an editor actually opens.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setItemDelegate(new TStringGridDelegate(this));
    setWordWrap(false);
    SetDefaultRowHeight(24);
}

void TStringGrid::SetColCount(int count) {
    // Counts below zero become zero; the fixed rows are styled again so new columns get title
    // cells.
    setColumnCount(std::max(count, 0));
    StyleFixedRows();
}

void TStringGrid::SetRowCount(int count) {
    setRowCount(std::max(count, 0));
    StyleFixedRows();
}

void TStringGrid::SetFixedRows(int count) {
    fixedRows_ = std::max(count, 0);
    StyleFixedRows();
}

void TStringGrid::SetDefaultRowHeight(int height) {
    // A minimum of 1 lets heights below the header's default minimum take effect; Fixed keeps the
    // user from resizing rows.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(height);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

void TStringGrid::FitColWidth(int col, int minimum) {
    // As the cells are painted: the delegate's room for each text, and the grid line.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // Sizes each non-empty cell as the delegate would paint it, plus 1 for the grid line when
    // shown; for texts of 40 and 57 pixels and minimum 64, widest is 58 and the width 64.
    int widest = 0;
    for (int row = 0; row < rowCount(); ++row)
        if (!Cell(col, row).isEmpty())
            widest = std::max(widest, itemDelegate()->sizeHint(option, model()->index(row, col)).width() +
                                          (showGrid() ? 1 : 0));
    setColumnWidth(col, std::max(minimum, widest));
}

QString TStringGrid::Cell(int col, int row) const {
    const QTableWidgetItem* cell = item(row, col);
    // Cells never set, and any outside the grid, have no item and read empty.
    return cell ? cell->text() : QString();
}

void TStringGrid::SetCell(int col, int row, const QString& text) {
    // Writes outside the grid are dropped silently.
    if (col < 0 || row < 0 || col >= columnCount() || row >= rowCount())
        return;
    if (QTableWidgetItem* cell = item(row, col)) {
        cell->setText(text);
        return;
    }
    auto* cell = new QTableWidgetItem(text);
    setItem(row, col, cell);
    if (row < fixedRows_)
        StyleFixedRows();
}

bool TStringGrid::SelectCell(int col, int row) {
    if (col < 0 || row < fixedRows_ || col >= columnCount() || row >= rowCount())
        return false;
    if (!Asks(col, row))
        return false;
    // Set while the current cell moves, so currentChanged does not ask the hook a second time; the
    // old value comes back when guard goes.
    const QScopedValueRollback guard(revertingCurrent_, true);
    setCurrentCell(row, col);
    return true;
}

void TStringGrid::SetRowSelect(bool rowSelect) {
    rowSelect_ = rowSelect;
    setSelectionBehavior(rowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

bool TStringGrid::Asks(int col, int row) {
    bool canSelect = true;
    if (selectCell_)
        selectCell_(col, row, canSelect);
    return canSelect;
}

bool TStringGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // Returning false keeps Qt from opening an editor: in row selection, while Editing is off, or
    // in a title row.
    if (rowSelect_ || !editing_ || index.row() < fixedRows_)
        return false;
    return QTableWidget::edit(index, trigger, event);
}

QItemSelectionModel::SelectionFlags TStringGrid::selectionCommand(const QModelIndex& index,
                                                                  const QEvent* event) const {
    // A click on a title row changes no selection.
    if (index.isValid() && index.row() < fixedRows_)
        return QItemSelectionModel::NoUpdate;
    return QTableWidget::selectionCommand(index, event);
}

void TStringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // The flag also covers the setCurrentIndex below, whose own currentChanged must pass straight
    // through.
    if (!revertingCurrent_ && current.isValid() &&
        (current.row() < fixedRows_ || !Asks(current.column(), current.row()))) {
        // Refused: back to the cell that was current.
        const QScopedValueRollback guard(revertingCurrent_, true);
        // With no previous cell the selection is cleared; in row selection the whole previous row
        // is selected again.
        selectionModel()->setCurrentIndex(previous, previous.isValid()
                                                        ? QItemSelectionModel::ClearAndSelect |
                                                              (rowSelect_ ? QItemSelectionModel::Rows
                                                                          : QItemSelectionModel::NoUpdate)
                                                        : QItemSelectionModel::Clear);
        return;
    }
    QTableWidget::currentChanged(current, previous);
}

void TStringGrid::StyleFixedRows() {
    const QBrush face = palette().button();
    for (int row = 0; row < std::min(fixedRows_, rowCount()); ++row)
        for (int col = 0; col < columnCount(); ++col) {
            QTableWidgetItem* cell = item(row, col);
            // Every title cell gets an item so that its flags and face can be set.
            if (!cell) {
                cell = new QTableWidgetItem;
                setItem(row, col, cell);
            }
            // Enabled only: not selectable and not editable.
            cell->setFlags(Qt::ItemIsEnabled);
            cell->setBackground(face);
        }
}

} // namespace zor::app
