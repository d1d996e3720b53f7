#pragma once

#include <QAbstractTableModel>
#include <QSqlDatabase>
#include <QStringList>

#include <cstdint>
#include <list>
#include <vector>

namespace zor::app {

// One library table as a read-only grid shows it: every column, with the
// record's rowid first (hidden by the views), in rowid order. Only the rowids
// are held; the rows themselves are read a page at a time as the view asks
// and a few pages are kept, so walking through a large library holds no more
// than a screenful. Blob columns show "(BLOB)" instead of their bytes.
class TLibraryGridModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Reads the table's rowids on db; false (and empty) when the table is
    // missing or cannot be read.
    bool Open(const QSqlDatabase& db, const QString& table);
    // Reads the table again; the rows a view showed are gone.
    bool Refresh();
    // The error of the last Open or Refresh; empty after success.
    const QString& LastError() const { return error_; }

    // The rowid of a row; -1 past the rows.
    std::int64_t RowID(int row) const;
    // The row of a rowid; -1 when absent.
    int RowOf(std::int64_t rowId) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static constexpr int kPageRows = 128;
    static constexpr std::size_t kPagesKept = 8;

private:
    struct TPage {
        int first = 0;
        std::vector<std::vector<QVariant>> rows;
    };
    const TPage& Page(int row) const;

    QSqlDatabase db_;
    QString table_;
    QStringList columns_;
    QString pageSql_;
    QString error_;
    std::vector<std::int64_t> rowIds_;
    // Most recently used first.
    mutable std::list<TPage> pages_;
};

} // namespace zor::app
