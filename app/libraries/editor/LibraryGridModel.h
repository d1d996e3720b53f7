#pragma once

#include <QSqlDatabase>
#include <QSqlQueryModel>

#include <cstdint>

namespace zor::app {

// One library table as a read-only grid shows it: every column, with the
// record's rowid first (hidden by the views), in rowid order. Blob columns
// show "(BLOB)" instead of their bytes: a grid scrolled through a large
// library then holds no element data or pictures.
class TLibraryGridModel : public QSqlQueryModel {
public:
    using QSqlQueryModel::QSqlQueryModel;

    // Runs the table's query on db; false (and empty) when the table is
    // missing or the query fails.
    bool Open(const QSqlDatabase& db, const QString& table);
    // Reads the table again; the rows a view showed are gone.
    bool Refresh();

    // The rowid of a row; -1 past the rows read.
    std::int64_t RowID(int row) const;
    // The row of a rowid, reading further rows as needed; -1 when absent.
    int RowOf(std::int64_t rowId);

private:
    QSqlDatabase db_;
    QString sql_;
};

} // namespace zor::app
